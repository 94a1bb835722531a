#pragma once

#include "api_message.hpp"
#include "service_context.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace cloverhub::api {

/// A stored attachment of any type.
struct stored_file {
    std::string url;
    std::string name;
    std::int64_t size = 0;
    std::string content_type;
};

/// Reads the one "file" part of an upload form, checks that it is an image of at most max_bytes
/// and stores it; returns its public URL. Throws api_error (400 not an image, 413 too large).
[[nodiscard]] std::string store_uploaded_image(service_context& context, const api_request& request,
                                               std::size_t max_bytes, std::string_view too_large);

/// Reads and stores the one "file" part of an upload form, of any type, up to max_bytes.
[[nodiscard]] stored_file store_uploaded_file(service_context& context, const api_request& request,
                                              std::size_t max_bytes, std::string_view too_large);

}  // namespace cloverhub::api
