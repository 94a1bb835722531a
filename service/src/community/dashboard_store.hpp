#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cloverhub::store {

/// One month of a chart: its first instant and the figure.
struct month_figure {
    std::int64_t month_start = 0;
    std::int64_t value = 0;
};

/// A post among the most read of late.
struct top_post {
    std::string slug;
    std::string title;
    std::int64_t view_count = 0;
    std::int64_t like_count = 0;
};

/// Something that happened in the community, for the activity list.
struct activity {
    /// "member_joined", "payment" or "post_published".
    std::string type;
    std::string title;
    std::string detail;
    std::int64_t occurred_at = 0;
};

/// The figures of a community's dashboard, all read from the stored members, subscriptions,
/// payments, sessions, posts and rooms. Money is in cents.
struct dashboard_figures {
    std::int64_t total_members = 0;
    std::int64_t paid_members = 0;
    std::int64_t active_members = 0;
    std::int64_t members_this_month = 0;
    std::int64_t members_last_month = 0;
    std::int64_t monthly_recurring_cents = 0;
    std::int64_t revenue_this_month_cents = 0;
    std::int64_t total_revenue_cents = 0;
    /// Subscriptions still running and those ended since the month began.
    std::int64_t running_subscriptions = 0;
    std::int64_t ended_this_month = 0;
    std::int64_t total_posts = 0;
    std::int64_t total_chat_rooms = 0;
    /// Oldest month first.
    std::vector<month_figure> revenue_by_month;
    std::vector<month_figure> members_by_month;
    std::vector<top_post> top_posts;
    /// Newest first.
    std::vector<activity> recent_activity;
};

/// The first instant (UTC, in ms) of the month `back` months before the one holding the time.
[[nodiscard]] std::int64_t month_start(std::int64_t ms, int back = 0);

/// Reads a community's dashboard figures as of the given time.
[[nodiscard]] dashboard_figures read_dashboard(database& db, std::string_view community_id, std::int64_t now_ms);

}  // namespace cloverhub::store
