#pragma once

#include <chrono>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hub/group_registry.hpp"
#include "hub/hub_dispatcher.hpp"
#include "hub/outbound_queue.hpp"

namespace cloverhub::hub {

/// A live transport to one client, as the hub sees it.
class hub_connection {
public:
    virtual ~hub_connection() = default;

    /// Queues a framed message for the client. False when the client is too far behind to take
    /// it: the transport has then ended itself, and the hub forgets the connection.
    virtual bool send(shared_frame frame) = 0;

    /// Sends a last framed message (a close) and ends the transport.
    virtual void close_with(std::string frame) = 0;
};

/// Source of unguessable identifiers for connections and their tokens.
using id_source = std::function<std::string()>;

/// The hub's state: negotiated and open connections, their groups, and delivery of events to
/// groups and users. Used only from the service's one I/O thread.
class chat_hub {
public:
    using clock = std::chrono::steady_clock;

    chat_hub(hub_directory& directory, id_source new_id);

    /// Reserves a connection for an authenticated user; returns the negotiate answer's body, or
    /// the reason it is refused (the user holds as many connections as allowed).
    std::expected<std::string, std::string> negotiate(const std::string& user_id, clock::time_point now);

    /// Whether attach would accept this token for this user now.
    [[nodiscard]] bool can_attach(std::string_view connection_token, const std::string& user_id,
                                  clock::time_point now) const;

    /// Binds a transport to a negotiated connection, opened under the given session. Refused
    /// (nullopt) when the token is unknown, already used, expired, or was negotiated by another user.
    std::optional<std::string> attach(std::string_view connection_token, const std::string& user_id,
                                      const std::string& session_id, std::weak_ptr<hub_connection> transport,
                                      clock::time_point now);

    /// Handles text received on a connection: the handshake first, then hub messages.
    void receive(const std::string& connection_id, std::string_view text);

    /// Forgets a connection whose transport ended.
    void detach(const std::string& connection_id);

    /// Sends an event to every connection in a group, optionally skipping one connection.
    void send_to_group(group_kind kind, std::string_view id, std::string_view target, const nlohmann::json& arguments,
                       std::string_view except_connection = {});

    /// Sends an event to every connection of a user.
    void send_to_user(std::string_view user_id, std::string_view target, const nlohmann::json& arguments);

    /// Closes the user's connections whose session has ended (signed out, revoked), telling the
    /// clients that reconnecting under it is pointless.
    void close_ended_sessions(std::string_view user_id);

    /// Closes every connection, telling clients they may reconnect (used when the service stops).
    void close_all(std::string_view reason);

    /// Sends an event to the connections in a group given by its registry name.
    void send_to_group_named(const std::string& group, std::string_view target, const nlohmann::json& arguments);

    /// Sends an event once to every connection that is in one of the named groups or belongs to one of the users.
    void send_to_audience(const std::vector<std::string>& groups, const std::vector<std::string>& user_ids,
                          std::string_view target, const nlohmann::json& arguments);

    /// Whether the user has at least one open connection.
    [[nodiscard]] bool is_online(std::string_view user_id) const;

    /// Closes one connection, telling the client why; it may reconnect.
    void close_user_connection(const std::string& connection_id, std::string_view reason);

    /// Number of open connections.
    [[nodiscard]] std::size_t connection_count() const { return connections_.size(); }

private:
    struct pending {
        std::string connection_id;
        std::string user_id;
        clock::time_point expires;
    };
    struct open_connection {
        std::weak_ptr<hub_connection> transport;
        std::string user_id;
        std::string session_id;
        std::string inbound;
        bool handshaken = false;
    };

    void deliver(const std::string& connection_id, const shared_frame& frame);
    void deliver_to_group(const std::string& group, const shared_frame& frame, std::string_view except_connection = {});
    std::vector<std::string> readers_of(const std::string& group);
    void fail(const std::string& connection_id, const std::string& reason, bool allow_reconnect = true);
    [[nodiscard]] std::size_t connections_of(const std::string& user_id) const;
    void announce_presence(const std::string& user_id, std::string_view target);
    void drop_expired(clock::time_point now);

    hub_directory& directory_;
    id_source new_id_;
    group_registry groups_;
    hub_dispatcher dispatcher_;
    std::map<std::string, pending, std::less<>> pending_;
    std::map<std::string, open_connection, std::less<>> connections_;
};

}  // namespace cloverhub::hub
