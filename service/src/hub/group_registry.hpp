#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace cloverhub::hub {

/// Which connections belong to which user and to which hub groups. Used only from the
/// service's one I/O thread, so it needs no locking.
class group_registry {
public:
    /// Records a new connection of a user; true when it is the user's first.
    bool add_connection(const std::string& connection_id, const std::string& user_id);

    /// Forgets a connection and its group memberships; true when it was the user's last.
    bool remove_connection(const std::string& connection_id);

    /// Adds a known connection to a group; does nothing for an unknown connection.
    void add_to_group(const std::string& connection_id, const std::string& group);

    /// Removes a connection from a group, if it was in it.
    void remove_from_group(const std::string& connection_id, const std::string& group);

    /// Whether the connection is in the group.
    [[nodiscard]] bool in_group(const std::string& connection_id, const std::string& group) const;

    /// The connections in a group, in a stable order.
    [[nodiscard]] std::vector<std::string> group_members(const std::string& group) const;

    /// The open connections of a user.
    [[nodiscard]] std::vector<std::string> user_connections(const std::string& user_id) const;

    /// The user a connection belongs to, or an empty string.
    [[nodiscard]] std::string user_of(const std::string& connection_id) const;

private:
    struct connection {
        std::string user_id;
        std::set<std::string> groups;
    };
    std::map<std::string, connection> connections_;
    std::map<std::string, std::set<std::string>> groups_;
    std::map<std::string, std::set<std::string>> users_;
};

}  // namespace cloverhub::hub
