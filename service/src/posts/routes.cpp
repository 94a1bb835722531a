/*
 * Registers the routes for community posts, their comments and media, and status posts on one
 * router, then hooks post videos' state changes.
 */
#include "posts/routes.hpp"

#include "posts/post_video.hpp"
#include "video/video_host.hpp"

namespace cloverhub::posts {

void register_routes(router& routes, const std::shared_ptr<service_context>& context)
{
    api::add_post_routes(routes, context);
    api::add_post_comment_routes(routes, context);
    api::add_post_media_routes(routes, context);
    api::add_status_post_routes(routes, context);
    // Video state changes of the post video kind are passed to api::post_video_changed; the hook
    // is set up alongside the routes.
    video::on_state_change(api::post_video_kind, api::post_video_changed);
}

}  // namespace cloverhub::posts
