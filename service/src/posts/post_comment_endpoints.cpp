/*
 * Serves a post's comments and reactions: paging through comments, adding and deleting a comment,
 * and toggling a reaction. Reading, adding and reacting first pass require_post_member and
 * readable_post, so they need a post the member may open. Deleting only needs the comment to
 * belong to a post of the path's community. Each handler answers with a JSON body carrying success
 * true, and refusals leave as api_error.
 */
#include "common/api_error.hpp"
#include "common/request_info.hpp"
#include "posts/comment_input.hpp"
#include "posts/engagement_store.hpp"
#include "posts/post_access.hpp"
#include "posts/post_limits.hpp"
#include "posts/post_views.hpp"
#include "posts/reaction_kinds.hpp"
#include "posts/routes.hpp"

#include <limits>

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;
using store::engagement_subject;

// The post page shows a few comments first and asks for more as the reader wants them.
constexpr int default_comment_page_size = 5;
// Keeps (page - 1) * page_size within int range even at the largest page size: with max_page_size
// 100 the cap is 21474836.
constexpr int max_page_number = std::numeric_limits<int>::max() / posts::limits::max_page_size;

api_response comments(service_context& context, const route_context& route)
{
    const auto member = require_post_member(context, route);
    const auto post = readable_post(context, route, member);
    // The page defaults to 1 and the page size to 5, each bounded by the maximum passed here.
    const auto page = positive_query_parameter(route.request, "page", 1, max_page_number);
    const auto page_size =
        positive_query_parameter(route.request, "pageSize", default_comment_page_size, posts::limits::max_page_size);
    // One more than the page holds tells whether another page follows.
    auto found = store::comment_store{context.db()}.list(
        engagement_subject::post, post.id,
        {true, static_cast<std::int64_t>(page - 1) * page_size, std::int64_t{page_size} + 1});
    // Example: pageSize 5 asks for 6 rows; finding six means another page follows, and the sixth
    // is dropped before output.
    const bool has_more = found.size() > static_cast<std::size_t>(page_size);
    if (has_more) found.pop_back();
    auto list = nlohmann::json::array();
    for (const auto& comment : found) list.push_back(post_comment_json(context, comment));
    return json_response(200, {{"success", true}, {"comments", std::move(list)}, {"hasMore", has_more}});
}

api_response add_comment(service_context& context, const route_context& route)
{
    const auto member = require_post_member(context, route);
    const auto post = readable_post(context, route, member);
    // Even a reader of an open post is refused when comments_open, judging both the post and its
    // community, says no.
    if (!comments_open(post, member.community)) {
        throw api_error{403, "Comments are turned off for this post."};
    }
    // The body is read only after the access and comments checks, so a refused request never has
    // its content validated.
    auto content = read_comment_content(route.request);
    const auto comment = store::comment_store{context.db()}.add(
        engagement_subject::post, post.id, member.caller.user_id, std::move(content), context.now_ms());
    return json_response(
        200, {{"success", true}, {"message", "Comment added."}, {"comment", post_comment_json(context, comment)}});
}

api_response delete_comment(service_context& context, const route_context& route)
{
    const auto member = require_post_member(context, route);
    const auto key = decode_segment(route.params.at("commentId"));
    store::comment_store comments{context.db()};
    // A key that fails to decode, an unknown comment and a comment on something other than a post
    // all end in the same 404.
    const auto comment = key ? comments.find(*key) : std::nullopt;
    const auto post = comment && comment->subject == engagement_subject::post
                          ? store::post_store{context.db()}.find(comment->subject_id)
                          : std::nullopt;
    // Comments on posts of other communities also answer 404, so the path's community bounds what
    // can be deleted.
    if (!post || post->community_id != member.community.id) {
        throw api_error{404, "Comment not found."};
    }
    // Readability is not checked here: authors may delete their own comments and administrators
    // any comment, whatever the post's state.
    if (comment->author_id != member.caller.user_id && !member.is_admin()) {
        throw api_error{403, "Only the comment's author and the community's administrators can delete it."};
    }
    comments.remove(comment->id);
    return json_response(200, {{"success", true}, {"message", "Comment deleted."}});
}

api_response react(service_context& context, const route_context& route)
{
    const auto member = require_post_member(context, route);
    const auto post = readable_post(context, route, member);
    const auto key = read_reaction_key(route.request);
    store::reaction_store reactions{context.db()};
    reactions.toggle(engagement_subject::post, post.id, member.caller.user_id, key, context.now_ms());
    // Counts are read after the toggle, so the answer reflects the new state, including the
    // caller's own reaction or its absence.
    const auto counts = reactions.counts(engagement_subject::post, post.id);
    return json_response(200, {{"success", true},
                               {"reactions", reaction_list_json(counts)},
                               {"likeCount", reaction_total(counts)},
                               {"myReaction", my_reaction_json(reactions.reaction_of(engagement_subject::post, post.id,
                                                                                     member.caller.user_id))}});
}

}  // namespace

void add_post_comment_routes(router& routes, const context_ptr& context)
{
    const auto bind = context_binder(context);
    const std::string post = "/api/community/{communityId}/posts/{postId}";
    routes.add("GET", post + "/comments", bind(comments));
    routes.add("POST", post + "/comments", bind(add_comment));
    routes.add("POST", post + "/like", bind(react));
    // The delete route sits outside the post path because the comment is found by its own id.
    routes.add("DELETE", "/api/community/{communityId}/comments/{commentId}", bind(delete_comment));
}

}  // namespace cloverhub::api
