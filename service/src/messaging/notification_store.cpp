/*
 * Stores per-user notifications in the notifications table and reads them back. add inserts a row
 * with a fresh id. page walks one user's rows newest first, starting after an optional cursor id.
 * unread_count, mark_read and mark_all_read read or set the is_read flag. Every query filters on
 * the user's id.
 */
#include "messaging/notification_store.hpp"

#include "security/random.hpp"

namespace cloverhub::store {

notification_record notification_store::add(std::string_view user_id, const notification_fields& fields,
                                            std::int64_t now_ms)
{
    // The insert leaves out is_read, so the table's default decides the stored value, while the
    // returned record says false.
    notification_record record{security::new_guid(), fields, now_ms, false};
    auto insert = db_.prepare(
        "INSERT INTO notifications (id, user_id, type, title, message, avatar_url, avatar_color, avatar_initials, "
        "room_id, community_id, message_id, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, record.id)
        .bind(2, user_id)
        .bind(3, fields.type)
        .bind(4, fields.title)
        .bind(5, fields.message)
        .bind(6, fields.avatar_url)
        .bind(7, fields.avatar_color)
        .bind(8, fields.avatar_initials)
        .bind(9, fields.room_id)
        .bind(10, fields.community_id)
        .bind(11, fields.message_id)
        .bind(12, now_ms);
    insert.run();
    return record;
}

// When before_id is unknown or belongs to another user, the subquery yields NULL and the row
// comparison is not true for any row, so the page comes back empty with has_more false.
notification_page notification_store::page(std::string_view user_id, const std::optional<std::string>& before_id,
                                           int limit)
{
    // The cursor is the id of the last notification seen; rows are ordered by time, then rowid,
    // so notifications made in the same millisecond are neither skipped nor repeated.
    auto rows = db_.prepare(
        "SELECT n.id, n.type, n.title, n.message, n.avatar_url, n.avatar_color, n.avatar_initials, n.room_id, "
        "n.community_id, n.message_id, n.created_at, n.is_read FROM notifications n WHERE n.user_id = ?1 AND "
        "(?2 IS NULL OR (n.created_at, n.rowid) < (SELECT c.created_at, c.rowid FROM notifications c "
        "WHERE c.id = ?2 AND c.user_id = ?1)) ORDER BY n.created_at DESC, n.rowid DESC LIMIT ?3");
    // One row beyond the limit is fetched only to learn whether an older page exists. The widening
    // to int64 keeps limit + 1 from overflowing int. For example, with limit 20, getting 21 rows
    // sets has_more and drops the 21st.
    rows.bind(1, user_id).bind(2, before_id).bind(3, std::int64_t{limit} + 1);
    notification_page page;
    while (rows.step()) {
        // The nested braces fill notification_fields by position, so the column indexes 1 to 9
        // must follow the struct's member order: type, title, message, the three avatar fields,
        // room_id, community_id, message_id.
        page.notifications.push_back(
            {rows.text(0),
             {rows.text(1), rows.text(2), rows.optional_text(3), rows.optional_text(4), rows.optional_text(5),
              rows.optional_text(6), rows.optional_text(7), rows.optional_text(8), rows.optional_text(9)},
             rows.integer(10),
             rows.integer(11) != 0});
    }
    if (page.notifications.size() > static_cast<std::size_t>(limit)) {
        page.has_more = true;
        page.notifications.pop_back();
    }
    return page;
}

std::int64_t notification_store::unread_count(std::string_view user_id)
{
    auto row = db_.prepare("SELECT COUNT(*) FROM notifications WHERE user_id = ? AND is_read = 0");
    row.bind(1, user_id);
    // COUNT(*) yields one row even when nothing matches; the 0 fallback applies only if that step
    // fails.
    return row.step() ? row.integer(0) : 0;
}

bool notification_store::mark_read(std::string_view user_id, std::string_view id)
{
    auto change = db_.prepare("UPDATE notifications SET is_read = 1 WHERE id = ? AND user_id = ?");
    change.bind(1, id).bind(2, user_id).run();
    // The result depends on whether the update touched a row. An id the user does not own changes
    // nothing and gives false, which the endpoint turns into a 404.
    return db_.changes() > 0;
}

void notification_store::mark_all_read(std::string_view user_id)
{
    // Filtering on is_read = 0 limits the write to rows still unread; the end state is the same
    // either way.
    auto change = db_.prepare("UPDATE notifications SET is_read = 1 WHERE user_id = ? AND is_read = 0");
    change.bind(1, user_id).run();
}

}  // namespace cloverhub::store
