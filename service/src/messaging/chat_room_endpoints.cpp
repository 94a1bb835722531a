/*
 * Serves the administration of a community's chat rooms and room groups: listing, creating,
 * updating, deleting and reordering. The listing goes through require_member and every change
 * through require_admin. Room and group ids from the path must belong to the caller's community
 * before the store acts. read_room_body validates the room form and fills missing fields from the
 * current room, so an update takes a partial body while a create starts from default fields.
 */
#include "commerce/plan_ids.hpp"
#include "common/api_error.hpp"
#include "common/json_input.hpp"
#include "common/request_info.hpp"
#include "messaging/chat_access.hpp"
#include "messaging/message_views.hpp"
#include "messaging/routes.hpp"

#include <map>

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;
using store::community_role;

// Rules of the room and group forms.
constexpr std::size_t room_name_max_characters = 100;
constexpr std::size_t room_description_max_characters = 500;
constexpr std::size_t max_plan_ids = 50;

api_response ok(std::string_view message)
{
    return json_response(200, {{"success", true}, {"message", message}});
}

// A missing name and a name of only whitespace both fail as required. The limit counts characters
// of the trimmed name, and the error text repeats room_name_max_characters by hand.
std::string checked_name(const json_input& body, std::string_view what)
{
    auto name = trim(body.optional_string("name").value_or(""));
    if (name.empty()) {
        throw api_error{400, "Name is required"};
    }
    if (character_count(name) > room_name_max_characters) {
        throw api_error{400, std::string{what} + " name is too long: at most 100 characters."};
    }
    return name;
}

std::optional<std::string> checked_group(service_context& context, std::string_view community_id,
                                         std::optional<std::string> group_id)
{
    // An absent and an empty group id both mean no group.
    if (!group_id || group_id->empty()) {
        return std::nullopt;
    }
    store::chat_room_store rooms{context.db()};
    const auto group = rooms.find_group(*group_id);
    // A group of another community is refused as bad input (400), not as not found.
    if (!group || group->community_id != community_id) {
        throw api_error{400, "The field 'groupId' names no group of this community."};
    }
    return group_id;
}

store::chat_room_fields read_room_body(service_context& context, const route_context& route,
                                       std::string_view community_id, const store::chat_room_fields& current)
{
    const json_input body{route.request};
    store::chat_room_fields fields;
    fields.name = checked_name(body, "The room");
    // When body.text yields nothing, the current description is kept.
    if (auto description = body.text("description")) {
        fields.description = std::move(*description);
    } else {
        fields.description = current.description;
    }
    // The limit also applies to a description kept from the current room.
    if (fields.description && character_count(*fields.description) > room_description_max_characters) {
        throw api_error{400, "The description is too long: at most 500 characters."};
    }
    // Unlike the other fields, groupId does not fall back to current, so an update whose body
    // leaves it out makes the room ungrouped.
    fields.group_id = checked_group(context, community_id, body.optional_string("groupId"));
    fields.is_active = body.optional_bool("isActive").value_or(current.is_active);
    fields.is_admin_only = body.optional_bool("isAdminOnly").value_or(current.is_admin_only);
    fields.is_free = body.optional_bool("isFree").value_or(current.is_free);
    const auto& parsed = body.object();
    // A present, non-null planIds replaces the plans through read_plan_ids, with at most 50 ids.
    // An absent or null one keeps the current list.
    if (const auto plans = parsed.find("planIds"); plans != parsed.end() && !plans->is_null()) {
        fields.plan_ids = read_plan_ids(context.db(), *plans, community_id, max_plan_ids);
    } else {
        fields.plan_ids = current.plan_ids;
    }
    // The rule is checked on the merged result. Turning isFree off needs plans in the body or
    // already on the room. A create without planIds can only pass if it ends up free.
    if (!fields.is_free && fields.plan_ids.empty()) {
        throw api_error{400, "A room that is not free needs at least one plan."};
    }
    return fields;
}

// The administration form of the rooms: every room, and the groups with their rooms.
nlohmann::json rooms_and_groups(service_context& context, const community_caller& member)
{
    store::chat_room_store store{context.db()};
    // Admins see inactive rooms and groups too; everyone else sees only active ones.
    const bool admin = member.role >= community_role::admin;
    auto rooms = nlohmann::json::array();
    std::map<std::string, nlohmann::json> by_group;
    for (const auto& room : store.rooms(member.community.id)) {
        if (!admin && !room.is_active) continue;
        const auto json = chat_room_json(room, room_permission_for(room, member.role),
                                         store.notifications_enabled(room.id, member.caller.user_id));
        rooms.push_back(json);
        // A grouped room appears twice: in the flat list and under its group.
        if (room.group_id) by_group[*room.group_id].push_back(json);
    }
    auto groups = nlohmann::json::array();
    for (const auto& group : store.groups(member.community.id)) {
        if (!admin && !group.is_active) continue;
        // operator[] inserts a null entry for a group with no rooms, which is why a null value is
        // turned into an empty array.
        auto& members = by_group[group.id];
        groups.push_back({{"id", group.id},
                          {"name", group.name},
                          {"isActive", group.is_active},
                          {"sortOrder", group.sort_order},
                          {"rooms", members.is_null() ? nlohmann::json::array() : members}});
    }
    return {{"success", true}, {"rooms", rooms}, {"groups", groups}};
}

api_response get_rooms(service_context& context, const route_context& route)
{
    return json_response(200, rooms_and_groups(context, require_member(context, route)));
}

// Same lookup and 404 as require_room_reader, but it applies no read permission to the caller.
store::chat_room_record room_of(service_context& context, const community_caller& admin, const route_context& route)
{
    store::chat_room_store rooms{context.db()};
    const auto key = decode_segment(route.params.at("roomId"));
    auto room = key ? rooms.find(*key) : std::nullopt;
    if (!room || room->community_id != admin.community.id) {
        throw api_error{404, "Chat room not found."};
    }
    return std::move(*room);
}

store::chat_room_group_record group_of(service_context& context, const community_caller& admin,
                                       const route_context& route)
{
    store::chat_room_store rooms{context.db()};
    const auto key = decode_segment(route.params.at("groupId"));
    auto group = key ? rooms.find_group(*key) : std::nullopt;
    if (!group || group->community_id != admin.community.id) {
        throw api_error{404, "Group not found."};
    }
    return std::move(*group);
}

api_response create_room(service_context& context, const route_context& route)
{
    const auto admin = require_admin(context, route);
    // A new room starts from default-constructed fields, so any field the body omits takes its
    // default value.
    const auto fields = read_room_body(context, route, admin.community.id, {});
    store::chat_room_store{context.db()}.create(admin.community.id, fields, context.now_ms());
    return ok("Chat room created.");
}

api_response update_room(service_context& context, const route_context& route)
{
    const auto admin = require_admin(context, route);
    const auto room = room_of(context, admin, route);
    // The room's current values, in the field order of chat_room_fields, serve as fallbacks for
    // the update body.
    const store::chat_room_fields current{room.name,          room.description, room.group_id, room.is_active,
                                          room.is_admin_only, room.is_free,     room.plan_ids};
    const auto fields = read_room_body(context, route, admin.community.id, current);
    store::chat_room_store{context.db()}.update(room.id, fields);
    return ok("Chat room updated.");
}

api_response delete_room(service_context& context, const route_context& route)
{
    const auto admin = require_admin(context, route);
    const auto room = room_of(context, admin, route);
    store::chat_room_store{context.db()}.remove(room.id);
    return ok("Chat room deleted.");
}

api_response reorder_rooms(service_context& context, const route_context& route)
{
    const auto admin = require_admin(context, route);
    const json_input input{route.request};
    const auto& body = input.object();
    const auto items = body.find("items");
    // Every item is checked before reorder runs, so the first bad entry throws and no room moves.
    if (items == body.end() || !items->is_array()) {
        throw api_error{400, "The field 'items' must be a list of rooms."};
    }
    store::chat_room_store rooms{context.db()};
    std::vector<store::room_position> positions;
    for (const auto& item : *items) {
        if (!item.is_object() || !item.contains("id") || !item["id"].is_string() ||
            !item.value("sortOrder", nlohmann::json{}).is_number_integer()) {
            throw api_error{400, "Each entry of 'items' needs an 'id' and a whole 'sortOrder'."};
        }
        const auto room = rooms.find(item["id"].get<std::string>());
        if (!room || room->community_id != admin.community.id) {
            throw api_error{400, "The field 'items' names a room of another community."};
        }
        std::optional<std::string> group;
        // A groupId that is missing or not a string means no group, so that room leaves any group
        // it was in.
        if (item.contains("groupId") && item["groupId"].is_string()) group = item["groupId"].get<std::string>();
        positions.push_back(
            {room->id, checked_group(context, admin.community.id, group), item["sortOrder"].get<std::int64_t>()});
    }
    rooms.reorder(admin.community.id, positions);
    // The answer carries the freshly read listing, so the client sees the new order.
    auto answer = rooms_and_groups(context, admin);
    answer["message"] = "Chat rooms reordered.";
    return json_response(200, answer);
}

api_response create_group(service_context& context, const route_context& route)
{
    const auto admin = require_admin(context, route);
    const json_input body{route.request};
    store::chat_room_store{context.db()}.create_group(admin.community.id, checked_name(body, "The group"),
                                                      context.now_ms());
    return ok("Group created.");
}

api_response update_group(service_context& context, const route_context& route)
{
    const auto admin = require_admin(context, route);
    const auto group = group_of(context, admin, route);
    const json_input body{route.request};
    store::chat_room_store{context.db()}.update_group(group.id, checked_name(body, "The group"),
                                                      body.optional_bool("isActive").value_or(group.is_active));
    return ok("Group updated.");
}

api_response delete_group(service_context& context, const route_context& route)
{
    const auto admin = require_admin(context, route);
    const auto group = group_of(context, admin, route);
    store::chat_room_store{context.db()}.remove_group(group.id);
    return ok("Group deleted.");
}

api_response reorder_groups(service_context& context, const route_context& route)
{
    const auto admin = require_admin(context, route);
    const json_input input{route.request};
    const auto& body = input.object();
    const auto ids = body.find("groupIds");
    if (ids == body.end() || !ids->is_array()) {
        throw api_error{400, "The field 'groupIds' must be a list of group ids."};
    }
    std::vector<std::string> order;
    for (const auto& id : *ids) {
        // Any non-string entry rejects the whole list before the store is called.
        if (!id.is_string()) throw api_error{400, "The field 'groupIds' must be a list of group ids."};
        order.push_back(id.get<std::string>());
    }
    store::chat_room_store{context.db()}.reorder_groups(admin.community.id, order);
    return ok("Groups reordered.");
}

}  // namespace

void add_chat_room_routes(router& routes, const context_ptr& context)
{
    const auto bind = context_binder(context);
    const std::string base = "/api/community/{communityId}/chatrooms";
    routes.add("GET", base, bind(get_rooms));
    routes.add("POST", base, bind(create_room));
    routes.add("PUT", base + "/reorder", bind(reorder_rooms));
    routes.add("POST", base + "/groups", bind(create_group));
    routes.add("PUT", base + "/groups/reorder", bind(reorder_groups));
    routes.add("PUT", base + "/groups/{groupId}", bind(update_group));
    routes.add("DELETE", base + "/groups/{groupId}", bind(delete_group));
    routes.add("PUT", base + "/{roomId}", bind(update_room));
    routes.add("DELETE", base + "/{roomId}", bind(delete_room));
}

}  // namespace cloverhub::api
