/*
 * Turns a request into a checked member of a community and decides what that member may see of its
 * events. require_event_member resolves the caller, the path's community and the caller's role.
 * require_event_admin and path_event both build on its result. event_locked and event_json then
 * use the event_viewer it carries to gate a paid event and to shape the JSON that the event lists
 * return.
 */
#include "events/event_access.hpp"

#include "common/api_error.hpp"
#include "common/content_gate.hpp"
#include "common/request_info.hpp"
#include "common/views.hpp"
#include "posts/post_access.hpp"

namespace cloverhub::api {

event_member require_event_member(service_context& context, const route_context& route, std::string_view parameter)
{
    // Identity is checked first, so a signed-out caller gets its error before any community lookup
    // can answer 404.
    auto caller = require_identity(context, route.request);
    auto community = path_community(context, route, parameter);
    // An empty role means the caller is not a member of this community.
    const auto role = store::community_store{context.db()}.role_of(community.id, caller.user_id);
    if (!role) {
        throw api_error{403, "Join the community to see its events."};
    }
    event_viewer viewer{caller.user_id, role};
    return {std::move(caller), std::move(community), std::move(viewer)};
}

event_member require_event_admin(service_context& context, const route_context& route)
{
    auto member = require_event_member(context, route);
    if (!member.viewer.is_admin()) {
        throw api_error{403, "Only the community's administrators can change its events."};
    }
    return member;
}

store::event_record path_event(service_context& context, const route_context& route, const event_member& member)
{
    const auto key = decode_segment(route.params.at("eventId"));
    auto event = key ? store::event_store{context.db()}.find(*key) : std::nullopt;
    // An event id that exists in another community answers 404, the same as an unknown id, so one
    // community's path cannot reach another's events.
    if (!event || event->community_id != member.community.id) {
        throw api_error{404, "Event not found."};
    }
    return std::move(*event);
}

bool event_locked(service_context& context, const store::event_record& event, const event_viewer& viewer)
{
    // A free event, or any administrator, is never locked.
    if (event.fields.access.is_free || viewer.is_admin()) return false;
    // A viewer without a user id or a role is locked out of a paid event. A member is let in only
    // when they hold at least one of the event's plan ids.
    return !(viewer.user_id && viewer.role &&
             holds_one_of(context, event.community_id, *viewer.user_id, event.fields.access.plan_ids));
}

nlohmann::json event_json(service_context& context, const store::event_record& event, const event_viewer& viewer)
{
    // A locked event still lists its title, date and plans. Only the description is emptied.
    const bool locked = event_locked(context, event, viewer);
    // Prices are stored in cents and sent as a decimal amount, so 1999 becomes 19.99. A missing
    // price is sent as JSON null.
    const auto& cents = event.fields.access.price_cents;
    return {
        {"id", event.id},
        {"slug", event.slug},
        {"communityId", event.community_id},
        {"seriesId", event.series_id},
        {"title", event.fields.title},
        {"description", locked ? "" : event.fields.description},
        {"eventDateUtc", iso_time(event.fields.event_date)},
        {"isFree", event.fields.access.is_free},
        {"isLocked", locked},
        {"planIds", event.fields.access.plan_ids},
        {"oneTimePurchasePrice", cents ? nlohmann::json(static_cast<double>(*cents) / 100.0) : nlohmann::json(nullptr)},
        {"recurrenceType", event.fields.recurrence_type},
        {"createdByName", event.created_by_name}};
}

}  // namespace cloverhub::api
