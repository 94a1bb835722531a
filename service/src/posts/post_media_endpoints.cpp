#include "posts/post_access.hpp"
#include "posts/post_limits.hpp"
#include "posts/post_video.hpp"
#include "posts/routes.hpp"
#include "uploads/upload_helpers.hpp"
#include "video/video_host.hpp"

#include <nlohmann/json.hpp>

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;
namespace limits = posts::limits;

// Images inside rich text, covers and course thumbnails: anything an administrator places in
// content. Recorded as the uploader's, so that a cover can be checked against its writer.
api_response upload_image(service_context& context, const route_context& route)
{
    const auto member = require_post_admin(context, route);
    auto upload = stage_uploaded_image(context, route.request, member.caller.user_id, limits::max_image_bytes,
                                       "Image must be less than 10MB");
    auto answer = json_response(200, {{"success", true}, {"message", "Image uploaded."}, {"url", upload.url()}});
    upload.keep();
    return answer;
}

// A new address replaces any upload the post had: its video is gone from the post at once.
api_response upload_url(service_context& context, const route_context& route)
{
    const auto member = require_post_member(context, route);
    const auto post = managed_post(context, route, member);
    store::transaction work{context.db()};
    const auto upload = video::open_upload(context, member.caller.user_id, post_video_kind, post.id);
    store::post_store{context.db()}.set_video(post.id, upload.video_id,
                                              static_cast<std::int64_t>(store::video_state::uploading), std::nullopt);
    work.commit();
    return json_response(200, {{"success", true}, {"uploadUrl", upload.upload_url}});
}

// The video host learns of the upload itself, so the client's word that it finished changes nothing.
api_response upload_complete(service_context& context, const route_context& route)
{
    const auto member = require_post_member(context, route);
    (void)managed_post(context, route, member);
    return json_response(200, {{"success", true}});
}

api_response reset_video(service_context& context, const route_context& route)
{
    const auto member = require_post_member(context, route);
    const auto post = managed_post(context, route, member);
    store::post_store{context.db()}.set_video(post.id, std::nullopt, 0, std::nullopt);
    return json_response(200, {{"success", true}, {"message", "Video removed."}});
}

}  // namespace

void post_video_changed(service_context& context, const store::video_record& video)
{
    store::post_store posts{context.db()};
    const auto post = posts.find(video.subject_id);
    if (!post || post->video_id != video.id) return;
    const bool ready = video.state == store::video_state::ready;
    posts.set_video(post->id, video.id, static_cast<std::int64_t>(video.state),
                    ready ? video.playback_id : std::nullopt);
}

void add_post_media_routes(router& routes, const context_ptr& context)
{
    const auto bind = context_binder(context);
    const std::string base = "/api/community/{communityId}/posts";
    routes.add("POST", base + "/upload-image", bind(upload_image), limits::max_image_bytes + limits::form_overhead);
    routes.add("POST", base + "/{postId}/upload-url", bind(upload_url));
    routes.add("POST", base + "/{postId}/upload-complete", bind(upload_complete));
    routes.add("POST", base + "/{postId}/reset-video", bind(reset_video));
}

}  // namespace cloverhub::api
