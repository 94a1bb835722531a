/*
 * Registers every media endpoint group on the router, and subscribes the video library's handler
 * to state changes of library videos on the video host.
 */
#include "media/routes.hpp"

#include "media/library_video.hpp"
#include "video/video_host.hpp"

namespace cloverhub::media {

void register_routes(router& routes, const std::shared_ptr<service_context>& context)
{
    api::add_media_container_routes(routes, context);
    api::add_file_routes(routes, context);
    api::add_album_routes(routes, context);
    api::add_video_library_routes(routes, context);
    api::add_video_engagement_routes(routes, context);
    api::add_podcast_routes(routes, context);
    api::add_podcast_feed_routes(routes, context);
    // Connects video host state changes for the library video kind to library_video_changed.
    video::on_state_change(api::library_video_kind, api::library_video_changed);
}

}  // namespace cloverhub::media
