#pragma once

#include "common/authentication.hpp"
#include "community/community_store.hpp"
#include "posts/post_store.hpp"
#include "router.hpp"
#include "service_context.hpp"

#include <optional>
#include <string>
#include <string_view>

// Who may see, open and change a community's posts.
namespace cloverhub::api {

/// What one viewer may do with one post.
struct post_permission {
    /// The viewer may learn that the post exists: it is live, or the viewer manages it.
    bool visible = false;
    /// The post is visible but its body is closed to the viewer, who holds none of its plans.
    bool locked = true;
    /// The viewer may edit and delete it: an administrator, or its author while still a member.
    bool can_manage = false;
};

/// A viewer of a community's posts: signed in or not, member or not.
struct post_viewer {
    std::optional<std::string> user_id;
    /// The viewer's role; nothing for visitors and non-members (blocked members included).
    std::optional<store::community_role> role;
};

/// A signed-in member of the community named in the path.
struct post_member {
    identity caller;
    store::community_record community;
    store::community_role role = store::community_role::member;

    [[nodiscard]] post_viewer viewer() const { return {caller.user_id, role}; }
    [[nodiscard]] bool is_admin() const { return role >= store::community_role::admin; }
};

/// Decides one viewer's access to one post at the service's current time. Administrators and the
/// author see everything; other members see live posts, and open the ones that are free or limited
/// to a plan they subscribe to.
[[nodiscard]] post_permission post_permission_for(service_context& context, const store::post_record& post,
                                                  const post_viewer& viewer);

/// Resolves the path's community; throws 404 when there is none.
[[nodiscard]] store::community_record path_community(service_context& context, const route_context& route,
                                                     std::string_view parameter = "communityId");

/// Resolves the path's community (by the named parameter) for a signed-in member; throws 401,
/// 404, or 403 for a non-member.
[[nodiscard]] post_member require_post_member(service_context& context, const route_context& route,
                                              std::string_view parameter = "communityId");

/// As require_post_member, and also requires an administrator or owner (403 otherwise).
[[nodiscard]] post_member require_post_admin(service_context& context, const route_context& route);

/// The post named by the path's {postId} in the member's community, when the member may open it:
/// throws 404 when it is unknown or hidden from the member, 403 when it is locked.
[[nodiscard]] store::post_record readable_post(service_context& context, const route_context& route,
                                               const post_member& member);

/// Throws 404 when the post is hidden from the member and 403 when it is locked.
void check_readable(service_context& context, const store::post_record& post, const post_member& member);

/// The post named by the path's {postId} in the member's community, when the member may change
/// it: throws 404 when it is unknown or hidden from the member, 403 when the member may only read it.
[[nodiscard]] store::post_record managed_post(service_context& context, const route_context& route,
                                              const post_member& member);

}  // namespace cloverhub::api
