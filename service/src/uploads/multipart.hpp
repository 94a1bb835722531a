#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace cloverhub::uploads {

/// The one file of an upload form, pointing into the request body.
struct file_part {
    /// File name as the browser sent it; only informative, never used as a path.
    std::string file_name;
    /// Content type as the browser declared it; the bytes are checked separately.
    std::string content_type;
    /// The file's bytes.
    std::string_view content;
};

/// Reads a multipart/form-data body that must hold exactly one part, named "file".
///
/// The error text is fit for the user. The body must outlive the result.
[[nodiscard]] std::expected<file_part, std::string> single_file(std::string_view content_type, std::string_view body);

}  // namespace cloverhub::uploads
