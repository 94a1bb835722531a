#pragma once

#include "uploads/upload_helpers.hpp"

#include <string>
#include <string_view>

namespace cloverhub::api {

/// Returns the uploads store's name of a staged upload, the last segment of its address.
[[nodiscard]] std::string stored_name_of(const pending_upload& upload);

/// Stages the one "file" part of an upload form as an image of at most max_bytes, keeping the
/// name it was sent with. Throws api_error 400 when it is not an image, 413 when too large.
[[nodiscard]] pending_file stage_named_image(service_context& context, const api_request& request,
                                             std::string_view owner_id, std::size_t max_bytes,
                                             std::string_view too_large);

}  // namespace cloverhub::api
