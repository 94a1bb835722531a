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

/// Frames queued for a client that does not read; past this the connection is dropped.
inline constexpr std::size_t max_outbound_queue = 2048;

}  // namespace cloverhub::hub::limits
