#pragma once

#include "community/community_store.hpp"
#include "messaging/chat_room_store.hpp"
#include "service_context.hpp"

#include <optional>
#include <string_view>

namespace cloverhub::api {

/// What one user may do in one chat room.
struct room_permission {
    /// The user's role in the room's community; nothing for a non-member.
    std::optional<store::community_role> role;
    /// The user may read the room and join its hub group.
    bool can_read = false;
    /// The user may write in the room.
    bool can_write = false;
};

/// Decides a user's access to a room. Administrators and owners may do everything; other members
/// read active rooms that are free or, for rooms limited to plans, when they hold a paid
/// membership; admin-only rooms are read-only for them.
[[nodiscard]] room_permission room_permission_for(service_context& context, const store::chat_room_record& room,
                                                  std::string_view user_id);

/// The same decision when the role is already known.
[[nodiscard]] room_permission room_permission_for(const store::chat_room_record& room,
                                                  std::optional<store::community_role> role);

}  // namespace cloverhub::api
