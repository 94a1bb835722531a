/*
 * Seeds events for two demo communities from a fixed table, placing each one relative to the start
 * of the current UTC day. For each row it looks up the community by slug, the host by e-mail and,
 * for a community it finds, that community's first paid plan. A row is skipped without error when
 * its community or host is missing, or when it is paid and no paid plan exists. Otherwise its
 * first start and series length go through events::occurrences, and event_store::create_series
 * writes the resulting starts as one series.
 */
#include "events/demo_events.hpp"

#include "account/user_store.hpp"
#include "community/community_store.hpp"
#include "demo_plans.hpp"
#include "events/event_limits.hpp"
#include "events/event_store.hpp"
#include "events/recurrence.hpp"
#include "service_context.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace cloverhub {

namespace {

// 3,600,000 ms in an hour and 86,400,000 ms in a day, in the same epoch-millisecond scale as
// context.now_ms().
constexpr std::int64_t hour_ms = 60 * 60 * 1000;
constexpr std::int64_t day_ms = 24 * hour_ms;

struct demo_event {
    std::string_view community_slug;
    std::string_view host_email;
    std::string_view title;
    std::string_view description;
    /// Days from today (negative: past) and the hour of the day, UTC.
    int days_ahead;
    int hour;
    bool paid;
    events::recurrence repeats;
    /// Days the series runs for after its first occurrence.
    int series_days;
};

// One row per seeded series or single event. A row with recurrence none and series_days 0 gives an
// end equal to its start.
constexpr std::array demo_events{
    demo_event{"analytical-engines", "ada@example.com", "Study group: loops and tables",
               "<p>Bring a problem you are stuck on; we work through it together in the study-group room.</p>", 1, 18,
               false, events::recurrence::weekly, 56},
    demo_event{"analytical-engines", "ada@example.com", "Monthly live session",
               "<p>An hour of questions and a walk through the month's <strong>hardest</strong> exercise.</p>", 6, 17,
               true, events::recurrence::monthly, 150},
    demo_event{"analytical-engines", "ada@example.com", "Office hours with Ada",
               "<p>Drop in with anything about the courses.</p>", 3, 15, false, events::recurrence::none, 0},
    demo_event{"analytical-engines", "ada@example.com", "Kick-off meetup",
               "<p>Where it all started: introductions and plans for the season.</p>", -10, 18, false,
               events::recurrence::none, 0},
    demo_event{"harbour-runners", "grace@example.com", "Saturday long run",
               "<p>Meet at the harbour steps. Three pace groups, nobody runs alone.</p>", 2, 7, false,
               events::recurrence::weekly, 84},
    demo_event{"harbour-runners", "grace@example.com", "Crew track intervals",
               "<p>Eight times 400 metres with the Crew's paces for every group.</p>", 4, 18, true,
               events::recurrence::weekly, 56},
    demo_event{"harbour-runners", "grace@example.com", "Harbour 10K race day",
               "<p>Our club race: bib pick-up from 8:00, start at 9:30.</p>", 20, 9, false, events::recurrence::none,
               0},
    demo_event{"harbour-runners", "grace@example.com", "Spring 5K", "<p>Results and photos are in the posts.</p>", -14,
               9, false, events::recurrence::none, 0},
};

}  // namespace

void seed_demo_events(service_context& context)
{
    const auto now = context.now_ms();
    // Rounds down to a whole multiple of day_ms, which is midnight UTC for a non-negative now. For
    // example, now = 90,000,000 gives today = 86,400,000.
    const auto today = now - now % day_ms;
    store::user_store users{context.db()};
    store::event_store events{context.db()};
    for (const auto& demo : demo_events) {
        const auto community = store::community_store{context.db()}.find(demo.community_slug);
        const auto host = users.find_by_email(demo.host_email);
        // The plan is looked up for every row whose community exists, but it is only used when the
        // row is paid.
        const auto plan = community ? first_paid_plan(context, community->id) : std::nullopt;
        // Silent skips let seeding go on when part of the demo world is absent, instead of failing
        // the whole pass.
        if (!community || !host || (demo.paid && !plan)) continue;
        store::event_fields fields;
        fields.title = std::string{demo.title};
        fields.description = std::string{demo.description};
        // For days_ahead 1 and hour 18 this is today + 86,400,000 + 64,800,000, which is 18:00 UTC
        // tomorrow. The int operands are promoted to 64 bits by the int64 constants.
        fields.event_date = today + demo.days_ahead * day_ms + demo.hour * hour_ms;
        fields.access.is_free = !demo.paid;
        if (demo.paid) fields.access.plan_ids = {*plan};
        // The enum is stored under its integer value, the same form read_new_event accepts in
        // recurrenceType.
        fields.recurrence_type = static_cast<std::int64_t>(demo.repeats);
        // The series ends series_days after its first start and is capped at max_occurrences
        // starts.
        const auto starts =
            events::occurrences(fields.event_date, demo.repeats, fields.event_date + demo.series_days * day_ms,
                                events::limits::max_occurrences);
        // When occurrences reports an error, the row is dropped rather than thrown.
        if (starts) events.create_series(community->id, host->id, fields, *starts, now);
    }
}

}  // namespace cloverhub
