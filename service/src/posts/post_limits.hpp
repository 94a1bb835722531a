#pragma once

#include <cstddef>
#include <cstdint>

/// Bounds of community posts, status posts, their comments and their reactions.
namespace cloverhub::posts::limits {

/// Largest stored rich text of one post, in bytes. Far more than any article needs; it stops a
/// paste of a whole book (or of inline images) from growing every feed read.
inline constexpr std::size_t max_content_bytes = 512 * 1024;

/// Largest body of a post write: the content after JSON escaping plus the other fields, so that
/// content over its own limit still gets that limit's message rather than a bare refusal.
inline constexpr std::size_t post_body_limit = 4 * max_content_bytes;

/// Longest post title, in characters.
inline constexpr std::size_t max_title_characters = 200;

/// Longest post excerpt, in characters.
inline constexpr std::size_t max_excerpt_characters = 1000;

/// Longest cover video address, in bytes.
inline constexpr std::size_t max_address_bytes = 2048;

/// Characters of plain text a feed card previews of an open post.
inline constexpr std::size_t preview_characters = 300;

/// Characters of the excerpt a locked post shows as its teaser; nothing of the body is shown.
inline constexpr std::size_t teaser_characters = 140;

/// Longest comment, on community and status posts alike, in characters.
inline constexpr std::size_t max_comment_characters = 2000;

/// Longest status post, in characters.
inline constexpr std::size_t max_status_characters = 2000;

/// Most images on one status post.
inline constexpr std::size_t max_status_images = 4;

/// Largest image uploaded into a post's rich text, as a cover or onto a status post.
inline constexpr std::size_t max_image_bytes = 10 * 1024 * 1024;

/// Room for the multipart framing around an uploaded image.
inline constexpr std::size_t form_overhead = 64 * 1024;

/// Posts on one page of a community's feed, unless the client asks for another size; the home
/// payload carries the first such page.
inline constexpr int feed_page_size = 20;

/// Largest page of any post or comment list.
inline constexpr int max_page_size = 100;

/// Largest page of the administrators' post list, which the plan editor reads whole.
inline constexpr int max_admin_page_size = 500;

}  // namespace cloverhub::posts::limits
