#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace cloverhub {

/// Formats the one log line written per request: method, path without query string, status and elapsed milliseconds.
///
/// Headers, bodies and query strings are left out on purpose, because they
/// carry tokens and passwords.
[[nodiscard]] std::string access_log_line(std::string_view method, std::string_view target, unsigned status,
                                          std::chrono::nanoseconds elapsed);

}  // namespace cloverhub
