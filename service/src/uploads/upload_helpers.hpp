#pragma once

#include "uploads/pending_upload.hpp"
#include "api_message.hpp"
#include "service_context.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace cloverhub::api {

/// An attachment of any type, checked and staged, with what the sender's browser said about it.
struct pending_file {
    pending_upload upload;
    /// The name as sent, cut to whole characters.
    std::string name;
    std::int64_t size = 0;
    std::string content_type;
};

/// Reads the one "file" part of an upload form, checks that it is an image of at most max_bytes
/// and stages it for the owner. Throws api_error (400 not an image, 413 too large).
[[nodiscard]] pending_upload stage_uploaded_image(service_context& context, const api_request& request,
                                                  std::string_view owner_id, std::size_t max_bytes,
                                                  std::string_view too_large);

/// Reads and stages the one "file" part of an upload form, of any type, up to max_bytes. Throws
/// api_error 400 when the part's file name or type is not UTF-8 text without control characters.
[[nodiscard]] pending_file stage_uploaded_file(service_context& context, const api_request& request,
                                               std::string_view owner_id, std::size_t max_bytes,
                                               std::string_view too_large);

}  // namespace cloverhub::api
