#pragma once

#include <chrono>
#include <cstddef>

// Every bound the hub enforces, in one place.
namespace cloverhub::hub::limits {

/// How long a negotiated connection token waits for its transport.
inline constexpr std::chrono::seconds negotiation_lifetime{30};

/// Longest interval of the keep-alive pings (the --hub-ping-seconds default); the service drops a
/// connection that stays silent for twice this.
inline constexpr std::chrono::seconds ping_interval{15};

/// Largest single frame a client may send.
inline constexpr std::size_t max_frame_bytes = 64 * 1024;

/// Largest amount of unterminated text buffered for one connection.
inline constexpr std::size_t max_pending_inbound_bytes = 256 * 1024;

/// Bytes of frames queued for one client that does not keep up; past this its socket is cut and
/// its queue freed. Counted per connection even where connections share a frame, so the bound
/// holds however the frames were built. Large enough for a burst of the biggest chat messages.
inline constexpr std::size_t max_outbound_queue_bytes = 1024 * 1024;

/// How long a closing connection may take to write its close message; a client that does not
/// read it by then has its socket cut.
inline constexpr std::chrono::seconds close_timeout{5};

/// Connections one user may hold open or negotiated at once (windows, tabs, devices); the next
/// negotiation is refused.
inline constexpr std::size_t max_connections_per_user = 10;

}  // namespace cloverhub::hub::limits
