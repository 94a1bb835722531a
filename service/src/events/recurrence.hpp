#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

// The start instants of a repeating event.
namespace cloverhub::events {

/// How an event repeats; the numbers are what clients send and read as `recurrenceType`.
enum class recurrence : std::int64_t { none = 0, daily = 1, weekly = 2, monthly = 3, yearly = 4 };

/// The start of every occurrence from start_ms up to and including end_ms, at the same time of
/// day (UTC). Monthly and yearly steps count from the first start, so a series that begins on
/// the 31st falls on the last day of shorter months and returns to the 31st after them. Fails
/// with a message when there would be more than max occurrences.
[[nodiscard]] std::expected<std::vector<std::int64_t>, std::string> occurrences(std::int64_t start_ms, recurrence kind,
                                                                                std::int64_t end_ms, std::size_t max);

/// Milliseconds since 1970 of the first instant of the month (UTC), month 1 to 12.
[[nodiscard]] std::int64_t month_start_ms(int year, int month);

}  // namespace cloverhub::events
