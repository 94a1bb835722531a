#pragma once

#include "api_message.hpp"

#include <string>

namespace cloverhub::api {

/// Reads the { content } of a new comment on a community or status post: trimmed, not empty, at
/// most the comment limit; throws api_error 400 otherwise.
[[nodiscard]] std::string read_comment_content(const api_request& request);

}  // namespace cloverhub::api
