#pragma once

#include <string_view>

// Checks on text that arrives outside JSON (multipart headers, stored rows), where no parser has
// already refused broken encodings.
namespace cloverhub {

/// Returns true when the bytes are well-formed UTF-8: shortest forms only, no surrogates, nothing past U+10FFFF.
[[nodiscard]] bool is_valid_utf8(std::string_view text);

/// Returns true when the text holds a control character: U+0000 to U+001F, U+007F or U+0080 to U+009F.
///
/// Expects valid UTF-8; tabs and line breaks count as control characters too.
[[nodiscard]] bool has_control_characters(std::string_view text);

}  // namespace cloverhub
