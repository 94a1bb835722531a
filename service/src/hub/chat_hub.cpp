/*
 * Keeps a process's live chat connections and routes frames between them. Negotiating reserves a
 * connection id under a short-lived token, and attaching a transport with that token turns it into
 * a connection registered in the groups. Incoming text is buffered into records: the first must be
 * the handshake, and later ones go to the dispatcher, whose reply and group deliveries are sent
 * out. Every group fan-out asks the directory who may still read the group, and a failed send or a
 * close detaches the connection.
 */
#include "hub/chat_hub.hpp"

#include "hub/hub_limits.hpp"

#include <set>

namespace cloverhub::hub {

namespace {

// Frames are shared as immutable strings, so one built frame can go to many transports without
// being rebuilt.
shared_frame share(std::string frame)
{
    return std::make_shared<const std::string>(std::move(frame));
}

}  // namespace

chat_hub::chat_hub(hub_directory& directory, id_source new_id)
    : directory_(directory), new_id_(std::move(new_id)), dispatcher_(groups_, directory)
{
}

std::expected<std::string, std::string> chat_hub::negotiate(const std::string& user_id, clock::time_point now)
{
    // Expired reservations are cleared first, so they do not count against the limit below.
    drop_expired(now);
    // Negotiated connections count as well, so that negotiating without connecting cannot pile
    // up reservations either.
    if (connections_of(user_id) >= limits::max_connections_per_user) {
        // For example, three attached connections plus two pending reservations make
        // connections_of return five, so a limit of five refuses here.
        return std::unexpected("Too many live connections for this account (at most " +
                               std::to_string(limits::max_connections_per_user) +
                               "). Close another window or device and try again.");
    }
    const auto connection_id = new_id_();
    const auto token = new_id_();
    // The reservation is keyed by the token, not the connection id, so the id alone cannot be used
    // to attach.
    pending_[token] = {connection_id, user_id, now + limits::negotiation_lifetime};
    const nlohmann::json answer{
        {"negotiateVersion", 1},
        {"connectionId", connection_id},
        {"connectionToken", token},
        {"availableTransports",
         nlohmann::json::array({{{"transport", "WebSockets"}, {"transferFormats", nlohmann::json::array({"Text"})}}})},
    };
    return answer.dump();
}

bool chat_hub::can_attach(std::string_view connection_token, const std::string& user_id, clock::time_point now) const
{
    const auto found = pending_.find(connection_token);
    // Unlike attach, this does not drop expired entries, so it checks expiry itself; expires > now
    // agrees with drop_expired removing entries at expires <= now.
    return found != pending_.end() && found->second.user_id == user_id && found->second.expires > now;
}

std::optional<std::string> chat_hub::attach(std::string_view connection_token, const std::string& user_id,
                                            const std::string& session_id, std::weak_ptr<hub_connection> transport,
                                            clock::time_point now)
{
    drop_expired(now);
    const auto found = pending_.find(connection_token);
    // A token is good for one transport of the user who negotiated it, so a leaked connection
    // token cannot be used to listen in under somebody else's session.
    if (found == pending_.end() || found->second.user_id != user_id) return std::nullopt;
    const auto connection_id = found->second.connection_id;
    // Erasing the reservation makes the token single-use: a second attach with it finds nothing.
    pending_.erase(found);
    connections_[connection_id] = {std::move(transport), user_id, session_id, {}, false};
    // UserOnline is announced only when add_connection returns true, not for every attached
    // connection.
    if (groups_.add_connection(connection_id, user_id)) announce_presence(user_id, "UserOnline");
    return connection_id;
}

void chat_hub::receive(const std::string& connection_id, std::string_view text)
{
    auto found = connections_.find(connection_id);
    if (found == connections_.end()) return;
    auto& inbound = found->second.inbound;
    // The cap covers the buffered, unfinished text plus the new chunk. A peer that never completes
    // a record is closed once it would exceed the cap.
    if (inbound.size() + text.size() > limits::max_pending_inbound_bytes) {
        return fail(connection_id, "Message too large");
    }
    inbound.append(text);
    for (const auto& record : take_records(inbound)) {
        // Each step may close the connection, which invalidates the iterator.
        found = connections_.find(connection_id);
        if (found == connections_.end()) return;
        // A failed handshake is answered with the handshake error as the close message, not the
        // generic failure frame.
        if (!found->second.handshaken) {
            const auto handshake = check_handshake(record);
            if (!handshake) {
                if (auto transport = found->second.transport.lock())
                    transport->close_with(handshake_response(handshake.error()));
                detach(connection_id);
                return;
            }
            found->second.handshaken = true;
            // The handshaken flag is set before delivering, because deliver drops frames for
            // connections that have not completed the handshake.
            deliver(connection_id, share(handshake_response(std::nullopt)));
            continue;
        }
        const auto message = parse_client_message(record);
        // An unparseable record closes the connection, and any later records from the same chunk
        // are skipped.
        if (!message) return fail(connection_id, "Invalid message: " + message.error());
        if (message->type == message_type::close) {
            detach(connection_id);
            return;
        }
        auto result = dispatcher_.dispatch(connection_id, *message);
        if (result.reply) deliver(connection_id, share(std::move(*result.reply)));
        for (auto& delivery : result.deliveries) {
            deliver_to_group(delivery.group, share(std::move(delivery.frame)), delivery.except_connection);
        }
    }
}

void chat_hub::detach(const std::string& connection_id)
{
    const auto found = connections_.find(connection_id);
    if (found == connections_.end()) return;
    const auto user_id = found->second.user_id;
    connections_.erase(found);
    // The connection is erased before the registry is told, so the UserOffline fan-out cannot
    // deliver to it.
    if (groups_.remove_connection(connection_id)) announce_presence(user_id, "UserOffline");
}

void chat_hub::send_to_group(group_kind kind, std::string_view id, std::string_view target,
                             const nlohmann::json& arguments, std::string_view except_connection)
{
    deliver_to_group(group_name(kind, id), share(invocation_message(target, arguments)), except_connection);
}

void chat_hub::send_to_group_named(const std::string& group, std::string_view target, const nlohmann::json& arguments)
{
    deliver_to_group(group, share(invocation_message(target, arguments)));
}

void chat_hub::send_to_audience(const std::vector<std::string>& groups, const std::vector<std::string>& user_ids,
                                std::string_view target, const nlohmann::json& arguments)
{
    // A set merges connections reached through several groups and through the user list, so each
    // receives the frame once.
    std::set<std::string> receivers;
    for (const auto& group : groups) {
        for (const auto& member : readers_of(group)) receivers.insert(member);
    }
    // Connections reached by user id are not filtered through readers_of, so they get the frame
    // regardless of group access.
    for (const auto& user : user_ids) {
        for (const auto& connection : groups_.user_connections(user)) receivers.insert(connection);
    }
    if (receivers.empty()) return;
    // The frame is built once and shared by every connection that receives it.
    const auto frame = share(invocation_message(target, arguments));
    for (const auto& connection : receivers) deliver(connection, frame);
}

bool chat_hub::is_online(std::string_view user_id) const
{
    return !groups_.user_connections(std::string(user_id)).empty();
}

void chat_hub::send_to_user(std::string_view user_id, std::string_view target, const nlohmann::json& arguments)
{
    const auto frame = share(invocation_message(target, arguments));
    for (const auto& connection : groups_.user_connections(std::string(user_id))) deliver(connection, frame);
}

void chat_hub::close_ended_sessions(std::string_view user_id)
{
    for (const auto& connection : groups_.user_connections(std::string(user_id))) {
        const auto found = connections_.find(connection);
        // Only connections whose own session the directory no longer reports active are closed,
        // with reconnecting disallowed. The user's other connections stay open.
        if (found != connections_.end() && !directory_.session_active(found->second.session_id, user_id)) {
            fail(connection, "Session ended", false);
        }
    }
}

void chat_hub::close_all(std::string_view reason)
{
    // Ids are copied first because fail erases from connections_, which would invalidate an
    // iterator over it.
    std::vector<std::string> ids;
    for (const auto& [id, connection] : connections_) ids.push_back(id);
    for (const auto& id : ids) fail(id, std::string(reason));
}

void chat_hub::close_user_connection(const std::string& connection_id, std::string_view reason)
{
    fail(connection_id, std::string(reason));
}

void chat_hub::deliver(const std::string& connection_id, const shared_frame& frame)
{
    const auto found = connections_.find(connection_id);
    // Events are not sent before the handshake completed: the client could not read them yet.
    if (found == connections_.end() || !found->second.handshaken) return;
    const auto transport = found->second.transport.lock();
    // A transport that gave up on a client too far behind has freed what it held.
    if (transport && !transport->send(frame)) detach(connection_id);
}

void chat_hub::deliver_to_group(const std::string& group, const shared_frame& frame, std::string_view except_connection)
{
    // readers_of returns a copy, so a deliver that detaches a member does not disturb this loop.
    for (const auto& member : readers_of(group)) {
        if (member != except_connection) deliver(member, frame);
    }
}

std::vector<std::string> chat_hub::readers_of(const std::string& group)
{
    // Access can end after a join (a room turned paid-only or inactive, a membership ended), and
    // many paths end it; asking at every fan-out covers them all. A connection that lost access
    // leaves the group, so it is asked about once.
    const auto members = groups_.group_members(group);
    if (members.empty()) return {};
    // Each user is asked about once, even with several connections; user_index maps a user to its
    // slot in users and therefore in allowed.
    std::map<std::string, std::size_t, std::less<>> user_index;
    std::vector<std::string> users;
    for (const auto& member : members) {
        auto user = groups_.user_of(member);
        if (user_index.try_emplace(user, users.size()).second) users.push_back(std::move(user));
    }
    const auto place = parse_group_name(group);
    // A group name that does not parse yields no readers, so every member is removed from that
    // group.
    const auto allowed =
        place ? directory_.readers(place->kind, place->id, users) : std::vector<bool>(users.size(), false);
    std::vector<std::string> readers;
    for (const auto& member : members) {
        // For example, members c1 and c2 of user A and c3 of user B give users [A, B]. If allowed
        // is [true, false], c1 and c2 are returned and c3 leaves the group.
        if (allowed[user_index.find(groups_.user_of(member))->second]) {
            readers.push_back(member);
        } else {
            groups_.remove_from_group(member, group);
        }
    }
    return readers;
}

void chat_hub::fail(const std::string& connection_id, const std::string& reason, bool allow_reconnect)
{
    const auto found = connections_.find(connection_id);
    if (found == connections_.end()) return;
    if (auto transport = found->second.transport.lock()) transport->close_with(close_message(reason, allow_reconnect));
    detach(connection_id);
}

void chat_hub::announce_presence(const std::string& user_id, std::string_view target)
{
    // Presence is shown only to people who share a community with the user.
    const auto arguments = nlohmann::json::array({user_id});
    // Each community's group still passes through readers_of, so only members who may read that
    // community see the change.
    for (const auto& community : directory_.communities_of(user_id)) {
        send_to_group(group_kind::community, community, target, arguments);
    }
}

std::size_t chat_hub::connections_of(const std::string& user_id) const
{
    const auto negotiated =
        std::ranges::count_if(pending_, [&](const auto& entry) { return entry.second.user_id == user_id; });
    // Live connections and pending reservations are summed, and negotiate compares this total with
    // the per-user limit.
    return groups_.user_connections(user_id).size() + static_cast<std::size_t>(negotiated);
}

void chat_hub::drop_expired(clock::time_point now)
{
    std::erase_if(pending_, [&](const auto& entry) { return entry.second.expires <= now; });
}

}  // namespace cloverhub::hub
