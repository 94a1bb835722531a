#pragma once

#include "common/route_binding.hpp"

#include <memory>

namespace cloverhub::api {

/// The video host's own addresses: one-time upload addresses and playback.
void add_video_routes(router& routes, const std::shared_ptr<service_context>& context);

}  // namespace cloverhub::api

namespace cloverhub::video {

/// Registers the video host's endpoints and tidies what a stopped service left: half-written
/// files and videos still processing.
void register_routes(router& routes, const std::shared_ptr<service_context>& context);

}  // namespace cloverhub::video
