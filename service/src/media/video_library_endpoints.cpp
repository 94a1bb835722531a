/*
 * Serves the video records of the video library: administrators list, create, edit and delete
 * videos inside categories and manage their uploads, while members browse a category and open a
 * single video. Administrator handlers resolve the caller with require_media_admin and the video
 * through managed_video. Member handlers use require_media_member and require_unlocked. Upload
 * state moves in two steps: upload_url opens an upload with the video host and marks the item
 * uploading, and library_video_changed later copies the host's state and playback id onto the
 * item. Member listings leave out videos that is_playable rejects.
 */
#include "common/api_error.hpp"
#include "common/json_input.hpp"
#include "media/library_video.hpp"
#include "media/media_access.hpp"
#include "media/media_engagement_store.hpp"
#include "media/media_input.hpp"
#include "media/media_limits.hpp"
#include "media/media_views.hpp"
#include "media/routes.hpp"
#include "posts/post_views.hpp"
#include "video/video_host.hpp"

#include <algorithm>
#include <array>

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;
namespace limits = media::limits;
using store::media_kind;

// The viewer's role by name, as the video page compares it.
constexpr std::array<std::string_view, 4> role_names{"Member", "PaidMember", "Admin", "Owner"};

bool switch_on(const store::media_container& category, const char* name)
{
    const auto& settings = category.fields.settings;
    // A feature counts as off only when its setting is stored as false, so a category with no
    // settings reports every feature on.
    return !settings.contains(name) || settings[name] != false;
}

store::media_item managed_video(service_context& context, const route_context& route, const media_member& admin)
{
    // path_item resolves the video for the admin and its category is dropped here, so a caller
    // that also has a {categoryId} segment compares it itself.
    return std::move(*path_item(context, route, admin, media_kind::video, "videoId").item);
}

api_response list_videos(service_context& context, const route_context& route)
{
    const auto admin = require_media_admin(context, route);
    const auto category = path_container(context, route, admin, media_kind::video, "categoryId");
    auto videos = nlohmann::json::array();
    // Unlike category_view, this lists every video, playable or not.
    for (const auto& video : store::media_store{context.db()}.items(category.id)) videos.push_back(video_json(video));
    return json_response(200, {{"success", true}, {"videos", videos}});
}

api_response create_video(service_context& context, const route_context& route)
{
    const auto admin = require_media_admin(context, route);
    const auto category = path_container(context, route, admin, media_kind::video, "categoryId");
    store::media_item video;
    video.container_id = category.id;
    video.uploaded_by = admin.caller.user_id;
    // title_rule::required makes a title mandatory for a new video, where update_video passes
    // title_rule::kept.
    read_title_and_description(json_input{route.request}, video, title_rule::required);
    const auto stored = store::media_store{context.db()}.add_item(std::move(video), context.now_ms());
    return json_response(200, {{"success", true}, {"message", "Video created."}, {"video", video_json(stored)}});
}

api_response update_video(service_context& context, const route_context& route)
{
    const auto admin = require_media_admin(context, route);
    const auto category = path_container(context, route, admin, media_kind::video, "categoryId");
    auto video = managed_video(context, route, admin);
    // A video reached through another category's path answers 404, so the {categoryId} in the path
    // must be the video's own.
    if (video.container_id != category.id) {
        throw api_error{404, "Video not found"};
    }
    read_title_and_description(json_input{route.request}, video, title_rule::kept);
    store::media_store{context.db()}.update_item(video);
    return json_response(200, {{"success", true}, {"message", "Video saved."}});
}

api_response delete_video(service_context& context, const route_context& route)
{
    const auto admin = require_media_admin(context, route);
    store::media_store{context.db()}.remove_item(managed_video(context, route, admin).id);
    return json_response(200, {{"success", true}, {"message", "Video deleted."}});
}

// A new address replaces any upload the video had: what played before is gone at once.
api_response upload_url(service_context& context, const route_context& route)
{
    const auto admin = require_media_admin(context, route);
    auto video = managed_video(context, route, admin);
    // Opening the upload and saving the item run in one transaction, committed only after the item
    // holds the new host video id.
    store::transaction work{context.db()};
    const auto upload = video::open_upload(context, admin.caller.user_id, library_video_kind, video.id);
    video.video_id = upload.video_id;
    video.media_status = static_cast<std::int64_t>(store::video_state::uploading);
    // The old playback id is dropped along with the switch to the uploading status, so the item no
    // longer points at what played before.
    video.playback_id.reset();
    store::media_store{context.db()}.update_item(video);
    work.commit();
    return json_response(200, {{"success", true}, {"uploadUrl", upload.upload_url}});
}

// The video host learns of the upload itself, so the client's word that it finished changes nothing.
api_response upload_complete(service_context& context, const route_context& route)
{
    // The video is still resolved, so an unknown id or a caller who is not an admin gets the usual
    // error, but nothing is changed.
    const auto admin = require_media_admin(context, route);
    (void)managed_video(context, route, admin);
    return json_response(200, {{"success", true}});
}

api_response reset_video(service_context& context, const route_context& route)
{
    const auto admin = require_media_admin(context, route);
    auto video = managed_video(context, route, admin);
    video.video_id.reset();
    // Clears every field of the upload and sets the status back to 0, keeping the title and
    // description.
    video.media_status = 0;
    video.playback_id.reset();
    video.duration_ms.reset();
    store::media_store{context.db()}.update_item(video);
    return json_response(200, {{"success", true}, {"message", "Video removed."}});
}

std::int64_t progress_percent(service_context& context, const store::media_item& video, std::string_view user_id)
{
    const auto progress = store::media_engagement_store{context.db()}.progress(video.id, user_id);
    // No stored progress, or a duration of 0 or less, gives 0 instead of a division by zero.
    if (!progress || progress->duration_ms <= 0) return 0;
    // Integer percent: 45000 ms of 60000 gives 75. Progress past the end, such as 90000 of 60000,
    // gives 150 and is clamped to 100.
    return std::clamp<std::int64_t>(progress->progress_ms * 100 / progress->duration_ms, 0, 100);
}

api_response category_view(service_context& context, const route_context& route)
{
    const auto member = require_media_member(context, route);
    const auto category = path_container(context, route, member, media_kind::video, "categoryId");
    // Checked once the category is found, so a locked category refuses the whole listing.
    require_unlocked(context, category, member);
    auto videos = nlohmann::json::array();
    for (const auto& video : store::media_store{context.db()}.items(category.id)) {
        // Members see only what plays; the editor lists the rest.
        if (!is_playable(context, media_kind::video, video)) continue;
        auto entry = video_json(video);
        entry["progressPercent"] = progress_percent(context, video, member.caller.user_id);
        videos.push_back(std::move(entry));
    }
    auto out = container_json(context, category, false);
    out["videos"] = std::move(videos);
    return json_response(200, {{"success", true}, {"category", out}});
}

nlohmann::json related_videos(service_context& context, const store::media_container& category,
                              const store::media_item& current, const media_member& member)
{
    auto related = nlohmann::json::array();
    for (const auto& video : store::media_store{context.db()}.items(category.id)) {
        if (video.id == current.id || !is_playable(context, media_kind::video, video)) continue;
        // Placed after the skips, so only added videos count, and the list stops at
        // limits::related_videos entries.
        if (related.size() == limits::related_videos) break;
        // Each entry costs its own progress lookup for the member.
        related.push_back({{"id", video.id},
                           {"title", video.title},
                           {"thumbnailUrl", text_or_null(video.image_url)},
                           {"videoDuration", seconds_or_null(video.duration_ms)},
                           {"progressPercent", progress_percent(context, video, member.caller.user_id)},
                           {"categoryName", category.fields.name},
                           {"viewCount", video.view_count}});
    }
    return related;
}

api_response video_view(service_context& context, const route_context& route)
{
    const auto member = require_media_member(context, route);
    const auto target = path_item(context, route, member, media_kind::video, "videoId");
    require_unlocked(context, target.container, member);
    const auto& category = target.container;
    // The view is counted before the item is read back, so the returned viewCount already includes
    // this visit.
    store::media_store{context.db()}.add_view(target.item->id);
    const auto video = *store::media_store{context.db()}.find_item(target.item->id);
    store::media_engagement_store engagement{context.db()};
    auto comments = nlohmann::json::array();
    // nullopt as the limit returns every comment from the first one, unlike the paged comment
    // list.
    for (const auto& comment : engagement.comments(video.id, 0, std::nullopt)) {
        comments.push_back(media_comment_json(context, comment));
    }
    auto out = video_json(video);
    // isMember is always true here because require_media_member has passed. userRole indexes
    // role_names by the role's numeric value, so that array must follow the order of the role
    // enum.
    out.update({
        {"categoryName", category.fields.name},
        {"likeCount", engagement.count(store::media_mark::like, video.id)},
        {"commentCount", engagement.comment_count(video.id)},
        {"isLikedByCurrentUser", engagement.has(store::media_mark::like, video.id, member.caller.user_id)},
        {"isBookmarkedByCurrentUser", engagement.has(store::media_mark::bookmark, video.id, member.caller.user_id)},
        {"likesEnabled", switch_on(category, "likesEnabled")},
        {"viewCountEnabled", switch_on(category, "viewCountEnabled")},
        {"bookmarksEnabled", switch_on(category, "bookmarksEnabled")},
        {"shareEnabled", switch_on(category, "shareEnabled")},
        {"commentsEnabled", switch_on(category, "commentsEnabled")},
        {"isMember", true},
        {"userRole", role_names[static_cast<std::size_t>(member.role)]},
        {"comments", std::move(comments)},
        {"relatedVideos", related_videos(context, category, video, member)},
    });
    return json_response(200, {{"success", true}, {"video", out}});
}

}  // namespace

void library_video_changed(service_context& context, const store::video_record& video)
{
    store::media_store media{context.db()};
    auto item = media.find_item(video.subject_id);
    // Ignores events for items that are gone or whose video_id names another upload, so an event
    // from an upload that upload_url replaced cannot overwrite the new one.
    if (!item || item->video_id != video.id) return;
    item->media_status = static_cast<std::int64_t>(video.state);
    // The playback id is kept only in the ready state, and every other state clears it.
    item->playback_id = video.state == store::video_state::ready ? video.playback_id : std::nullopt;
    media.update_item(*item);
}

void add_video_library_routes(router& routes, const context_ptr& context)
{
    const auto bind = context_binder(context);
    // Administrator listing, creation and editing and both member views carry {categoryId}.
    // Deletion, upload handling, reset and the single-video view reach the video by its id alone.
    const std::string base = "/api/community/{communityId}/video-library";
    routes.add("GET", base + "/{categoryId}/videos", bind(list_videos));
    routes.add("POST", base + "/{categoryId}/videos", bind(create_video));
    routes.add("PUT", base + "/{categoryId}/videos/{videoId}", bind(update_video));
    routes.add("DELETE", base + "/videos/{videoId}", bind(delete_video));
    routes.add("POST", base + "/videos/{videoId}/upload-url", bind(upload_url));
    routes.add("POST", base + "/videos/{videoId}/upload-complete", bind(upload_complete));
    routes.add("POST", base + "/videos/{videoId}/reset-video", bind(reset_video));
    routes.add("GET", base + "/{categoryId}/view", bind(category_view));
    routes.add("GET", base + "/videos/{videoId}/view", bind(video_view));
}

}  // namespace cloverhub::api
