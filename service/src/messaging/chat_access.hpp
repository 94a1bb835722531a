#pragma once

#include "common/authentication.hpp"
#include "community/community_store.hpp"
#include "messaging/chat_room_store.hpp"
#include "messaging/room_access.hpp"
#include "router.hpp"
#include "service_context.hpp"

#include <nlohmann/json.hpp>

namespace cloverhub::api {

/// A signed-in member of the community named in the path.
struct community_caller {
    identity caller;
    store::community_record community;
    store::community_role role = store::community_role::member;
};

/// A community caller together with the room named in the path and what the caller may do in it.
struct room_caller {
    community_caller member;
    store::chat_room_record room;
    room_permission permission;
};

/// Resolves the path's community for a signed-in member; throws 401, 404, or 403 for a non-member.
[[nodiscard]] community_caller require_member(service_context& context, const route_context& route);

/// As require_member, and also requires an administrator or owner (403 otherwise).
[[nodiscard]] community_caller require_admin(service_context& context, const route_context& route);

/// Resolves the path's room for a member who may read it; throws 404 for a room of another
/// community and 403 when the caller may not read it.
[[nodiscard]] room_caller require_room_reader(service_context& context, const route_context& route);

/// The `ChatRoom` record for one viewer.
[[nodiscard]] nlohmann::json chat_room_json(const store::chat_room_record& room, const room_permission& permission,
                                            bool notifications_enabled);

}  // namespace cloverhub::api
