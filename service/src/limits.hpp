#pragma once

#include <chrono>
#include <cstddef>

// Every bound the service enforces, kept in one place so that they are easy to
// find, review and change together.
namespace cloverhub::limits {

/// Largest request body accepted; a larger one is answered with 413.
inline constexpr std::size_t request_body_limit = 1024 * 1024;

/// Largest request line plus header block accepted; a larger one is answered with 431.
inline constexpr std::size_t request_header_limit = 16 * 1024;

/// Longest time a connection may take to deliver one complete request, keep-alive idle time included.
inline constexpr std::chrono::seconds request_read_timeout{30};

/// Longest time writing one response may take before the connection is dropped.
inline constexpr std::chrono::seconds response_write_timeout{30};

/// Longest time shutdown waits for in-flight requests before closing their connections.
inline constexpr std::chrono::seconds shutdown_drain_timeout{5};

/// Pause before accepting again after the acceptor failed, so that e.g. running out of descriptors does not spin.
inline constexpr std::chrono::milliseconds accept_retry_delay{100};

/// Threads that run slow work off the I/O thread, such as password hashing. Each Argon2id hash
/// holds 64 MiB while it runs, so this also bounds that memory; more logins than threads wait
/// their turn in order.
inline constexpr std::size_t worker_threads = 2;

/// How long after a refresh token was exchanged a repeat of the same exchange still gets the
/// same new pair instead of counting as reuse. Two parts of one client may renew at the same
/// moment (a request that got 401 and the hub's own renewal); a copy presented later than this
/// still ends the session.
inline constexpr std::chrono::seconds refresh_reuse_grace{30};

/// How long a browser may cache the answer to a CORS preflight request.
inline constexpr std::chrono::seconds cors_preflight_max_age{600};

}  // namespace cloverhub::limits
