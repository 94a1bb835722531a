#pragma once

#include <string>
#include <string_view>

namespace cloverhub::testing {

/// The smallest bytes that the service takes for a PNG image.
inline const std::string png_bytes = std::string{"\x89PNG\r\n\x1A\n", 8} + std::string(64, '\x01');

/// The boundary of the forms that upload_form builds.
inline constexpr std::string_view upload_boundary = "----cloverhubBoundary7MA4YWxk";

/// The Content-Type header of the forms that upload_form builds.
inline const std::string upload_form_type = "multipart/form-data; boundary=" + std::string{upload_boundary};

/// A multipart/form-data body with one part, as a browser sends a chosen file; the name and type
/// go into the part's headers byte for byte.
inline std::string upload_form(std::string_view content, std::string_view file_name = "a;b.png",
                               std::string_view declared_type = "image/png", std::string_view part_name = "file")
{
    std::string body = "--" + std::string{upload_boundary} + "\r\n";
    body += "Content-Disposition: form-data; name=\"" + std::string{part_name} + "\"; filename=\"" +
            std::string{file_name} + "\"\r\n";
    body += "Content-Type: " + std::string{declared_type} + "\r\n\r\n";
    body += content;
    body += "\r\n--" + std::string{upload_boundary} + "--\r\n";
    return body;
}

}  // namespace cloverhub::testing
