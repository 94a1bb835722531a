#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Pieces of the RSS 2.0 documents that podcast players read.
namespace cloverhub::media {

/// Escapes text for XML content and attribute values, and drops the characters that XML 1.0
/// cannot hold at all (control characters other than tab and line breaks), so no stored text can
/// end an element or break the document.
[[nodiscard]] std::string xml_escape(std::string_view text);

/// Formats milliseconds since 1970 as an RFC 822 date in GMT, as RSS dates are written.
[[nodiscard]] std::string rfc822_date(std::int64_t ms);

/// Returns "<name>escaped text</name>".
[[nodiscard]] std::string xml_element(std::string_view name, std::string_view text);

}  // namespace cloverhub::media
