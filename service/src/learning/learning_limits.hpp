#pragma once

#include <cstddef>

/// Bounds of courses, lessons, their sections and resources.
namespace cloverhub::learning::limits {

/// Longest course, lesson or section title, in characters.
inline constexpr std::size_t max_title_characters = 200;

/// Longest course description, in characters: a few paragraphs, not a book.
inline constexpr std::size_t max_description_characters = 5000;

/// Longest instructor name, in characters.
inline constexpr std::size_t max_name_characters = 100;

/// Longest thumbnail address, in bytes.
inline constexpr std::size_t max_address_bytes = 2048;

/// Largest stored rich text of one lesson, in bytes, as for a post.
inline constexpr std::size_t max_content_bytes = 512 * 1024;

/// Largest body of a lesson write: the content after JSON escaping plus the other fields, so that
/// content over its own limit still gets that limit's message.
inline constexpr std::size_t lesson_body_limit = 4 * max_content_bytes;

/// Most lessons and most sections one course holds; the outline is read whole on every visit.
inline constexpr std::size_t max_lessons = 500;
inline constexpr std::size_t max_groups = 100;

/// Body of a reorder: every id of the largest course, with room for the JSON around them.
inline constexpr std::size_t reorder_body_limit = 128 * 1024;

/// Largest course or lesson resource (a PDF, a spreadsheet, an archive).
inline constexpr std::size_t max_resource_bytes = 50 * 1024 * 1024;

/// Room for the multipart framing around an uploaded resource.
inline constexpr std::size_t form_overhead = 64 * 1024;

/// Courses on one page of the administrators' list unless the client asks for another size.
inline constexpr int default_page_size = 10;

/// Largest page of the administrators' list.
inline constexpr int max_page_size = 100;

}  // namespace cloverhub::learning::limits
