/*
 * Serves status posts under /api/status-posts: create, read, delete, react to, comment on, list by
 * author, and upload images for them. Each handler first requires a signed-in caller. Handlers
 * that address one post load it through path_status_post, so a bad or unknown id fails with 404
 * before any other work. JSON bodies are validated by the read_* helpers and stored through
 * status_post_store, comment_store and reaction_store. Answers are built with status_post_json or
 * status_comment_json, wrapped in a {"success": true, ...} envelope.
 */
#include "account/user_store.hpp"
#include "common/api_error.hpp"
#include "common/authentication.hpp"
#include "common/json_input.hpp"
#include "common/request_info.hpp"
#include "messaging/attachment_addresses.hpp"
#include "messaging/message_views.hpp"
#include "posts/comment_input.hpp"
#include "posts/post_limits.hpp"
#include "posts/reaction_kinds.hpp"
#include "posts/routes.hpp"
#include "posts/status_post_views.hpp"
#include "uploads/upload_helpers.hpp"

#include <limits>

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;
using store::engagement_subject;
namespace limits = posts::limits;

// Page sizes when a client names none: a profile shows a few posts, a post page more comments.
constexpr int default_posts_page_size = 10;
constexpr int default_comments_page_size = 20;
// Page numbers are capped so that (page - 1) * page_size stays within int for any allowed page
// size, since page_size never exceeds limits::max_page_size.
constexpr int max_page_number = std::numeric_limits<int>::max() / limits::max_page_size;

// Loads the post named by the {statusPostId} segment. A segment that fails to decode and an id
// with no row both give the same 404, so a malformed id cannot be told apart from an unknown one.
store::status_post_record path_status_post(service_context& context, const route_context& route)
{
    const auto key = decode_segment(route.params.at("statusPostId"));
    auto post = key ? store::status_post_store{context.db()}.find(*key) : std::nullopt;
    if (!post) {
        throw api_error{404, "Post not found."};
    }
    return std::move(*post);
}

std::string read_status_content(const json_input& body)
{
    // A missing "content" counts as empty. Trimming comes before both checks, so whitespace-only
    // text is refused and surrounding blanks do not count toward the limit.
    auto content = trim(body.optional_string("content").value_or(""));
    if (content.empty()) {
        throw api_error{400, "Write something before posting."};
    }
    // The limit is measured with character_count rather than in bytes, so multi-byte characters
    // count once each.
    if (character_count(content) > limits::max_status_characters) {
        throw api_error{
            400, "The post is too long: at most " + std::to_string(limits::max_status_characters) + " characters."};
    }
    return content;
}

// Every reader's client loads the images, so each must be an image the author uploaded here.
std::vector<std::string> read_status_images(service_context& context, const json_input& body,
                                            std::string_view author_id)
{
    std::vector<std::string> urls;
    const auto& object = body.object();
    const auto list = object.find("imageUrls");
    // An absent or null "imageUrls" means a post with no images, not an error.
    if (list == object.end() || list->is_null()) return urls;
    // A non-array value and a list over the limit get the same message as a non-string element
    // below, so the client sees one description of the field's shape.
    if (!list->is_array() || list->size() > limits::max_status_images) {
        throw api_error{400, "The field 'imageUrls' must be a list of at most " +
                                 std::to_string(limits::max_status_images) + " image addresses."};
    }
    for (const auto& url : *list) {
        if (!url.is_string()) {
            throw api_error{400, "The field 'imageUrls' must be a list of at most " +
                                     std::to_string(limits::max_status_images) + " image addresses."};
        }
        // Each address is checked against the author and the image kind before it is kept. The
        // list keeps the client's order, and duplicates are not filtered.
        check_attachment_address(context, url.get_ref<const std::string&>(), author_id, attachment_kind::image,
                                 "imageUrls");
        urls.push_back(url.get<std::string>());
    }
    return urls;
}

// Puts data under "data" in a success envelope. The "message" field is added only when a message
// is given, so the default leaves it out.
api_response data_answer(nlohmann::json data, std::string_view message = {})
{
    nlohmann::json body{{"success", true}, {"data", std::move(data)}};
    if (!message.empty()) body["message"] = message;
    return json_response(200, body);
}

// Content is validated before images, so a request with both problems reports only the content
// error. The new post is rendered as its author sees it.
api_response create(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    const json_input body{route.request};
    auto content = read_status_content(body);
    auto images = read_status_images(context, body, caller.user_id);
    const auto post = store::status_post_store{context.db()}.create(caller.user_id, std::move(content),
                                                                    std::move(images), context.now_ms());
    return data_answer(status_post_json(context, post, caller.user_id), "Posted.");
}

// Any signed-in caller may read any status post; the caller's id only fills in "myReaction".
api_response get_one(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    return data_answer(status_post_json(context, path_status_post(context, route), caller.user_id));
}

api_response remove(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    const auto post = path_status_post(context, route);
    // Only the author may delete the post. A stranger gets 403, not 404, because the post was
    // already found.
    if (post.author_id != caller.user_id) {
        throw api_error{403, "Only the post's author can delete it."};
    }
    store::status_post_store{context.db()}.remove(post.id);
    return json_response(200, {{"success", true}, {"message", "Post deleted."}});
}

api_response react(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    const auto post = path_status_post(context, route);
    const auto key = read_reaction_key(route.request);
    // The reaction is toggled: sending the same key again takes it back. The answer re-renders the
    // post, and status_post_json reads counts from the store afresh, so the result reflects the
    // toggle.
    store::reaction_store{context.db()}.toggle(engagement_subject::status_post, post.id, caller.user_id, key,
                                               context.now_ms());
    return data_answer(status_post_json(context, post, caller.user_id));
}

api_response comments(service_context& context, const route_context& route)
{
    (void)require_identity(context, route.request);
    const auto post = path_status_post(context, route);
    const auto page = positive_query_parameter(route.request, "page", 1, max_page_number);
    const auto page_size =
        positive_query_parameter(route.request, "pageSize", default_comments_page_size, limits::max_page_size);
    store::comment_store store{context.db()};
    // Oldest first: the page appends new comments at the end and loads more below.
    const auto found = store.list(engagement_subject::status_post, post.id,
                                  {false, static_cast<std::int64_t>(page - 1) * page_size, page_size});
    auto list = nlohmann::json::array();
    for (const auto& comment : found) list.push_back(status_comment_json(context, comment));
    return json_response(200, {{"success", true},
                               {"comments", std::move(list)},
                               {"totalCount", store.count(engagement_subject::status_post, post.id)}});
}

api_response add_comment(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    const auto post = path_status_post(context, route);
    // read_comment_content validates the body. The post must exist before a comment is stored
    // against it.
    auto content = read_comment_content(route.request);
    const auto comment = store::comment_store{context.db()}.add(engagement_subject::status_post, post.id,
                                                                caller.user_id, std::move(content), context.now_ms());
    return data_answer(status_comment_json(context, comment), "Comment added.");
}

api_response delete_comment(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    const auto post = path_status_post(context, route);
    const auto key = decode_segment(route.params.at("commentId"));
    store::comment_store comments{context.db()};
    const auto comment = key ? comments.find(*key) : std::nullopt;
    // The comment must belong to this very status post. A comment id taken from another subject or
    // post is answered as not found, so this path cannot delete it.
    if (!comment || comment->subject != engagement_subject::status_post || comment->subject_id != post.id) {
        throw api_error{404, "Comment not found."};
    }
    // Either the comment's author or the post's author may delete the comment.
    if (comment->author_id != caller.user_id && post.author_id != caller.user_id) {
        throw api_error{403, "Only the comment's author and the post's author can delete it."};
    }
    comments.remove(comment->id);
    return json_response(200, {{"success", true}, {"message", "Comment deleted."}});
}

api_response upload_image(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    auto upload = stage_uploaded_image(context, route.request, caller.user_id, limits::max_image_bytes,
                                       "Image must be less than 10MB");
    // The answer is built before keep is called, so keep runs only after everything before it has
    // succeeded.
    auto answer = json_response(200, {{"success", true}, {"imageUrl", upload.url()}});
    upload.keep();
    return answer;
}

api_response by_user(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    const auto key = decode_segment(route.params.at("userId"));
    // The author must exist as a user; an undecodable or unknown id gives 404.
    const auto author = key ? store::user_store{context.db()}.find_by_id(*key) : std::nullopt;
    if (!author) {
        throw api_error{404, "User not found."};
    }
    const auto page = positive_query_parameter(route.request, "page", 1, max_page_number);
    const auto page_size =
        positive_query_parameter(route.request, "pageSize", default_posts_page_size, limits::max_page_size);
    store::status_post_store store{context.db()};
    auto posts = nlohmann::json::array();
    // Posts come newest first, each rendered for the caller. The offset uses the same 64-bit
    // arithmetic as the comment pages.
    for (const auto& post : store.by_author(author->id, static_cast<std::int64_t>(page - 1) * page_size, page_size)) {
        posts.push_back(status_post_json(context, post, caller.user_id));
    }
    return json_response(
        200, {{"success", true}, {"posts", std::move(posts)}, {"totalCount", store.count_by_author(author->id)}});
}

}  // namespace

void add_status_post_routes(router& routes, const context_ptr& context)
{
    const auto bind = context_binder(context);
    const std::string base = "/api/status-posts";
    const std::string one = base + "/{statusPostId}";
    routes.add("POST", base, bind(create));
    // The body limit allows the largest image plus the multipart form's overhead.
    routes.add("POST", base + "/upload-image", bind(upload_image), limits::max_image_bytes + limits::form_overhead);
    routes.add("GET", base + "/user/{userId}", bind(by_user));
    routes.add("GET", one, bind(get_one));
    routes.add("DELETE", one, bind(remove));
    // "/like" accepts any reaction key that read_reaction_key reads, not only a like.
    routes.add("POST", one + "/like", bind(react));
    routes.add("GET", one + "/comments", bind(comments));
    routes.add("POST", one + "/comments", bind(add_comment));
    routes.add("DELETE", one + "/comments/{commentId}", bind(delete_comment));
}

}  // namespace cloverhub::api
