/*
 * Maps a served file's URL path to a MIME type by its last extension, matched against a fixed
 * table with ASCII letters folded to lower case; anything unmatched becomes
 * application/octet-stream. is_script_path reuses that lookup, so exactly the extensions mapped to
 * text/javascript count as scripts.
 */
#include "core/content_type.hpp"

#include <array>
#include <utility>

namespace cloverhub {

namespace {

// Only the last path segment is searched, so a dot in a folder name is ignored: "dir.v2/readme"
// has no extension, and "a/b.tar.gz" gives "gz".
std::string_view extension_of(std::string_view path) {
    const auto slash = path.rfind('/');
    const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kTypes{{
    {"html", "text/html"},
    {"htm", "text/html"},
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"css", "text/css"},
    {"json", "application/json"},
    {"webmanifest", "application/manifest+json"},
    {"map", "application/json"},
    {"txt", "text/plain"},
    {"xml", "application/xml"},
    {"ico", "image/vnd.microsoft.icon"},
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},
    {"svg", "image/svg+xml"},
    {"webp", "image/webp"},
    {"woff", "font/woff"},
    {"woff2", "font/woff2"},
    {"ttf", "font/ttf"},
    {"wasm", "application/wasm"},
    {"pdf", "application/pdf"},
}};

}  // namespace

std::string_view content_type_for(std::string_view path) {
    const auto ext = extension_of(path);
    for (const auto& [known, type] : kTypes) {
        if (known.size() != ext.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < ext.size() && same; ++i) {
            // Only the path's letters are folded, so the table's keys must stay lower case to
            // match; "LOGO.PNG" gives image/png.
            const char c = ext[i] >= 'A' && ext[i] <= 'Z' ? static_cast<char>(ext[i] - 'A' + 'a') : ext[i];
            same = c == known[i];
        }
        if (same) return type;
    }
    return "application/octet-stream";
}

bool is_script_path(std::string_view path) {
    const auto type = content_type_for(path);
    return type == "text/javascript";
}

}  // namespace cloverhub
