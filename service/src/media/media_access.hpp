#pragma once

#include "common/authentication.hpp"
#include "community/community_store.hpp"
#include "media/media_store.hpp"
#include "router.hpp"
#include "service_context.hpp"

#include <optional>
#include <string>
#include <string_view>

// Who may see and change a community's folders, albums and libraries. Members see every container
// and open those that are free or sold by a plan they hold; administrators open and change all.
namespace cloverhub::api {

/// A signed-in member of the path's community.
struct media_member {
    identity caller;
    store::community_record community;
    store::community_role role = store::community_role::member;

    [[nodiscard]] bool is_admin() const { return role >= store::community_role::admin; }
};

/// A container and, for item routes, the item of the path.
struct media_target {
    store::media_container container;
    std::optional<store::media_item> item;
};

/// Resolves the path's community for a signed-in member; 401, 404, or 403 for anyone else.
[[nodiscard]] media_member require_media_member(service_context& context, const route_context& route);

/// As require_media_member, and also requires an administrator (403 otherwise).
[[nodiscard]] media_member require_media_admin(service_context& context, const route_context& route);

/// Returns true when the viewer may not open the container: it is sold, the viewer does not
/// administer the community and holds none of its plans. Visitors and non-members pass no role.
[[nodiscard]] bool is_locked(service_context& context, const store::media_container& container,
                             const std::optional<std::string>& user_id, std::optional<store::community_role> role);

/// The container of the kind named by the path parameter, in the member's community; 404 otherwise.
[[nodiscard]] store::media_container path_container(service_context& context, const route_context& route,
                                                    const media_member& member, store::media_kind kind,
                                                    std::string_view parameter);

/// The item named by the path parameter, in a container of the kind in the member's community;
/// 404 otherwise.
[[nodiscard]] media_target path_item(service_context& context, const route_context& route, const media_member& member,
                                     store::media_kind kind, std::string_view parameter);

/// Throws 403 with the kind's upgrade message when the container is locked to the member.
void require_unlocked(service_context& context, const store::media_container& container, const media_member& member);

}  // namespace cloverhub::api
