#pragma once

#include <string_view>

namespace cloverhub {

/// MIME type for a served file, chosen by the extension of its URL path.
std::string_view content_type_for(std::string_view path);

/// True for files the page runs as scripts (their digests are recorded at build time).
bool is_script_path(std::string_view path);

}  // namespace cloverhub
