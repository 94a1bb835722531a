/*
 * Sorts uploaded files by the lower-cased essence of their declared content type. For general
 * files, the refused list is checked first; after that, an exact application type or a family
 * prefix admits the file. Audio needs an exact match in its own list.
 */
#include "media/media_types.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace cloverhub::media {

namespace {

// Whole families of types that are taken, except those listed as refused below.
constexpr std::array<std::string_view, 5> allowed_families{"image/", "audio/", "video/", "text/",
                                                           "application/vnd.openxmlformats-officedocument."};

// Types that a browser renders or runs inside the page that opens them.
constexpr std::array<std::string_view, 4> refused{"text/html", "text/javascript", "image/svg+xml", "text/xml"};

// Exact types, compared after essence_of, so parameters and letter case do not matter.
constexpr std::array<std::string_view, 16> allowed_applications{
    "application/pdf",
    "application/zip",
    "application/x-zip-compressed",
    "application/gzip",
    "application/x-7z-compressed",
    "application/x-rar-compressed",
    "application/vnd.rar",
    "application/x-tar",
    "application/json",
    "application/rtf",
    "application/epub+zip",
    "application/msword",
    "application/vnd.ms-excel",
    "application/vnd.ms-powerpoint",
    "application/vnd.oasis.opendocument.text",
    "application/vnd.oasis.opendocument.spreadsheet",
};

// Exact audio types; nothing else in the audio family passes is_allowed_audio_type, so
// "audio/webm" is refused.
constexpr std::array<std::string_view, 10> audio_types{
    "audio/mpeg", "audio/mp3", "audio/mp4",   "audio/x-m4a", "audio/m4a",
    "audio/aac",  "audio/wav", "audio/x-wav", "audio/ogg",   "audio/flac",
};

bool listed(std::string_view type, const auto& list)
{
    return std::ranges::find(list, type) != list.end();
}

}  // namespace

std::string essence_of(std::string_view content_type)
{
    // Drops everything from the first ';' and then the trailing spaces, but not leading ones:
    // "Text/HTML ; charset=utf-8" becomes "text/html".
    auto type = content_type.substr(0, content_type.find(';'));
    while (!type.empty() && type.back() == ' ') type.remove_suffix(1);
    std::string lower{type};
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool is_allowed_file_type(std::string_view content_type)
{
    const auto type = essence_of(content_type);
    // Checked before the families, since "text/html" and "image/svg+xml" start with an allowed
    // family prefix.
    if (listed(type, refused)) return false;
    return listed(type, allowed_applications) ||
           std::ranges::any_of(allowed_families, [&](std::string_view family) { return type.starts_with(family); });
}

bool is_allowed_audio_type(std::string_view content_type)
{
    // "audio/MPEG; x=1" becomes "audio/mpeg" and is accepted.
    return listed(essence_of(content_type), audio_types);
}

}  // namespace cloverhub::media
