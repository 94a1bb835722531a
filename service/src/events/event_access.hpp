#pragma once

#include "common/authentication.hpp"
#include "community/community_store.hpp"
#include "events/event_store.hpp"
#include "router.hpp"
#include "service_context.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

// Who may see and change a community's events, and the shape they are read in.
namespace cloverhub::api {

/// A viewer of a community's events: a member with a role, or a visitor without one.
struct event_viewer {
    std::optional<std::string> user_id;
    std::optional<store::community_role> role;

    [[nodiscard]] bool is_admin() const { return role && *role >= store::community_role::admin; }
};

/// A signed-in member of the path's community, found by the named parameter (id or slug).
struct event_member {
    identity caller;
    store::community_record community;
    event_viewer viewer;
};

/// Throws 401, 404 for an unknown community, or 403 for a non-member.
[[nodiscard]] event_member require_event_member(service_context& context, const route_context& route,
                                                std::string_view parameter = "communityId");

/// As require_event_member, and also requires an administrator or owner (403 otherwise).
[[nodiscard]] event_member require_event_admin(service_context& context, const route_context& route);

/// The event named by the path's {eventId} in the member's community; throws 404 when unknown.
[[nodiscard]] store::event_record path_event(service_context& context, const route_context& route,
                                             const event_member& member);

/// True when the viewer may not open the event: not free, and the viewer is no administrator and
/// holds none of its plans.
[[nodiscard]] bool event_locked(service_context& context, const store::event_record& event, const event_viewer& viewer);

/// An event as lists carry it; a locked one keeps its description closed.
[[nodiscard]] nlohmann::json event_json(service_context& context, const store::event_record& event,
                                        const event_viewer& viewer);

}  // namespace cloverhub::api
