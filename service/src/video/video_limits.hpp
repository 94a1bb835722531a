#pragma once

#include <chrono>
#include <cstddef>

/// Bounds of the service's own video host.
namespace cloverhub::video::limits {

/// How long an upload address stays usable after the upload was opened.
inline constexpr std::chrono::hours upload_token_lifetime{1};

/// Largest video accepted. The HTTP layer holds each request body whole in memory until the
/// request is complete, so this is far below what an outside host takes: it bounds the memory of
/// every upload in flight.
inline constexpr std::size_t max_video_bytes = 100 * 1024 * 1024;

/// How long a finished upload stays "processing" before it is ready to play, as an outside host
/// takes a moment to transcode.
inline constexpr std::chrono::milliseconds processing_delay{1000};

}  // namespace cloverhub::video::limits
