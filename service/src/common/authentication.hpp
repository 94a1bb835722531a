#pragma once

#include "api_message.hpp"
#include "service_context.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cloverhub::api {

/// Who is calling: the signed-in user and the session the access token belongs to.
struct identity {
    std::string user_id;
    std::string session_id;
    /// When the access token that proved it expires, in milliseconds since 1970, UTC.
    std::int64_t expires_at_ms = 0;
};

/// Returns who an access token belongs to, or nothing when it is forged, expired or its session has ended.
///
/// The real-time hub uses this for the token of its `access_token` query parameter.
[[nodiscard]] std::optional<identity> identify(service_context& context, std::string_view token);

/// Returns the caller from the bearer token; throws api_error 401 when it is missing, unknown, expired or its session has ended.
[[nodiscard]] identity require_identity(service_context& context, const api_request& request);

/// Returns the caller when a valid bearer token is present, else nothing; never refuses.
[[nodiscard]] std::optional<identity> optional_identity(service_context& context, const api_request& request);

}  // namespace cloverhub::api
