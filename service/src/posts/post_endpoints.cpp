/*
 * Registers and serves the community post endpoints: the feed open to visitors, the
 * administrators' list, fetching a post for editing, create, update, delete, and the reader's view
 * by id or by slug. Editing routes go through managed_post and viewing routes through
 * check_readable, both from post_access, while create and list require an administrator. Writes
 * parse their body with read_post_input and answer through post_answer. A view counts one more
 * view before answering.
 */
#include "common/api_error.hpp"
#include "common/authentication.hpp"
#include "common/request_info.hpp"
#include "posts/post_access.hpp"
#include "posts/post_feed.hpp"
#include "posts/post_input.hpp"
#include "posts/post_limits.hpp"
#include "posts/post_views.hpp"
#include "posts/routes.hpp"

#include <limits>

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;
namespace limits = posts::limits;

// Pages are numbered from 1; any number fits, since a page past the end is merely empty.
constexpr int max_page_number = std::numeric_limits<int>::max() / limits::max_admin_page_size;
// Default size of the administrators' list, which is bounded by max_admin_page_size rather than
// the feed's maximum.
constexpr int admin_default_page_size = 20;

// Shared answer of get_one, create and update, carrying the stored post under "post" next to the
// message.
api_response post_answer(service_context& context, const store::post_record& post, std::string_view message)
{
    return json_response(200,
                         {{"success", true}, {"message", message}, {"post", stored_post_json(context, post, true)}});
}

// Visitors and non-members read the feed too, for the community's landing page: they see what
// members who hold no plan see.
api_response feed(service_context& context, const route_context& route)
{
    // The community is resolved first, so an unknown community answers 404 even to visitors.
    const auto community = path_community(context, route);
    const auto caller = optional_identity(context, route.request);
    post_viewer viewer;
    if (caller) {
        viewer.user_id = caller->user_id;
        // role_of yields nothing for non-members, so post_permission_for treats a signed-in
        // outsider like a visitor.
        viewer.role = store::community_store{context.db()}.role_of(community.id, caller->user_id);
    }
    const auto page = positive_query_parameter(route.request, "page", 1, max_page_number);
    const auto page_size =
        positive_query_parameter(route.request, "pageSize", limits::feed_page_size, limits::max_page_size);
    auto found = community_feed(context, community, viewer, page, page_size);
    return json_response(200, {{"success", true}, {"posts", std::move(found.posts)}, {"hasMore", found.has_more}});
}

// Only the exact strings 0, 1 and 2 pass, so stoi never sees other text; an absent or empty
// parameter means no status filter.
std::optional<store::post_status> status_filter(const api_request& request)
{
    const auto status = query_parameter(request, "status");
    if (!status || status->empty()) return std::nullopt;
    if (*status != "0" && *status != "1" && *status != "2") {
        throw api_error{400, "The field 'status' must be 0 (draft), 1 (published) or 2 (archived)."};
    }
    return static_cast<store::post_status>(std::stoi(*status));
}

api_response list(service_context& context, const route_context& route)
{
    const auto member = require_post_admin(context, route);
    store::post_filter filter;
    filter.search = query_parameter(route.request, "search").value_or("");
    filter.status = status_filter(route.request);
    const auto page = positive_query_parameter(route.request, "page", 1, max_page_number);
    filter.limit =
        positive_query_parameter(route.request, "pageSize", admin_default_page_size, limits::max_admin_page_size);
    // page is at most max_page_number, so the offset stays within int even at the 500 cap:
    // (4294967 - 1) * 500 is 2147483000.
    filter.offset = (page - 1) * filter.limit;
    const auto found = store::post_store{context.db()}.list(member.community.id, filter);
    auto posts = nlohmann::json::array();
    for (const auto& post : found.posts) posts.push_back(stored_post_json(context, post, false));
    // The list answers with a total count instead of hasMore, letting the administrators' screen
    // compute its own pages.
    return json_response(200, {{"success", true}, {"posts", std::move(posts)}, {"totalCount", found.total_count}});
}

api_response get_one(service_context& context, const route_context& route)
{
    const auto member = require_post_member(context, route);
    // Fetching for editing goes through managed_post, so a member who may only read the post gets
    // 403; the answer carries an empty message.
    return post_answer(context, managed_post(context, route, member), "");
}

api_response create(service_context& context, const route_context& route)
{
    const auto member = require_post_admin(context, route);
    // std::nullopt as the current post marks a creation, which makes title and access choice
    // required.
    const auto fields =
        read_post_input(context, route.request, member.community.id, member.caller.user_id, std::nullopt);
    const auto post =
        store::post_store{context.db()}.create(member.community.id, member.caller.user_id, fields, context.now_ms());
    return post_answer(context, post, "Post created.");
}

api_response update(service_context& context, const route_context& route)
{
    const auto member = require_post_member(context, route);
    const auto current = managed_post(context, route, member);
    // The current post is passed on so fields the body leaves out keep their values and the
    // publication time can follow from it.
    const auto fields = read_post_input(context, route.request, member.community.id, member.caller.user_id, current);
    const auto post = store::post_store{context.db()}.update(current, fields, context.now_ms());
    return post_answer(context, post, "Post saved.");
}

api_response remove(service_context& context, const route_context& route)
{
    const auto member = require_post_member(context, route);
    const auto post = managed_post(context, route, member);
    // Only a manager of a visible post in this community reaches the deletion.
    store::post_store{context.db()}.remove(post.id);
    return json_response(200, {{"success", true}, {"message", "Post deleted."}});
}

// Every view a member opens counts, the author's and administrators' included.
api_response view_answer(service_context& context, const store::post_record& found, const post_member& member)
{
    // Readability is checked here because both view routes load the post themselves rather than
    // through readable_post.
    check_readable(context, found, member);
    store::post_store posts{context.db()};
    posts.add_view(found.id);
    // The post is read again after add_view so the answer reflects the counted view.
    return json_response(200, {{"success", true}, {"post", post_view_json(context, *posts.find(found.id), member)}});
}

api_response view(service_context& context, const route_context& route)
{
    const auto member = require_post_member(context, route);
    const auto key = decode_segment(route.params.at("postId"));
    const auto post = key ? store::post_store{context.db()}.find(*key) : std::nullopt;
    // Same rule as post_of_path: a post of another community answers 404.
    if (!post || post->community_id != member.community.id) {
        throw api_error{404, "Post not found."};
    }
    return view_answer(context, *post, member);
}

api_response view_by_slug(service_context& context, const route_context& route)
{
    const auto member = require_post_member(context, route, "slug");
    const auto slug = decode_segment(route.params.at("postSlug"));
    // find_by_slug searches only inside the member's community, so no separate community check
    // follows.
    const auto post = slug ? store::post_store{context.db()}.find_by_slug(member.community.id, *slug) : std::nullopt;
    if (!post) {
        throw api_error{404, "Post not found."};
    }
    return view_answer(context, *post, member);
}

}  // namespace

void add_post_routes(router& routes, const context_ptr& context)
{
    const auto bind = context_binder(context);
    const std::string base = "/api/community/{communityId}/posts";
    routes.add("GET", base + "/feed", bind(feed));
    routes.add("GET", base, bind(list));
    // Writes take post_body_limit, larger than the content limit, so oversized content still
    // reaches read_post_input and gets its 413 message.
    routes.add("POST", base, bind(create), limits::post_body_limit);
    routes.add("GET", base + "/{postId}", bind(get_one));
    routes.add("PUT", base + "/{postId}", bind(update), limits::post_body_limit);
    routes.add("DELETE", base + "/{postId}", bind(remove));
    routes.add("GET", base + "/{postId}/view", bind(view));
    // This route names the community by slug, so it lies outside base and resolves the community
    // from {slug}.
    routes.add("GET", "/api/community/by-slug/{slug}/posts/{postSlug}/view", bind(view_by_slug));
}

}  // namespace cloverhub::api
