/*
 * Reads every figure of a community's dashboard from the database as of the instant `now`. These
 * are counts of members, subscriptions, posts and rooms, sums of money in cents, six monthly
 * buckets for the charts, the most viewed recent posts and the newest events. Each single figure
 * is one aggregate SQL query run through `single`. Every month edge comes from `month_start`, so
 * the charts and the "this month" figures agree on where a UTC month begins.
 */
#include "community/dashboard_store.hpp"

#include <chrono>

namespace cloverhub::store {

namespace {

// Months drawn on the dashboard's charts.
constexpr int chart_months = 6;
// A member counts as active after signing in within this many days.
constexpr std::int64_t active_days = 30;
// Posts ranked and how far back.
constexpr std::int64_t top_post_count = 5;
constexpr std::int64_t top_post_days = 30;
constexpr std::int64_t activity_count = 10;
constexpr std::int64_t day_ms = 86'400'000;

// Runs a query that returns one row and gives back its first column as an integer. `values` bind
// in order from ?2 on, so `{from, to}` becomes ?2 = from and ?3 = to. Only COUNT and COALESCE(SUM)
// queries are passed here, and these return a row even when nothing matches.
std::int64_t single(database& db, const std::string& sql, std::string_view community_id,
                    std::vector<std::int64_t> values = {})
{
    auto statement = db.prepare(sql);
    statement.bind(1, community_id);
    for (std::size_t i = 0; i < values.size(); ++i) statement.bind(static_cast<int>(i) + 2, values[i]);
    statement.step();
    return statement.integer(0);
}

}  // namespace

std::int64_t month_start(std::int64_t ms, int back)
{
    using namespace std::chrono;
    // Floors the instant to its UTC day, then keeps only the year and month. Subtracting months
    // from a year_month carries across years, so January minus 1 is December of the year before. A
    // negative `back` moves forward: back = -1 from any day of March gives the first of April.
    const year_month_day day{floor<days>(sys_time<milliseconds>{milliseconds{ms}})};
    const auto month = year_month{day.year(), day.month()} - months{back};
    return duration_cast<milliseconds>(sys_days{month / 1}.time_since_epoch()).count();
}

dashboard_figures read_dashboard(database& db, std::string_view id, std::int64_t now)
{
    const auto this_month = month_start(now);
    const auto last_month = month_start(now, 1);
    const std::string members = "SELECT COUNT(*) FROM community_members WHERE community_id = ?1 AND blocked_at IS NULL";
    const std::string running = "community_id = ?1 AND status IN ('active', 'trialing')";
    dashboard_figures out;
    out.total_members = single(db, members, id);
    out.members_this_month = single(db, members + " AND joined_at >= ?2", id, {this_month});
    out.members_last_month =
        single(db, members + " AND joined_at >= ?2 AND joined_at < ?3", id, {last_month, this_month});
    // A member is active when any of their sessions was used in the last 30 days, that is after
    // now - 2,592,000,000 ms. Blocked members are left out, as in every count built on `members`.
    out.active_members = single(db, members + " AND user_id IN (SELECT user_id FROM sessions WHERE last_used_at >= ?2)",
                                id, {now - active_days * day_ms});
    out.paid_members = single(db, "SELECT COUNT(DISTINCT user_id) FROM subscriptions WHERE " + running, id);
    out.running_subscriptions = single(db, "SELECT COUNT(*) FROM subscriptions WHERE " + running, id);
    out.ended_this_month = single(
        db, "SELECT COUNT(*) FROM subscriptions WHERE community_id = ?1 AND canceled_at >= ?2", id, {this_month});
    // A yearly plan adds a twelfth of its price to each month.
    out.monthly_recurring_cents = single(
        db,
        "SELECT COALESCE(SUM(CASE billing_interval WHEN 'year' THEN amount_cents / 12 ELSE amount_cents END), 0) "
        "FROM subscriptions WHERE " +
            running,
        id);
    const std::string revenue = "SELECT COALESCE(SUM(amount_cents), 0) FROM payments WHERE community_id = ?1";
    out.total_revenue_cents = single(db, revenue, id);
    out.revenue_this_month_cents = single(db, revenue + " AND paid_at >= ?2", id, {this_month});
    out.total_posts = single(db, "SELECT COUNT(*) FROM posts WHERE community_id = ?1", id);
    out.total_chat_rooms = single(db, "SELECT COUNT(*) FROM chat_rooms WHERE community_id = ?1", id);
    // Walks from five months back to the current month, so the vectors come out oldest first. Each
    // bucket spans [start of month, start of the next). For back = 0 the upper edge is
    // month_start(now, -1), the first of next month.
    for (int back = chart_months - 1; back >= 0; --back) {
        const auto from = month_start(now, back);
        const auto to = month_start(now, back - 1);
        out.revenue_by_month.push_back(
            {from, single(db, revenue + " AND paid_at >= ?2 AND paid_at < ?3", id, {from, to})});
        out.members_by_month.push_back(
            {from, single(db, members + " AND joined_at >= ?2 AND joined_at < ?3", id, {from, to})});
    }

    // Takes posts with status 1 published within the last 30 days, both ends included, ranked by
    // views. Newer posts and then id break ties, so the five chosen are stable. The fourth column
    // counts every reaction on the post.
    auto top = db.prepare(
        "SELECT p.slug, p.title, p.view_count, "
        "(SELECT COUNT(*) FROM content_reactions r WHERE r.subject_kind = 'post' AND r.subject_id = p.id) "
        "FROM posts p WHERE p.community_id = ?1 AND p.status = 1 AND p.published_at BETWEEN ?2 AND ?3 "
        "ORDER BY p.view_count DESC, p.published_at DESC, p.id LIMIT ?4");
    top.bind(1, id).bind(2, now - top_post_days * day_ms).bind(3, now).bind(4, top_post_count);
    while (top.step()) out.top_posts.push_back({top.text(0), top.text(1), top.integer(2), top.integer(3)});

    // Merges three lists into one, ordered by the time column across all of them and cut to ten:
    // joins of unblocked members, payments and posts with status 1. A person's name falls back to
    // first and last name when the display name is null or empty. Only posts are limited to times
    // up to now.
    auto recent = db.prepare(R"(
        SELECT 'member_joined', COALESCE(NULLIF(u.display_name, ''), u.first_name || ' ' || u.last_name), '', m.joined_at
        FROM community_members m JOIN users u ON u.id = m.user_id WHERE m.community_id = ?1 AND m.blocked_at IS NULL
        UNION ALL
        SELECT 'payment', COALESCE(NULLIF(u.display_name, ''), u.first_name || ' ' || u.last_name), y.description, y.paid_at
        FROM payments y JOIN users u ON u.id = y.user_id WHERE y.community_id = ?1
        UNION ALL
        SELECT 'post_published', p.title, '', p.published_at
        FROM posts p WHERE p.community_id = ?1 AND p.status = 1 AND p.published_at <= ?2
        ORDER BY 4 DESC LIMIT ?3)");
    recent.bind(1, id).bind(2, now).bind(3, activity_count);
    while (recent.step()) {
        out.recent_activity.push_back({recent.text(0), recent.text(1), recent.text(2), recent.integer(3)});
    }
    return out;
}

}  // namespace cloverhub::store
