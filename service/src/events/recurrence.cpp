/*
 * Turns a first start, a repeat kind and an end instant into the list of start instants. Each step
 * splits the start into a calendar day and a time of day, moves the day with chrono calendar
 * arithmetic, then adds the time of day back. Steps continue until one passes the end or the list
 * would exceed max.
 */
#include "events/recurrence.hpp"

#include <chrono>

namespace cloverhub::events {

namespace {

using namespace std::chrono;

// The day the step lands on, moved back to the month's last day where the month is shorter.
sys_days clamped(year_month_day date)
{
    // For example, January 31 plus one month is February 31, which is not ok, so it becomes the
    // last day of February.
    if (date.ok()) return sys_days{date};
    return sys_days{date.year() / date.month() / last};
}

std::int64_t step(std::int64_t start_ms, recurrence kind, int count)
{
    const sys_time<milliseconds> start{milliseconds{start_ms}};
    const auto day = floor<days>(start);
    const auto time_of_day = start - day;
    const year_month_day date{day};
    sys_days next = day;
    switch (kind) {
        case recurrence::none: break;
        case recurrence::daily: next = day + days{count}; break;
        case recurrence::weekly: next = day + weeks{count}; break;
        case recurrence::monthly: next = clamped(date + months{count}); break;
        case recurrence::yearly: next = clamped(date + years{count}); break;
    }
    return (next + time_of_day).time_since_epoch().count();
}

}  // namespace

std::expected<std::vector<std::int64_t>, std::string> occurrences(std::int64_t start_ms, recurrence kind,
                                                                  std::int64_t end_ms, std::size_t max)
{
    std::vector<std::int64_t> starts{start_ms};
    if (kind == recurrence::none) return starts;
    for (int count = 1;; ++count) {
        const auto next = step(start_ms, kind, count);
        // The end is inclusive: a step landing exactly on end_ms is kept.
        if (next > end_ms) break;
        // Checked before pushing, so max includes the first start; exactly max starts succeed, and
        // one more step within the end fails.
        if (starts.size() == max) {
            return std::unexpected("A repeating event may have at most " + std::to_string(max) +
                                   " occurrences. Choose an earlier end date.");
        }
        starts.push_back(next);
    }
    return starts;
}

std::int64_t month_start_ms(int year, int month)
{
    const sys_days first{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} / 1};
    return duration_cast<milliseconds>(first.time_since_epoch()).count();
}

}  // namespace cloverhub::events
