#pragma once

#include "service_context.hpp"
#include "video/video_store.hpp"

#include <string_view>

// Lesson videos, hosted by the service's video host.
namespace cloverhub::api {

/// The kind under which the video host knows lessons' videos.
inline constexpr std::string_view lesson_video_kind = "lesson";

/// Keeps a lesson's video state in step with the video host. Only the lesson's current upload
/// counts: one that was reset or replaced and finishes late changes nothing.
void lesson_video_changed(service_context& context, const store::video_record& video);

}  // namespace cloverhub::api
