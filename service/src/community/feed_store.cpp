/*
 * Builds a user's feed in SQL and reads either one page of it or its size. Both methods put the
 * same CTE text in front of their final SELECT, so the count covers exactly the entries that
 * paging walks through. The kinds 0 and 1 produced by the query match feed_entry_kind's values.
 */
#include "community/feed_store.hpp"

namespace cloverhub::store {

namespace {

// ?1 is the user, ?2 the current time. A blocked member's row stays but gives no feed.
constexpr std::string_view feed_entries_sql = R"(
    WITH mine AS (
        SELECT community_id FROM community_members WHERE user_id = ?1 AND blocked_at IS NULL
    ),
    neighbours AS (
        SELECT ?1 AS user_id
        UNION
        SELECT m.user_id FROM community_members m
        WHERE m.community_id IN mine AND m.blocked_at IS NULL
          AND m.user_id NOT IN (SELECT blocked_id FROM blocks WHERE blocker_id = ?1)
          AND m.user_id NOT IN (SELECT blocker_id FROM blocks WHERE blocked_id = ?1)
    ),
    feed AS (
        SELECT 0 AS kind, p.id AS id, p.published_at AS sort_at FROM posts p
        WHERE p.community_id IN mine AND p.status = 1 AND p.published_at <= ?2
        UNION ALL
        SELECT 1, s.id, s.created_at FROM status_posts s WHERE s.author_id IN neighbours
    ))";

}  // namespace

std::vector<feed_entry> feed_store::entries(std::string_view user_id, std::int64_t now_ms, std::int64_t offset,
                                            std::int64_t limit)
{
    // Ordering by sort_at, then kind, then id makes the order total, so OFFSET paging neither
    // repeats nor skips entries that share a time. Only community posts are held back by ?2;
    // status posts of any time are included.
    auto statement =
        db_.prepare(std::string{feed_entries_sql} +
                    " SELECT kind, id, sort_at FROM feed ORDER BY sort_at DESC, kind, id LIMIT ?3 OFFSET ?4");
    // ?3 is the limit and ?4 the offset, the reverse of the parameters' order.
    statement.bind(1, user_id).bind(2, now_ms).bind(3, limit).bind(4, offset);
    std::vector<feed_entry> out;
    while (statement.step()) {
        out.push_back({static_cast<feed_entry_kind>(statement.integer(0)), statement.text(1), statement.integer(2)});
    }
    return out;
}

std::int64_t feed_store::count(std::string_view user_id, std::int64_t now_ms)
{
    auto statement = db_.prepare(std::string{feed_entries_sql} + " SELECT COUNT(*) FROM feed");
    statement.bind(1, user_id).bind(2, now_ms);
    statement.step();
    return statement.integer(0);
}

}  // namespace cloverhub::store
