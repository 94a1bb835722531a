#pragma once

#include <cstddef>
#include <cstdint>

/// Bounds of events and their repeating series.
namespace cloverhub::events::limits {

/// Longest event title, in characters.
inline constexpr std::size_t max_title_characters = 200;

/// Largest stored rich-text description, in bytes.
inline constexpr std::size_t max_description_bytes = 64 * 1024;

/// Largest body of an event write: the description after JSON escaping and the other fields.
inline constexpr std::size_t event_body_limit = 4 * max_description_bytes;

/// Most occurrences one repeating event makes: a year of daily events. Each occurrence is a row
/// that every list and the month view read, so an end date decades away is refused.
inline constexpr std::size_t max_occurrences = 366;

/// Events on one page of the events tab unless the client asks for another size; the home
/// payload carries the first such page.
inline constexpr int feed_page_size = 20;

/// Events on one page of the administrators' list unless the client asks for another size.
inline constexpr int admin_page_size = 20;

/// Largest page of any event list.
inline constexpr int max_page_size = 100;

/// Years the month view answers for.
inline constexpr int first_year = 1970;
inline constexpr int last_year = 9999;

}  // namespace cloverhub::events::limits
