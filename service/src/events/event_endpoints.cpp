/*
 * Serves the HTTP endpoints for a community's events and registers them on the router. Each
 * handler first resolves the caller through require_event_member, or through require_event_admin
 * for the admin list and for writes. It then reads query or body input, calls event_store, and
 * renders records through event_json with the member's viewer. Reads of single events go through
 * one_event, so both the id path and the slug path apply the same lock check and add the series
 * count.
 */
#include "common/api_error.hpp"
#include "common/request_info.hpp"
#include "events/event_access.hpp"
#include "events/event_input.hpp"
#include "events/event_limits.hpp"
#include "events/recurrence.hpp"
#include "events/routes.hpp"

#include <charconv>
#include <limits>

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;
namespace limits = events::limits;

// Pages are numbered from 1; any number fits, since a page past the end is merely empty.
constexpr int max_page_number = std::numeric_limits<int>::max() / limits::max_page_size;

// Renders each record with the same viewer, so the locked state and the emptied description are
// decided per event.
nlohmann::json events_json(service_context& context, const std::vector<store::event_record>& events,
                           const event_viewer& viewer)
{
    auto list = nlohmann::json::array();
    for (const auto& event : events) list.push_back(event_json(context, event, viewer));
    return list;
}

api_response feed(service_context& context, const route_context& route)
{
    const auto member = require_event_member(context, route);
    // Page and size are both bounded, so (page - 1) * size stays small, and it is computed in 64
    // bits.
    const auto page = positive_query_parameter(route.request, "page", 1, max_page_number);
    const auto size =
        positive_query_parameter(route.request, "pageSize", limits::feed_page_size, limits::max_page_size);
    // One more than asked tells whether another page follows.
    auto found = store::event_store{context.db()}.feed(member.community.id, context.now_ms(),
                                                       std::int64_t{page - 1} * size, size + 1);
    // With size 20, a result of 21 rows sets has_more, and the extra row is dropped before the
    // page is rendered.
    const bool has_more = found.size() > static_cast<std::size_t>(size);
    if (has_more) found.pop_back();
    return json_response(
        200, {{"success", true}, {"events", events_json(context, found, member.viewer)}, {"hasMore", has_more}});
}

// Parses a required query parameter strictly. A missing value, an empty value, trailing characters
// as in "12abc", a leading '+' or whitespace, or a value outside [low, high] all give the same 400
// message naming the field and its bounds.
int whole_number(const api_request& request, std::string_view name, int low, int high)
{
    const auto text = query_parameter(request, name).value_or("");
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
        throw api_error{400, "The field '" + std::string{name} + "' must be a whole number from " +
                                 std::to_string(low) + " to " + std::to_string(high) + "."};
    }
    return value;
}

api_response month(service_context& context, const route_context& route)
{
    const auto member = require_event_member(context, route);
    const auto year = whole_number(route.request, "year", limits::first_year, limits::last_year);
    const auto number = whole_number(route.request, "month", 1, 12);
    // The range [from, to) runs from the first of the month to the first of the next month,
    // matching the inclusive and exclusive bounds in event_store::between.
    const auto from = events::month_start_ms(year, number);
    // December rolls over to January of the following year.
    const auto to = number == 12 ? events::month_start_ms(year + 1, 1) : events::month_start_ms(year, number + 1);
    const auto found = store::event_store{context.db()}.between(member.community.id, from, to);
    return json_response(200, {{"success", true}, {"events", events_json(context, found, member.viewer)}});
}

// Returns three states: no filter (empty or missing), upcoming (true) or past (false). Any other
// text is a 400.
std::optional<bool> upcoming_filter(const api_request& request)
{
    const auto filter = query_parameter(request, "filter").value_or("");
    if (filter.empty()) return std::nullopt;
    if (filter == "upcoming") return true;
    if (filter == "past") return false;
    throw api_error{400, "The filter must be \"upcoming\" or \"past\"."};
}

// The administrators' list searches titles, can be limited to upcoming or past events, and returns
// a total count for paging.
api_response list(service_context& context, const route_context& route)
{
    const auto member = require_event_admin(context, route);
    store::event_filter filter;
    filter.search = query_parameter(route.request, "search").value_or("");
    filter.upcoming = upcoming_filter(route.request);
    filter.now_ms = context.now_ms();
    const auto page = positive_query_parameter(route.request, "page", 1, max_page_number);
    filter.limit = positive_query_parameter(route.request, "pageSize", limits::admin_page_size, limits::max_page_size);
    // max_page_number keeps this product inside int. Page is at most INT_MAX / 100 and limit at
    // most 100, so (page - 1) * limit cannot exceed INT_MAX.
    filter.offset = (page - 1) * filter.limit;
    const auto found = store::event_store{context.db()}.list(member.community.id, filter);
    return json_response(200, {{"success", true},
                               {"events", events_json(context, found.events, member.viewer)},
                               {"totalCount", found.total_count}});
}

// A locked event is refused here with 403, whereas the lists show it with its description emptied.
// seriesCount counts every occurrence that shares the event's series id.
api_response one_event(service_context& context, const store::event_record& event, const event_member& member)
{
    if (event_locked(context, event, member.viewer)) {
        throw api_error{403, "You do not have access to this event. A membership upgrade may be required."};
    }
    auto out = event_json(context, event, member.viewer);
    out["seriesCount"] = store::event_store{context.db()}.series_count(event.series_id);
    return json_response(200, {{"success", true}, {"event", std::move(out)}});
}

api_response get_one(service_context& context, const route_context& route)
{
    const auto member = require_event_member(context, route);
    return one_event(context, path_event(context, route, member), member);
}

// The community comes from the {slug} path parameter instead of {communityId}. A slug segment that
// does not decode gives the same 404 as an unknown slug.
api_response by_slug(service_context& context, const route_context& route)
{
    const auto member = require_event_member(context, route, "slug");
    const auto slug = decode_segment(route.params.at("eventSlug"));
    const auto event = slug ? store::event_store{context.db()}.find_by_slug(member.community.id, *slug) : std::nullopt;
    if (!event) {
        throw api_error{404, "Event not found."};
    }
    return one_event(context, *event, member);
}

// Only administrators create events. seriesCount is taken from the number of computed starts, so
// no second query is needed.
api_response create(service_context& context, const route_context& route)
{
    const auto member = require_event_admin(context, route);
    const auto created = read_new_event(context, route.request, member.community.id);
    const auto event = store::event_store{context.db()}.create_series(member.community.id, member.caller.user_id,
                                                                      created.fields, created.starts, context.now_ms());
    auto out = event_json(context, event, member.viewer);
    out["seriesCount"] = created.starts.size();
    return json_response(200, {{"success", true}, {"message", "Event created."}, {"event", std::move(out)}});
}

// A change to the whole series moves every occurrence by as much as this one moved.
api_response update(service_context& context, const route_context& route)
{
    const auto member = require_event_admin(context, route);
    const auto current = path_event(context, route, member);
    const auto change = read_event_change(context, route.request, current);
    store::event_store events{context.db()};
    // A series-wide change also copies this occurrence's title, description and access to every
    // occurrence in the series.
    if (change.whole_series) {
        // The shift is the new date minus the stored one. When the body has no date, change.fields
        // keeps the current date and the shift is 0. Moving 18:00 to 19:00 shifts each occurrence
        // by 3,600,000 ms.
        events.update_series(current.series_id, change.fields, change.fields.event_date - current.fields.event_date,
                             context.now_ms());
    } else {
        events.update(current.id, change.fields, context.now_ms());
    }
    return json_response(200, {{"success", true}, {"message", "Event saved."}});
}

api_response remove(service_context& context, const route_context& route)
{
    const auto member = require_event_admin(context, route);
    const auto current = path_event(context, route, member);
    store::event_store events{context.db()};
    // The delete scope is read from the query string, while the update scope is read from the
    // request body.
    if (whole_series(query_parameter(route.request, "scope"))) {
        events.remove_series(current.series_id);
    } else {
        events.remove(current.id);
    }
    return json_response(200, {{"success", true}, {"message", "Event deleted."}});
}

}  // namespace

// Registers every events route under the community path, plus one slug-based read. Only POST and
// PUT take a body, and both are capped at event_body_limit.
void add_event_routes(router& routes, const context_ptr& context)
{
    const auto bind = context_binder(context);
    const std::string base = "/api/community/{communityId}/events";
    routes.add("GET", base + "/feed", bind(feed));
    routes.add("GET", base + "/month", bind(month));
    routes.add("GET", base, bind(list));
    routes.add("POST", base, bind(create), limits::event_body_limit);
    routes.add("GET", base + "/{eventId}", bind(get_one));
    routes.add("PUT", base + "/{eventId}", bind(update), limits::event_body_limit);
    routes.add("DELETE", base + "/{eventId}", bind(remove));
    routes.add("GET", "/api/community/by-slug/{slug}/events/{eventSlug}", bind(by_slug));
}

}  // namespace cloverhub::api
