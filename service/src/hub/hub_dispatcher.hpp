#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hub/group_registry.hpp"
#include "hub/hub_protocol.hpp"

namespace cloverhub::hub {

/// The kinds of hub group a client may join.
enum class group_kind { community, room, dm_conversation, inbox_thread, inbox_admin };

/// The registry name of a group, e.g. "room:ID"; kinds never collide.
std::string group_name(group_kind kind, std::string_view id);

/// What a group's registry name stands for.
struct group_place {
    group_kind kind;
    std::string id;
};

/// Reads a registry name back; nothing for a name group_name does not make.
std::optional<group_place> parse_group_name(std::string_view name);

/// What the hub asks the store about users; implemented over the service's database.
class hub_directory {
public:
    virtual ~hub_directory() = default;

    /// For each of the users, whether they may read the group's traffic (membership,
    /// participation, role). Asked once for a whole fan-out, so the group is looked up once.
    virtual std::vector<bool> readers(group_kind kind, std::string_view id,
                                      const std::vector<std::string>& user_ids) = 0;

    /// Whether the user may read the group's traffic.
    bool may_join(const std::string& user_id, group_kind kind, std::string_view id)
    {
        return readers(kind, id, {user_id}).front();
    }

    /// The user's first name for typing events.
    virtual std::string first_name(std::string_view user_id) = 0;

    /// Ids of the communities the user belongs to, for presence events.
    virtual std::vector<std::string> communities_of(std::string_view user_id) = 0;

    /// Whether the session a connection was opened under is still signed in.
    virtual bool session_active(std::string_view session_id, std::string_view user_id) = 0;
};

/// A frame to send to every member of a group except one connection.
struct group_delivery {
    /// Registry name of the group.
    std::string group;
    /// Connection that must not receive it (the sender), or empty.
    std::string except_connection;
    /// The framed message.
    std::string frame;
};

/// What one client message causes.
struct dispatch_result {
    /// Frame for the calling connection (a completion), if any.
    std::optional<std::string> reply;
    /// Frames for groups.
    std::vector<group_delivery> deliveries;
};

/// Carries out the hub methods a client invokes: group joins and leaves with their access
/// checks, and typing signals.
class hub_dispatcher {
public:
    hub_dispatcher(group_registry& groups, hub_directory& directory) : groups_(groups), directory_(directory) {}

    /// Handles one invocation from the given connection.
    dispatch_result dispatch(const std::string& connection_id, const client_message& message);

private:
    group_registry& groups_;
    hub_directory& directory_;
};

}  // namespace cloverhub::hub
