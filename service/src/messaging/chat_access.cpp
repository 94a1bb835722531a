/*
 * Turns a request's path into a checked caller. require_member resolves the signed-in identity and
 * the path's community, require_admin adds a role check, and require_room_reader adds the path's
 * room and its read permission. chat_room_json renders one room for one viewer. Each check throws
 * an api_error, so a handler that calls one of these first stops with the matching status before
 * it touches any data.
 */
#include "messaging/chat_access.hpp"

#include "common/api_error.hpp"
#include "common/request_info.hpp"

namespace cloverhub::api {

community_caller require_member(service_context& context, const route_context& route)
{
    auto caller = require_identity(context, route.request);
    // A segment that fails to decode leaves key empty, so it skips the store lookup and gets the
    // same 404 as an unknown community.
    const auto key = decode_segment(route.params.at("communityId"));
    auto community = key ? store::community_store{context.db()}.find(*key) : std::nullopt;
    if (!community) {
        throw api_error{404, "Community not found."};
    }
    // Any role at all means membership; only an absent role is refused.
    const auto role = store::community_store{context.db()}.role_of(community->id, caller.user_id);
    if (!role) {
        throw api_error{403, "Join the community to take part in its conversations."};
    }
    return {std::move(caller), std::move(*community), *role};
}

community_caller require_admin(service_context& context, const route_context& route)
{
    auto member = require_member(context, route);
    // Relies on community_role being ordered, so that admin and every role above it compare at or
    // above admin.
    if (member.role < store::community_role::admin) {
        throw api_error{403, "Only the community's administrators and owners can do this."};
    }
    return member;
}

room_caller require_room_reader(service_context& context, const route_context& route)
{
    auto member = require_member(context, route);
    const auto key = decode_segment(route.params.at("roomId"));
    store::chat_room_store rooms{context.db()};
    auto room = key ? rooms.find(*key) : std::nullopt;
    // A room of another community gets the same 404 as an unknown id, not a 403.
    if (!room || room->community_id != member.community.id) {
        throw api_error{404, "Chat room not found."};
    }
    // Permission comes from the room's settings and the caller's role alone; the caller passes
    // only when can_read holds.
    const auto permission = room_permission_for(*room, member.role);
    if (!permission.can_read) {
        throw api_error{403, "This chat room is not open to you."};
    }
    return {std::move(member), std::move(*room), permission};
}

nlohmann::json chat_room_json(const store::chat_room_record& room, const room_permission& permission,
                              bool notifications_enabled)
{
    // isLocked is the inverse of can_read, so a room the viewer cannot read can still be listed,
    // marked locked. An absent description or group becomes JSON null.
    return {
        {"id", room.id},
        {"communityId", room.community_id},
        {"name", room.name},
        {"description", room.description ? nlohmann::json(*room.description) : nlohmann::json(nullptr)},
        {"groupId", room.group_id ? nlohmann::json(*room.group_id) : nlohmann::json(nullptr)},
        {"isActive", room.is_active},
        {"isAdminOnly", room.is_admin_only},
        {"isFree", room.is_free},
        {"planIds", room.plan_ids},
        {"sortOrder", room.sort_order},
        {"isLocked", !permission.can_read},
        {"notificationsEnabled", notifications_enabled},
    };
}

}  // namespace cloverhub::api
