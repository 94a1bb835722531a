#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cloverhub::api {

/// The readable text of a stored rich-text fragment, for previews: tags dropped (script and style
/// with their content), the common character references decoded, blocks and line breaks turned
/// into single blanks. Cut to max_characters whole characters, with "..." when cut.
///
/// The result is plain text for clients to show as text; nothing in it is markup any more.
[[nodiscard]] std::string rich_text_preview(std::string_view html, std::size_t max_characters);

}  // namespace cloverhub::api
