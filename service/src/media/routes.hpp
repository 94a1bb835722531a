#pragma once

#include "common/route_binding.hpp"

#include <memory>

namespace cloverhub::api {

/// The administrators' list, creation, change and deletion of every kind of container.
void add_media_container_routes(router& routes, const std::shared_ptr<service_context>& context);

/// Files of folders: uploads, the members' folder views and downloads.
void add_file_routes(router& routes, const std::shared_ptr<service_context>& context);

/// Photos of albums and the members' album view.
void add_album_routes(router& routes, const std::shared_ptr<service_context>& context);

/// Videos of the video library on the video host, and the members' category and video views.
void add_video_library_routes(router& routes, const std::shared_ptr<service_context>& context);

/// Comments, likes, bookmarks and watch progress of library videos.
void add_video_engagement_routes(router& routes, const std::shared_ptr<service_context>& context);

/// Podcast episodes, their audio and covers, and the members' podcast views.
void add_podcast_routes(router& routes, const std::shared_ptr<service_context>& context);

/// Media keys, the private podcast feeds and the audio they point at.
void add_podcast_feed_routes(router& routes, const std::shared_ptr<service_context>& context);

}  // namespace cloverhub::api

namespace cloverhub::media {

/// Registers every endpoint of file folders, photo albums and the video and podcast libraries.
void register_routes(router& routes, const std::shared_ptr<service_context>& context);

}  // namespace cloverhub::media
