/*
 * Keeps the links between users and their per-community choices, each operation a single SQL
 * statement on the shared database. Follows and blocks are rows of actor, target and created_at,
 * reports are new rows with a fresh id, and e-mail preferences are one row per community and user.
 * Follow and block writes use INSERT OR IGNORE and plain deletes, so repeating a link or undoing a
 * missing one raises no error. Reads turn row existence into booleans, go through the count helper
 * for totals and fall back to defaults when no row is stored.
 */
#include "account/social_store.hpp"

#include "security/random.hpp"

namespace cloverhub::store {

std::int64_t social_store::count(const std::string& sql, std::string_view user_id)
{
    auto row = db_.prepare(sql);
    row.bind(1, user_id);
    // COUNT(*) always yields one row, so for these queries 0 means no matches; the fallback covers
    // a query that yields no row.
    return row.step() ? row.integer(0) : 0;
}

void social_store::follow(std::string_view follower_id, std::string_view followed_id, std::int64_t now_ms)
{
    // INSERT OR IGNORE skips a row that would break a table constraint instead of failing, which
    // lets a repeated follow pass silently.
    auto insert = db_.prepare("INSERT OR IGNORE INTO follows (follower_id, followed_id, created_at) VALUES (?, ?, ?)");
    insert.bind(1, follower_id).bind(2, followed_id).bind(3, now_ms).run();
}

void social_store::unfollow(std::string_view follower_id, std::string_view followed_id)
{
    // Deletes nothing and raises no error when no such follow exists.
    auto remove = db_.prepare("DELETE FROM follows WHERE follower_id = ? AND followed_id = ?");
    remove.bind(1, follower_id).bind(2, followed_id).run();
}

bool social_store::is_following(std::string_view follower_id, std::string_view followed_id)
{
    auto row = db_.prepare("SELECT 1 FROM follows WHERE follower_id = ? AND followed_id = ?");
    row.bind(1, follower_id).bind(2, followed_id);
    // step() returning true means at least one row matched.
    return row.step();
}

std::int64_t social_store::follower_count(std::string_view user_id)
{
    return count("SELECT COUNT(*) FROM follows WHERE followed_id = ?", user_id);
}

std::int64_t social_store::following_count(std::string_view user_id)
{
    return count("SELECT COUNT(*) FROM follows WHERE follower_id = ?", user_id);
}

void social_store::block(std::string_view blocker_id, std::string_view blocked_id, std::int64_t now_ms)
{
    auto insert = db_.prepare("INSERT OR IGNORE INTO blocks (blocker_id, blocked_id, created_at) VALUES (?, ?, ?)");
    insert.bind(1, blocker_id).bind(2, blocked_id).bind(3, now_ms).run();
}

void social_store::unblock(std::string_view blocker_id, std::string_view blocked_id)
{
    auto remove = db_.prepare("DELETE FROM blocks WHERE blocker_id = ? AND blocked_id = ?");
    remove.bind(1, blocker_id).bind(2, blocked_id).run();
}

bool social_store::is_blocked(std::string_view blocker_id, std::string_view blocked_id)
{
    auto row = db_.prepare("SELECT 1 FROM blocks WHERE blocker_id = ? AND blocked_id = ?");
    row.bind(1, blocker_id).bind(2, blocked_id);
    return row.step();
}

bool social_store::either_blocked(std::string_view user_id, std::string_view other_id)
{
    // Checks the first direction first and skips the second query when it already matches.
    return is_blocked(user_id, other_id) || is_blocked(other_id, user_id);
}

std::vector<blocked_user_record> social_store::blocked_by(std::string_view user_id)
{
    // The inner join leaves out any block whose blocked user has no users row; profile_image_url
    // is the one column read as optional.
    auto rows = db_.prepare(
        "SELECT u.id, u.first_name, u.last_name, u.profile_image_url, u.profile_color, b.created_at "
        "FROM blocks b JOIN users u ON u.id = b.blocked_id WHERE b.blocker_id = ? ORDER BY b.created_at DESC");
    rows.bind(1, user_id);
    std::vector<blocked_user_record> list;
    while (rows.step()) {
        list.push_back(
            {rows.text(0), rows.text(1), rows.text(2), rows.optional_text(3), rows.text(4), rows.integer(5)});
    }
    return list;
}

void social_store::report(const new_report& report, std::int64_t now_ms)
{
    auto insert = db_.prepare(
        "INSERT INTO reports (id, reporter_id, content_type, content_id, reason, details, community_id, created_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // Each report gets a new guid, so identical reports are stored as separate rows.
    insert.bind(1, security::new_guid())
        .bind(2, report.reporter_id)
        .bind(3, report.content_type)
        .bind(4, report.content_id)
        .bind(5, report.reason)
        .bind(6, report.details)
        .bind(7, report.community_id)
        .bind(8, now_ms)
        .run();
}

email_preferences social_store::preferences(std::string_view community_id, std::string_view user_id)
{
    auto row =
        db_.prepare("SELECT post_emails, event_emails FROM email_preferences WHERE community_id = ? AND user_id = ?");
    row.bind(1, community_id).bind(2, user_id);
    if (!row.step()) {
        // With no stored row, the struct defaults are returned: both switches on.
        return {};
    }
    // Any nonzero stored integer reads as true.
    return {row.integer(0) != 0, row.integer(1) != 0};
}

void social_store::set_preferences(std::string_view community_id, std::string_view user_id,
                                   const email_preferences& values)
{
    // ON CONFLICT on the (community_id, user_id) pair updates the existing row in place, so each
    // pair keeps at most one row.
    auto upsert = db_.prepare(
        "INSERT INTO email_preferences (community_id, user_id, post_emails, event_emails) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (community_id, user_id) DO UPDATE SET post_emails = excluded.post_emails, "
        "event_emails = excluded.event_emails");
    // The bools are stored as 0 or 1, which preferences reads back through its != 0 test.
    upsert.bind(1, community_id)
        .bind(2, user_id)
        .bind(3, std::int64_t{values.post_emails})
        .bind(4, std::int64_t{values.event_emails})
        .run();
}

}  // namespace cloverhub::store
