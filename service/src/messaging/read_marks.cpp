/*
 * Records when each user last read each channel, in a table whose name and channel column come
 * from read_mark_table, and tells whether a channel holds messages the user has not yet read. The
 * SQL text is assembled from those names on each call; ids and times are bound as parameters.
 */
#include "messaging/read_marks.hpp"

#include <string>

namespace cloverhub::store {

void read_marks::mark(std::string_view channel_id, std::string_view user_id, std::int64_t at_ms)
{
    const std::string table{names_.table};
    const std::string channel{names_.channel_column};
    // On conflict the upsert keeps the larger of the stored and the new time, so a late or
    // repeated call with an older time does nothing. For example, stored 5000 and new 4000 leaves
    // 5000.
    auto upsert = db_.prepare("INSERT INTO " + table + " (" + channel +
                              ", user_id, last_read_at) VALUES (?, ?, ?) "
                              "ON CONFLICT (" +
                              channel +
                              ", user_id) DO UPDATE SET "
                              "last_read_at = MAX(last_read_at, excluded.last_read_at)");
    upsert.bind(1, channel_id).bind(2, user_id).bind(3, at_ms).run();
}

bool read_marks::has_unread(std::string_view channel_id, std::string_view user_id)
{
    // With no read mark, COALESCE falls back to -1, so every qualifying message with a created_at
    // above -1 counts as unread. The user's own messages and deleted ones never count.
    auto row = db_.prepare(
        "SELECT EXISTS (SELECT 1 FROM messages m WHERE m.channel_kind = ?3 AND m.channel_id = ?1 "
        "AND m.author_id <> ?2 AND m.deleted_at IS NULL AND m.created_at > "
        "COALESCE((SELECT last_read_at FROM " +
        std::string{names_.table} + " WHERE " + std::string{names_.channel_column} + " = ?1 AND user_id = ?2), -1))");
    row.bind(1, channel_id).bind(2, user_id).bind(3, names_.channel_kind);
    return row.step() && row.integer(0) != 0;
}

}  // namespace cloverhub::store
