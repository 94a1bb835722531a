/*
 * Records and reads whether a community member has seen the welcome page, kept as a time on the
 * membership row.
 */
#include "community/welcome_marks.hpp"

namespace cloverhub::store {

void mark_welcome_seen(database& db, std::string_view community_id, std::string_view user_id, std::int64_t now_ms)
{
    // COALESCE keeps an existing time, so repeated calls leave the first one; for a user with no
    // membership nothing changes.
    auto statement = db.prepare(
        "UPDATE community_members SET welcome_seen_at = COALESCE(welcome_seen_at, ?) "
        "WHERE community_id = ? AND user_id = ?");
    statement.bind(1, now_ms).bind(2, community_id).bind(3, user_id);
    statement.run();
}

bool welcome_seen(database& db, std::string_view community_id, std::string_view user_id)
{
    auto statement = db.prepare(
        "SELECT 1 FROM community_members WHERE community_id = ? AND user_id = ? AND welcome_seen_at IS NOT NULL");
    statement.bind(1, community_id).bind(2, user_id);
    return statement.step();
}

}  // namespace cloverhub::store
