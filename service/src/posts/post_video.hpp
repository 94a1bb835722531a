#pragma once

#include "service_context.hpp"
#include "video/video_store.hpp"

#include <string_view>

// Cover videos of community posts, hosted by the service's video host.
namespace cloverhub::api {

/// The kind under which the video host knows posts' videos.
inline constexpr std::string_view post_video_kind = "post";

/// Keeps a post's video state in step with the video host. Only the post's current upload counts:
/// one that was reset or replaced and finishes late changes nothing.
void post_video_changed(service_context& context, const store::video_record& video);

}  // namespace cloverhub::api
