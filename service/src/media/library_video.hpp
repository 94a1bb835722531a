#pragma once

#include "service_context.hpp"
#include "video/video_store.hpp"

#include <string_view>

namespace cloverhub::api {

/// The video host's subject kind of library videos.
inline constexpr std::string_view library_video_kind = "library-video";

/// Follows a library video's state at the video host onto its item.
void library_video_changed(service_context& context, const store::video_record& video);

}  // namespace cloverhub::api
