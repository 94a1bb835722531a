/*
 * Keeps three maps in step: each connection's user and group set, each group's member connections,
 * and each user's connections. Every add or remove updates both sides, so a group or user entry
 * exists only while it has at least one connection. group_members and user_connections return
 * copies in sorted id order.
 */
#include "hub/group_registry.hpp"

namespace cloverhub::hub {

bool group_registry::add_connection(const std::string& connection_id, const std::string& user_id)
{
    // A duplicate connection id returns false and leaves users_ untouched; a new connection starts
    // with no groups. A user's first connection makes the set size 1 and returns true; a second
    // returns false.
    if (!connections_.emplace(connection_id, connection{user_id, {}}).second) return false;
    auto& mine = users_[user_id];
    mine.insert(connection_id);
    return mine.size() == 1;
}

bool group_registry::remove_connection(const std::string& connection_id)
{
    const auto found = connections_.find(connection_id);
    if (found == connections_.end()) return false;
    // Every group in a connection's set has an entry in groups_ that holds it, as add_to_group and
    // remove_from_group keep both sides together, so this lookup is not checked against end.
    for (const auto& group : found->second.groups) {
        auto members = groups_.find(group);
        members->second.erase(connection_id);
        if (members->second.empty()) groups_.erase(members);
    }
    auto user = users_.find(found->second.user_id);
    user->second.erase(connection_id);
    // last is true only when this was the user's final connection, and the user's entry is then
    // erased.
    const bool last = user->second.empty();
    if (last) users_.erase(user);
    connections_.erase(found);
    return last;
}

void group_registry::add_to_group(const std::string& connection_id, const std::string& group)
{
    const auto found = connections_.find(connection_id);
    if (found == connections_.end()) return;
    found->second.groups.insert(group);
    groups_[group].insert(connection_id);
}

void group_registry::remove_from_group(const std::string& connection_id, const std::string& group)
{
    const auto found = connections_.find(connection_id);
    // erase returning 0 means the connection was not in the group, so groups_ is left alone.
    if (found == connections_.end() || found->second.groups.erase(group) == 0) return;
    auto members = groups_.find(group);
    members->second.erase(connection_id);
    if (members->second.empty()) groups_.erase(members);
}

bool group_registry::in_group(const std::string& connection_id, const std::string& group) const
{
    const auto found = connections_.find(connection_id);
    return found != connections_.end() && found->second.groups.contains(group);
}

std::vector<std::string> group_registry::group_members(const std::string& group) const
{
    const auto found = groups_.find(group);
    return found == groups_.end() ? std::vector<std::string>{}
                                  : std::vector<std::string>(found->second.begin(), found->second.end());
}

std::vector<std::string> group_registry::user_connections(const std::string& user_id) const
{
    const auto found = users_.find(user_id);
    return found == users_.end() ? std::vector<std::string>{}
                                 : std::vector<std::string>(found->second.begin(), found->second.end());
}

std::string group_registry::user_of(const std::string& connection_id) const
{
    const auto found = connections_.find(connection_id);
    return found == connections_.end() ? std::string{} : found->second.user_id;
}

}  // namespace cloverhub::hub
