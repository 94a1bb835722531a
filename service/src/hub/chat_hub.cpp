#include "hub/chat_hub.hpp"

#include "hub/hub_limits.hpp"

#include <set>

namespace cloverhub::hub {

chat_hub::chat_hub(hub_directory& directory, id_source new_id)
    : directory_(directory), new_id_(std::move(new_id)), dispatcher_(groups_, directory) {}

std::string chat_hub::negotiate(const std::string& user_id, clock::time_point now) {
    drop_expired(now);
    const auto connection_id = new_id_();
    const auto token = new_id_();
    pending_[token] = {connection_id, user_id, now + limits::negotiation_lifetime};
    const nlohmann::json answer{
        {"negotiateVersion", 1},
        {"connectionId", connection_id},
        {"connectionToken", token},
        {"availableTransports", nlohmann::json::array({{{"transport", "WebSockets"},
                                                        {"transferFormats", nlohmann::json::array({"Text"})}}})},
    };
    return answer.dump();
}

bool chat_hub::can_attach(std::string_view connection_token, const std::string& user_id,
                          clock::time_point now) const {
    const auto found = pending_.find(connection_token);
    return found != pending_.end() && found->second.user_id == user_id && found->second.expires > now;
}

std::optional<std::string> chat_hub::attach(std::string_view connection_token, const std::string& user_id,
                                            std::weak_ptr<hub_connection> transport, clock::time_point now) {
    drop_expired(now);
    const auto found = pending_.find(connection_token);
    // A token is good for one transport of the user who negotiated it, so a leaked connection
    // token cannot be used to listen in under somebody else's session.
    if (found == pending_.end() || found->second.user_id != user_id) return std::nullopt;
    const auto connection_id = found->second.connection_id;
    pending_.erase(found);
    connections_[connection_id] = {std::move(transport), user_id, {}, false};
    if (groups_.add_connection(connection_id, user_id)) announce_presence(user_id, "UserOnline");
    return connection_id;
}

void chat_hub::receive(const std::string& connection_id, std::string_view text) {
    auto found = connections_.find(connection_id);
    if (found == connections_.end()) return;
    auto& inbound = found->second.inbound;
    if (inbound.size() + text.size() > limits::max_pending_inbound_bytes) {
        return fail(connection_id, "Message too large");
    }
    inbound.append(text);
    for (const auto& record : take_records(inbound)) {
        // Each step may close the connection, which invalidates the iterator.
        found = connections_.find(connection_id);
        if (found == connections_.end()) return;
        if (!found->second.handshaken) {
            const auto handshake = check_handshake(record);
            if (!handshake) {
                if (auto transport = found->second.transport.lock()) transport->close_with(handshake_response(handshake.error()));
                detach(connection_id);
                return;
            }
            found->second.handshaken = true;
            deliver(connection_id, handshake_response(std::nullopt));
            continue;
        }
        const auto message = parse_client_message(record);
        if (!message) return fail(connection_id, "Invalid message: " + message.error());
        if (message->type == message_type::close) {
            detach(connection_id);
            return;
        }
        const auto result = dispatcher_.dispatch(connection_id, *message);
        if (result.reply) deliver(connection_id, *result.reply);
        for (const auto& delivery : result.deliveries) {
            for (const auto& member : groups_.group_members(delivery.group)) {
                if (member != delivery.except_connection) deliver(member, delivery.frame);
            }
        }
    }
}

void chat_hub::detach(const std::string& connection_id) {
    const auto found = connections_.find(connection_id);
    if (found == connections_.end()) return;
    const auto user_id = found->second.user_id;
    connections_.erase(found);
    if (groups_.remove_connection(connection_id)) announce_presence(user_id, "UserOffline");
}

void chat_hub::send_to_group(group_kind kind, std::string_view id, std::string_view target,
                             const nlohmann::json& arguments, std::string_view except_connection) {
    const auto frame = invocation_message(target, arguments);
    for (const auto& member : groups_.group_members(group_name(kind, id))) {
        if (member != except_connection) deliver(member, frame);
    }
}

void chat_hub::send_to_group_named(const std::string& group, std::string_view target,
                                   const nlohmann::json& arguments) {
    const auto frame = invocation_message(target, arguments);
    for (const auto& member : groups_.group_members(group)) deliver(member, frame);
}

void chat_hub::send_to_audience(const std::vector<std::string>& groups, const std::vector<std::string>& user_ids,
                                std::string_view target, const nlohmann::json& arguments) {
    std::set<std::string> receivers;
    for (const auto& group : groups) {
        for (const auto& member : groups_.group_members(group)) receivers.insert(member);
    }
    for (const auto& user : user_ids) {
        for (const auto& connection : groups_.user_connections(user)) receivers.insert(connection);
    }
    if (receivers.empty()) return;
    // The frame is built once, however many connections receive it.
    const auto frame = invocation_message(target, arguments);
    for (const auto& connection : receivers) deliver(connection, frame);
}

bool chat_hub::is_online(std::string_view user_id) const {
    return !groups_.user_connections(std::string(user_id)).empty();
}

void chat_hub::send_to_user(std::string_view user_id, std::string_view target, const nlohmann::json& arguments) {
    const auto frame = invocation_message(target, arguments);
    for (const auto& connection : groups_.user_connections(std::string(user_id))) deliver(connection, frame);
}

void chat_hub::close_user(std::string_view user_id, std::string_view reason) {
    for (const auto& connection : groups_.user_connections(std::string(user_id))) {
        fail(connection, std::string(reason));
    }
}

void chat_hub::close_all(std::string_view reason) {
    std::vector<std::string> ids;
    for (const auto& [id, connection] : connections_) ids.push_back(id);
    for (const auto& id : ids) fail(id, std::string(reason));
}

void chat_hub::close_user_connection(const std::string& connection_id, std::string_view reason) {
    fail(connection_id, std::string(reason));
}

void chat_hub::deliver(const std::string& connection_id, std::string frame) {
    const auto found = connections_.find(connection_id);
    // Events are not sent before the handshake completed: the client could not read them yet.
    if (found == connections_.end() || !found->second.handshaken) return;
    if (auto transport = found->second.transport.lock()) transport->send(std::move(frame));
}

void chat_hub::fail(const std::string& connection_id, const std::string& reason) {
    const auto found = connections_.find(connection_id);
    if (found == connections_.end()) return;
    if (auto transport = found->second.transport.lock()) transport->close_with(close_message(reason, true));
    detach(connection_id);
}

void chat_hub::announce_presence(const std::string& user_id, std::string_view target) {
    // Presence is shown only to people who share a community with the user.
    const auto arguments = nlohmann::json::array({user_id});
    for (const auto& community : directory_.communities_of(user_id)) {
        send_to_group(group_kind::community, community, target, arguments);
    }
}

void chat_hub::drop_expired(clock::time_point now) {
    std::erase_if(pending_, [&](const auto& entry) { return entry.second.expires <= now; });
}

}  // namespace cloverhub::hub
