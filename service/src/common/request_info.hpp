#pragma once

#include "account/session_store.hpp"
#include "api_message.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace cloverhub::api {

/// Returns the percent-decoded value of a query parameter ("+" reads as a space), or nothing when absent.
[[nodiscard]] std::optional<std::string> query_parameter(const api_request& request, std::string_view name);

/// Reads a whole-number query parameter of at least 1, capped at max; fallback when it is absent or
/// empty. Throws api_error 400 naming the field when it is anything else.
[[nodiscard]] int positive_query_parameter(const api_request& request, std::string_view name, int fallback, int max);

/// Percent-decodes a path segment; nothing when it holds a broken escape or a NUL.
[[nodiscard]] std::optional<std::string> decode_segment(std::string_view segment);

/// Describes the device from the User-Agent header and the peer address, for the sessions list.
[[nodiscard]] store::session_origin describe_origin(const api_request& request);

/// Returns true if the peer address is a loopback address.
[[nodiscard]] bool from_loopback(const api_request& request);

}  // namespace cloverhub::api
