/*
 * Turns a request path into the community, member and post it names, and decides for each viewer
 * whether a post is visible, locked or manageable. require_post_member and require_post_admin
 * resolve the caller and the path's community first. readable_post and managed_post then load the
 * post through post_of_path and apply post_permission_for. A hidden post answers 404 exactly like
 * an unknown one, while a visible but closed post gets 403, so the order of those two checks
 * decides which status a caller sees.
 */
#include "posts/post_access.hpp"

#include "commerce/purchasable_content.hpp"
#include "common/api_error.hpp"
#include "common/content_gate.hpp"
#include "common/request_info.hpp"

namespace cloverhub::api {

namespace {

// Answers 404 when the {postId} segment does not decode, when no post has that key, or when the
// post belongs to another community than the member's, so a post is only reachable through its own
// community's path.
store::post_record post_of_path(service_context& context, const route_context& route, const post_member& member)
{
    const auto key = decode_segment(route.params.at("postId"));
    auto post = key ? store::post_store{context.db()}.find(*key) : std::nullopt;
    if (!post || post->community_id != member.community.id) {
        throw api_error{404, "Post not found."};
    }
    return std::move(*post);
}

}  // namespace

post_permission post_permission_for(service_context& context, const store::post_record& post, const post_viewer& viewer)
{
    post_permission permission;
    // A viewer counts as a member only with both a user id and a role; visitors and non-members
    // carry no role.
    const bool member = viewer.user_id && viewer.role;
    // Administrators and higher roles manage every post; an author manages their own posts only
    // while still holding a role.
    permission.can_manage =
        member && (*viewer.role >= store::community_role::admin || post.author_id == *viewer.user_id);
    // Posts that are not live yet stay visible only to those who manage them; locked is still
    // computed for them, so callers must test visible first.
    permission.visible = permission.can_manage || post.is_live(context.now_ms());
    // A member who bought the post on its own opens it like a subscriber of one of its plans.
    permission.locked = !permission.can_manage && !post.fields.is_free &&
                        !(member && (holds_one_of(context, post.community_id, *viewer.user_id, post.fields.plan_ids) ||
                                     commerce::has_purchased(context.db(), *viewer.user_id, "post", post.id)));
    return permission;
}

store::community_record path_community(service_context& context, const route_context& route, std::string_view parameter)
{
    // The parameter name varies because the slug route names the community under {slug}; a segment
    // that fails to decode is treated like an unknown community.
    const auto key = decode_segment(route.params.at(std::string{parameter}));
    auto community = key ? store::community_store{context.db()}.find(*key) : std::nullopt;
    if (!community) {
        throw api_error{404, "Community not found."};
    }
    return std::move(*community);
}

post_member require_post_member(service_context& context, const route_context& route, std::string_view parameter)
{
    // Identity is resolved before the community is looked up, so an unidentified caller is refused
    // before any community 404.
    auto caller = require_identity(context, route.request);
    auto community = path_community(context, route, parameter);
    const auto role = store::community_store{context.db()}.role_of(community.id, caller.user_id);
    // No role means no membership, blocked members included, and the refusal invites the caller to
    // join.
    if (!role) {
        throw api_error{403, "Join the community to read and discuss its posts."};
    }
    return {std::move(caller), std::move(community), *role};
}

post_member require_post_admin(service_context& context, const route_context& route)
{
    // Always reads the community from the default communityId parameter.
    auto member = require_post_member(context, route);
    if (!member.is_admin()) {
        throw api_error{403, "Only the community's administrators can publish posts."};
    }
    return member;
}

void check_readable(service_context& context, const store::post_record& post, const post_member& member)
{
    const auto permission = post_permission_for(context, post, member.viewer());
    // A post members may not see yet answers as if it did not exist, so drafts stay unannounced.
    if (!permission.visible) {
        throw api_error{404, "Post not found."};
    }
    // Reached only for visible posts, so a hidden post that is also locked still answers 404
    // rather than revealing that it exists.
    if (permission.locked) {
        throw api_error{403, "This post is for subscribers of its plans. Subscribe to read it."};
    }
}

store::post_record readable_post(service_context& context, const route_context& route, const post_member& member)
{
    auto post = post_of_path(context, route, member);
    check_readable(context, post, member);
    return post;
}

// Never tests locked: a manager always has locked false, and a visible post the caller cannot
// manage is refused with 403 instead.
store::post_record managed_post(service_context& context, const route_context& route, const post_member& member)
{
    auto post = post_of_path(context, route, member);
    const auto permission = post_permission_for(context, post, member.viewer());
    // Managers always see the post, so this 404 only reaches non-managers of posts that are not
    // live.
    if (!permission.visible) {
        throw api_error{404, "Post not found."};
    }
    if (!permission.can_manage) {
        throw api_error{403, "Only the community's administrators and the post's author can change it."};
    }
    return post;
}

}  // namespace cloverhub::api
