/*
 * Reads and writes members' comments, likes, bookmarks and watch progress on media items through
 * prepared SQL statements. Comments live in media_comments. Both mark kinds share media_marks and
 * are told apart by a kind text. Progress keeps one row per item and member in media_progress.
 * Each method runs its statements at once and opens no transaction of its own.
 */
#include "media/media_engagement_store.hpp"

#include "security/random.hpp"

namespace cloverhub::store {

namespace {

std::string_view mark_name(media_mark mark)
{
    // Any value other than like maps to bookmark; this text is what the kind column of media_marks
    // stores and is matched against.
    return mark == media_mark::like ? "like" : "bookmark";
}

media_comment read_comment(const statement& row)
{
    // The column positions follow the SELECT lists of find_comment and comments, which must keep
    // this same column order.
    return {row.text(0), row.text(1), row.text(2), row.text(3), row.integer(4)};
}

}  // namespace

media_comment media_engagement_store::add_comment(std::string_view item_id, std::string_view author_id,
                                                  std::string content, std::int64_t now_ms)
{
    // A fresh guid becomes the comment's id, and the returned value carries exactly what was
    // inserted.
    media_comment comment{security::new_guid(), std::string{item_id}, std::string{author_id}, std::move(content),
                          now_ms};
    db_.prepare("INSERT INTO media_comments (id, item_id, author_id, content, created_at) VALUES (?, ?, ?, ?, ?)")
        .bind(1, comment.id)
        .bind(2, comment.item_id)
        .bind(3, comment.author_id)
        .bind(4, comment.content)
        .bind(5, now_ms)
        .run();
    return comment;
}

std::optional<media_comment> media_engagement_store::find_comment(std::string_view id)
{
    auto query = db_.prepare("SELECT id, item_id, author_id, content, created_at FROM media_comments WHERE id = ?");
    query.bind(1, id);
    return query.step() ? std::optional{read_comment(query)} : std::nullopt;
}

void media_engagement_store::remove_comment(std::string_view id)
{
    db_.prepare("DELETE FROM media_comments WHERE id = ?").bind(1, id).run();
}

// Ordering by id after created_at keeps comments made in the same millisecond in a fixed order
// from page to page.
std::vector<media_comment> media_engagement_store::comments(std::string_view item_id, std::int64_t offset,
                                                            std::optional<std::int64_t> limit)
{
    // SQLite reads a negative LIMIT as none.
    auto query = db_.prepare(
        "SELECT id, item_id, author_id, content, created_at FROM media_comments WHERE item_id = ? "
        "ORDER BY created_at DESC, id DESC LIMIT ? OFFSET ?");
    // An absent limit binds -1, so every comment from the offset on is returned. For example,
    // offset 20 with limit 10 gives the 21st to 30th newest.
    query.bind(1, item_id).bind(2, limit.value_or(-1)).bind(3, offset);
    std::vector<media_comment> found;
    while (query.step()) found.push_back(read_comment(query));
    return found;
}

std::int64_t media_engagement_store::comment_count(std::string_view item_id)
{
    auto query = db_.prepare("SELECT COUNT(*) FROM media_comments WHERE item_id = ?");
    query.bind(1, item_id);
    // COUNT(*) always yields one row, even for an item with no comments, so the step needs no
    // check and zero comes back.
    query.step();
    return query.integer(0);
}

bool media_engagement_store::toggle(media_mark mark, std::string_view item_id, std::string_view user_id,
                                    std::int64_t now_ms)
{
    // Deleting first decides the direction. changes() reports the rows this delete removed, so an
    // existing mark is cleared and false is returned. Only when nothing was removed is a new mark
    // inserted and true returned.
    db_.prepare("DELETE FROM media_marks WHERE item_id = ? AND user_id = ? AND kind = ?")
        .bind(1, item_id)
        .bind(2, user_id)
        .bind(3, mark_name(mark))
        .run();
    if (db_.changes() > 0) return false;
    db_.prepare("INSERT INTO media_marks (item_id, user_id, kind, created_at) VALUES (?, ?, ?, ?)")
        .bind(1, item_id)
        .bind(2, user_id)
        .bind(3, mark_name(mark))
        .bind(4, now_ms)
        .run();
    return true;
}

bool media_engagement_store::has(media_mark mark, std::string_view item_id, std::string_view user_id)
{
    auto query = db_.prepare("SELECT 1 FROM media_marks WHERE item_id = ? AND user_id = ? AND kind = ?");
    query.bind(1, item_id).bind(2, user_id).bind(3, mark_name(mark));
    return query.step();
}

std::int64_t media_engagement_store::count(media_mark mark, std::string_view item_id)
{
    auto query = db_.prepare("SELECT COUNT(*) FROM media_marks WHERE item_id = ? AND kind = ?");
    query.bind(1, item_id).bind(2, mark_name(mark));
    query.step();
    return query.integer(0);
}

std::vector<std::string> media_engagement_store::marked(media_mark mark, std::string_view user_id)
{
    // Newest first here means by the time the mark was set, not the item's own time.
    auto query = db_.prepare("SELECT item_id FROM media_marks WHERE user_id = ? AND kind = ? ORDER BY created_at DESC");
    query.bind(1, user_id).bind(2, mark_name(mark));
    std::vector<std::string> found;
    while (query.step()) found.push_back(query.text(0));
    return found;
}

void media_engagement_store::set_progress(std::string_view item_id, std::string_view user_id,
                                          const media_progress& progress, std::int64_t now_ms)
{
    // The upsert needs a unique key over item_id and user_id. Each member therefore has one
    // progress row per item, and every call overwrites both values and the time.
    db_.prepare(
           "INSERT INTO media_progress (item_id, user_id, progress_ms, duration_ms, updated_at) VALUES (?, ?, ?, ?, ?) "
           "ON CONFLICT (item_id, user_id) DO UPDATE SET progress_ms = excluded.progress_ms, "
           "duration_ms = excluded.duration_ms, updated_at = excluded.updated_at")
        .bind(1, item_id)
        .bind(2, user_id)
        .bind(3, progress.progress_ms)
        .bind(4, progress.duration_ms)
        .bind(5, now_ms)
        .run();
}

std::optional<media_progress> media_engagement_store::progress(std::string_view item_id, std::string_view user_id)
{
    auto query = db_.prepare("SELECT progress_ms, duration_ms FROM media_progress WHERE item_id = ? AND user_id = ?");
    query.bind(1, item_id).bind(2, user_id);
    return query.step() ? std::optional{media_progress{query.integer(0), query.integer(1)}} : std::nullopt;
}

}  // namespace cloverhub::store
