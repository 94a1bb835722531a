/*
 * Serves the member side of video engagement: comments, likes, bookmarks and watch progress. Every
 * handler scoped to one video first resolves the caller as a community member, then opens the
 * video through open_video, which also refuses a locked category, and only then touches the
 * engagement store. New comments, likes and bookmarks must also pass the creator's switch for that
 * feature in the category. Comment deletion and the bookmark list reach the video the other way
 * round, through the comment or the bookmark, and check the community themselves.
 */
#include "common/api_error.hpp"
#include "common/json_input.hpp"
#include "common/request_info.hpp"
#include "media/media_access.hpp"
#include "media/media_engagement_store.hpp"
#include "media/media_limits.hpp"
#include "media/media_views.hpp"
#include "media/routes.hpp"
#include "posts/comment_input.hpp"

#include <cmath>

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;
namespace limits = media::limits;
using store::media_kind;
using store::media_mark;

/// A video the member may open, with its category.
media_target open_video(service_context& context, const route_context& route, const media_member& member)
{
    // path_item takes the video from the {videoId} segment; require_unlocked then refuses it when
    // its category is locked for this member.
    auto target = path_item(context, route, member, media_kind::video, "videoId");
    require_unlocked(context, target.container, member);
    return target;
}

// A switch the creator turned off refuses the action, so no client can go around it.
void require_switch(const store::media_container& category, const char* name, std::string_view refusal)
{
    const auto& settings = category.fields.settings;
    // Only an explicit false refuses, and a missing key counts as on. The contains check also
    // keeps the const lookup from reaching an absent key.
    if (settings.contains(name) && settings[name] == false) {
        throw api_error{403, std::string{refusal}};
    }
}

api_response list_comments(service_context& context, const route_context& route)
{
    const auto member = require_media_member(context, route);
    const auto target = open_video(context, route, member);
    // page counts from 1 and is capped at one million.
    const auto page = positive_query_parameter(route.request, "page", 1, 1'000'000);
    const auto page_size =
        positive_query_parameter(route.request, "pageSize", limits::comment_page_size, limits::max_comment_page_size);
    store::media_engagement_store engagement{context.db()};
    const auto total = engagement.comment_count(target.item->id);
    // Widened before multiplying, so the offset cannot overflow. Page 3 with pageSize 20 gives
    // offset 40, which skips the first two pages.
    const auto offset = static_cast<std::int64_t>(page - 1) * page_size;
    auto comments = nlohmann::json::array();
    for (const auto& comment : engagement.comments(target.item->id, offset, page_size)) {
        comments.push_back(media_comment_json(context, comment));
    }
    // hasMore compares what this page and the earlier ones covered with the total. Offset 40 plus
    // 20 returned comments against a total of 75 is 60 < 75, so it is true.
    return json_response(200, {{"success", true},
                               {"comments", comments},
                               {"totalCount", total},
                               {"hasMore", offset + static_cast<std::int64_t>(comments.size()) < total}});
}

api_response create_comment(service_context& context, const route_context& route)
{
    const auto member = require_media_member(context, route);
    const auto target = open_video(context, route, member);
    // Checked before the body is read, so a closed switch refuses the request even when its
    // content is malformed.
    require_switch(target.container, "commentsEnabled", "Comments are turned off for this video.");
    auto content = read_comment_content(route.request);
    const auto comment = store::media_engagement_store{context.db()}.add_comment(target.item->id, member.caller.user_id,
                                                                                 std::move(content), context.now_ms());
    return json_response(
        200, {{"success", true}, {"message", "Comment added."}, {"comment", media_comment_json(context, comment)}});
}

// The writer removes their own comment; administrators remove any.
api_response delete_comment(service_context& context, const route_context& route)
{
    const auto member = require_media_member(context, route);
    const auto key = decode_segment(route.params.at("commentId"));
    store::media_engagement_store engagement{context.db()};
    // Each lookup runs only when the previous one found something, so a bad key or a vanished
    // comment, video or category all end in the same 404 below.
    const auto comment = key ? engagement.find_comment(*key) : std::nullopt;
    const auto video = comment ? store::media_store{context.db()}.find_item(comment->item_id) : std::nullopt;
    const auto category = video ? store::media_store{context.db()}.find(video->container_id) : std::nullopt;
    // A comment in another community, or in a category that is not a video category, is answered
    // as not found rather than forbidden.
    if (!category || category->community_id != member.community.id || category->kind != media_kind::video) {
        throw api_error{404, "Comment not found."};
    }
    if (comment->author_id != member.caller.user_id && !member.is_admin()) {
        throw api_error{403, "Only the comment's writer and the community's administrators can delete it."};
    }
    engagement.remove_comment(comment->id);
    return json_response(200, {{"success", true}, {"message", "Comment deleted."}});
}

api_response toggle_like(service_context& context, const route_context& route)
{
    const auto member = require_media_member(context, route);
    const auto target = open_video(context, route, member);
    require_switch(target.container, "likesEnabled", "Likes are turned off for this video.");
    store::media_engagement_store engagement{context.db()};
    // toggle returns the new state. The count is read afterwards, so it already includes this
    // change.
    const bool liked = engagement.toggle(media_mark::like, target.item->id, member.caller.user_id, context.now_ms());
    return json_response(
        200,
        {{"success", true}, {"isLiked", liked}, {"likeCount", engagement.count(media_mark::like, target.item->id)}});
}

api_response toggle_bookmark(service_context& context, const route_context& route)
{
    const auto member = require_media_member(context, route);
    const auto target = open_video(context, route, member);
    require_switch(target.container, "bookmarksEnabled", "Saving is turned off for this video.");
    const bool saved = store::media_engagement_store{context.db()}.toggle(media_mark::bookmark, target.item->id,
                                                                          member.caller.user_id, context.now_ms());
    return json_response(200, {{"success", true}, {"isBookmarked", saved}});
}

std::int64_t read_seconds(const json_input& body, std::string_view field)
{
    const auto& object = body.object();
    const auto value = object.find(field);
    // Missing, non-numeric, infinite, NaN, negative and over-limit values all get the same 400.
    if (value == object.end() || !value->is_number() || !std::isfinite(value->get<double>()) ||
        value->get<double>() < 0 || value->get<double>() > limits::max_media_seconds) {
        throw api_error{400, "The field '" + std::string{field} + "' must be a number of seconds from 0 to " +
                                 std::to_string(static_cast<long long>(limits::max_media_seconds)) + "."};
    }
    // Seconds become rounded milliseconds, so 12.3456 gives 12346.
    return std::llround(value->get<double>() * 1000.0);
}

api_response update_progress(service_context& context, const route_context& route)
{
    const auto member = require_media_member(context, route);
    const auto target = open_video(context, route, member);
    const json_input body{route.request};
    // Both fields must pass read_seconds, and an invalid one throws before anything is stored.
    const store::media_progress progress{read_seconds(body, "progressSeconds"), read_seconds(body, "durationSeconds")};
    store::media_engagement_store{context.db()}.set_progress(target.item->id, member.caller.user_id, progress,
                                                             context.now_ms());
    return json_response(200, {{"success", true}});
}

// Only what the member may still open is listed: a video whose category became sold drops out.
api_response bookmarks(service_context& context, const route_context& route)
{
    const auto member = require_media_member(context, route);
    store::media_store media{context.db()};
    auto videos = nlohmann::json::array();
    // Bookmarks come back as item ids only, so each one is resolved again here.
    for (const auto& id :
         store::media_engagement_store{context.db()}.marked(media_mark::bookmark, member.caller.user_id)) {
        const auto video = media.find_item(id);
        const auto category = video ? media.find(video->container_id) : std::nullopt;
        // Skips a bookmark whose video or category is gone, that belongs to another community, or
        // whose category is locked for this member. The bookmark itself is left in the store.
        if (!category || category->community_id != member.community.id ||
            is_locked(context, *category, member.caller.user_id, member.role)) {
            continue;
        }
        auto entry = video_json(*video);
        entry["categoryName"] = category->fields.name;
        videos.push_back(std::move(entry));
    }
    return json_response(200, {{"success", true}, {"videos", videos}});
}

}  // namespace

void add_video_engagement_routes(router& routes, const context_ptr& context)
{
    const auto bind = context_binder(context);
    // All routes share the community's video-library prefix. Comment deletion needs no video id
    // because the comment leads to its video.
    const std::string base = "/api/community/{communityId}/video-library";
    routes.add("GET", base + "/videos/{videoId}/comments", bind(list_comments));
    routes.add("POST", base + "/videos/{videoId}/comments", bind(create_comment));
    routes.add("DELETE", base + "/comments/{commentId}", bind(delete_comment));
    routes.add("POST", base + "/videos/{videoId}/like", bind(toggle_like));
    routes.add("POST", base + "/videos/{videoId}/bookmark", bind(toggle_bookmark));
    routes.add("POST", base + "/videos/{videoId}/progress", bind(update_progress));
    routes.add("GET", base + "/bookmarks", bind(bookmarks));
}

}  // namespace cloverhub::api
