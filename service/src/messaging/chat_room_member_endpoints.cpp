/*
 * Serves the member side of chat rooms: the sidebar, unread state, read marks, a room's member
 * list, mention suggestions and the per-room notification switch. Each handler first resolves the
 * caller with require_member or require_room_reader, then reads or writes the chat room store for
 * that caller.
 */
#include "common/api_error.hpp"
#include "common/json_input.hpp"
#include "common/request_info.hpp"
#include "common/views.hpp"
#include "messaging/chat_access.hpp"
#include "messaging/message_views.hpp"
#include "messaging/routes.hpp"

#include <map>

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;
using store::community_role;

// Most people the mention list offers at once.
constexpr int mentionable_limit = 10;

// The member's sidebar: active groups with their active rooms, and the active rooms outside groups.
api_response sidebar(service_context& context, const route_context& route)
{
    const auto member = require_member(context, route);
    store::chat_room_store store{context.db()};
    auto ungrouped = nlohmann::json::array();
    std::map<std::string, nlohmann::json> by_group;
    for (const auto& room : store.rooms(member.community.id)) {
        // Every active room is shown, readable or not; chat_room_json marks the unreadable ones
        // isLocked.
        if (!room.is_active) continue;
        auto json = chat_room_json(room, room_permission_for(room, member.role),
                                   store.notifications_enabled(room.id, member.caller.user_id));
        // A room whose group is inactive lands in by_group but is never output. It drops out of
        // the sidebar rather than moving to the ungrouped list.
        if (room.group_id) {
            by_group[*room.group_id].push_back(std::move(json));
        } else {
            ungrouped.push_back(std::move(json));
        }
    }
    auto groups = nlohmann::json::array();
    for (const auto& group : store.groups(member.community.id)) {
        if (!group.is_active) continue;
        // operator[] leaves a null entry for an empty group, and that null is output as an empty
        // array.
        auto& rooms = by_group[group.id];
        groups.push_back(
            {{"id", group.id}, {"name", group.name}, {"rooms", rooms.is_null() ? nlohmann::json::array() : rooms}});
    }
    return json_response(200, {{"success", true}, {"groups", groups}, {"ungroupedRooms", ungrouped}});
}

api_response unread_state(service_context& context, const route_context& route)
{
    const auto member = require_member(context, route);
    store::chat_room_store store{context.db()};
    auto states = nlohmann::json::array();
    for (const auto& room : store.rooms(member.community.id)) {
        // Only active rooms the caller may read are reported.
        if (!room_permission_for(room, member.role).can_read || !room.is_active) continue;
        const auto last_read = store.last_read(room.id, member.caller.user_id);
        states.push_back({{"roomId", room.id},
                          {"hasUnread", store.has_unread(room.id, member.caller.user_id)},
                          {"lastReadAt", last_read ? nlohmann::json(iso_time(*last_read)) : nlohmann::json(nullptr)}});
    }
    return json_response(200, {{"success", true}, {"roomStates", states}});
}

api_response mark_read(service_context& context, const route_context& route)
{
    const auto reader = require_room_reader(context, route);
    const json_input body{route.request};
    auto at = context.now_ms();
    // A missing or empty timestamp marks the room read up to now.
    if (const auto given = body.optional_string("lastMessageTimestamp"); given && !given->empty()) {
        const auto parsed = parse_iso_time(*given);
        if (!parsed) throw api_error{400, "The field 'lastMessageTimestamp' must be an ISO 8601 time."};
        // A mark in the future would hide messages not written yet.
        at = std::min(*parsed, at);
    }
    store::chat_room_store{context.db()}.mark_read(reader.room.id, reader.member.caller.user_id, at);
    return json_response(200, {{"success", true}});
}

nlohmann::json member_json(const store::community_member_record& member)
{
    return {{"userId", member.user_id},
            {"firstName", member.first_name},
            {"lastName", member.last_name},
            {"profileImageUrl",
             member.profile_image_url ? nlohmann::json(*member.profile_image_url) : nlohmann::json(nullptr)},
            {"profileColor", member.profile_color}};
}

api_response room_members(service_context& context, const route_context& route)
{
    const auto reader = require_room_reader(context, route);
    store::chat_room_store store{context.db()};
    auto members = nlohmann::json::array();
    for (const auto& member : store.members(reader.member.community.id)) {
        const auto role = static_cast<community_role>(member.role);
        // A member is listed only if their role can read this room, so the list can be smaller
        // than the community.
        if (!room_permission_for(reader.room, role).can_read) continue;
        auto json = member_json(member);
        json["role"] = member.role;
        // The online flag comes from the event hub's live connections, not from the store.
        json["isOnline"] = context.events().is_online(member.user_id);
        members.push_back(std::move(json));
    }
    return json_response(200, {{"success", true}, {"members", members}});
}

api_response mentionable(service_context& context, const route_context& route)
{
    const auto member = require_member(context, route);
    const auto query = trim(query_parameter(route.request, "q").value_or(""));
    auto members = nlohmann::json::array();
    // The store caps the search at 10 before the caller is filtered out, so a result that includes
    // the caller shows at most 9 people.
    for (const auto& found :
         store::chat_room_store{context.db()}.members(member.community.id, query, mentionable_limit)) {
        if (found.user_id != member.caller.user_id) members.push_back(member_json(found));
    }
    return json_response(200, {{"success", true}, {"members", members}});
}

api_response toggle_notifications(service_context& context, const route_context& route)
{
    const auto reader = require_room_reader(context, route);
    // The store flips the caller's setting for this room and returns the new state, which is
    // echoed back.
    const bool enabled =
        store::chat_room_store{context.db()}.toggle_notifications(reader.room.id, reader.member.caller.user_id);
    return json_response(200, {{"success", true}, {"notificationsEnabled", enabled}});
}

}  // namespace

void add_chat_room_member_routes(router& routes, const context_ptr& context)
{
    const auto bind = context_binder(context);
    const std::string base = "/api/community/{communityId}/chatrooms";
    routes.add("GET", base + "/sidebar", bind(sidebar));
    routes.add("GET", base + "/unread-state", bind(unread_state));
    routes.add("PUT", base + "/{roomId}/read", bind(mark_read));
    routes.add("GET", base + "/{roomId}/members", bind(room_members));
    routes.add("PUT", base + "/{roomId}/notifications", bind(toggle_notifications));
    routes.add("GET", "/api/community/{communityId}/members/mentionable", bind(mentionable));
}

}  // namespace cloverhub::api
