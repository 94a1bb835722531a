/*
 * Stores comments and reactions for both community posts and status posts in the shared
 * content_comments and content_reactions tables. Rows are keyed by a subject kind text plus the
 * subject's id. kind_text and kind_of convert between engagement_subject and that stored text.
 * comment_store adds, finds, removes, lists and counts comments; reaction_store keeps at most one
 * reaction per user and subject and aggregates them by key.
 */
#include "posts/engagement_store.hpp"

#include "security/random.hpp"

namespace cloverhub::store {

namespace {

// The kinds as the subject_kind columns hold them.
std::string_view kind_text(engagement_subject subject)
{
    // Every value other than post is written as "status". kind_of reads any text other than "post"
    // back as status_post, so the two functions undo each other for the two stored values.
    return subject == engagement_subject::post ? "post" : "status";
}

engagement_subject kind_of(std::string_view text)
{
    return text == "post" ? engagement_subject::post : engagement_subject::status_post;
}

// read_comment reads these columns by position, so this order must match its indexes 0 to 5.
constexpr std::string_view comment_columns = "id, subject_kind, subject_id, author_id, content, created_at";

comment_record read_comment(const statement& row)
{
    return {row.text(0), kind_of(row.text(1)), row.text(2), row.text(3), row.text(4), row.integer(5)};
}

}  // namespace

comment_record comment_store::add(engagement_subject subject, std::string_view subject_id, std::string_view author_id,
                                  std::string content, std::int64_t now_ms)
{
    // The record is built first so that the same generated id and values are both inserted and
    // returned; the content string is moved rather than copied.
    comment_record comment{security::new_guid(), subject, std::string{subject_id}, std::string{author_id},
                           std::move(content),   now_ms};
    auto insert = db_.prepare(
        "INSERT INTO content_comments (id, subject_kind, subject_id, author_id, content, created_at) "
        "VALUES (?, ?, ?, ?, ?, ?)");
    insert.bind(1, comment.id)
        .bind(2, kind_text(subject))
        .bind(3, comment.subject_id)
        .bind(4, comment.author_id)
        .bind(5, comment.content)
        .bind(6, now_ms)
        .run();
    return comment;
}

std::optional<comment_record> comment_store::find(std::string_view id)
{
    auto row = db_.prepare("SELECT " + std::string{comment_columns} + " FROM content_comments WHERE id = ?");
    row.bind(1, id);
    if (!row.step()) return std::nullopt;
    return read_comment(row);
}

void comment_store::remove(std::string_view id)
{
    auto erase = db_.prepare("DELETE FROM content_comments WHERE id = ?");
    erase.bind(1, id).run();
}

std::vector<comment_record> comment_store::list(engagement_subject subject, std::string_view subject_id,
                                                const comment_window& window)
{
    // Comments written in the same millisecond keep the order they were written in.
    const std::string order = window.newest_first ? "created_at DESC, rowid DESC" : "created_at, rowid";
    // The ORDER BY text is one of two fixed strings chosen above, never caller input; only the
    // kind, id, limit and offset are bound.
    auto rows = db_.prepare("SELECT " + std::string{comment_columns} +
                            " FROM content_comments WHERE subject_kind = ? AND subject_id = ? ORDER BY " + order +
                            " LIMIT ? OFFSET ?");
    // A window without a limit binds -1, which stands for no bound, so every comment from the
    // offset on is returned.
    rows.bind(1, kind_text(subject)).bind(2, subject_id).bind(3, window.limit.value_or(-1)).bind(4, window.offset);
    std::vector<comment_record> comments;
    while (rows.step()) comments.push_back(read_comment(rows));
    return comments;
}

std::int64_t comment_store::count(engagement_subject subject, std::string_view subject_id)
{
    auto row = db_.prepare("SELECT COUNT(*) FROM content_comments WHERE subject_kind = ? AND subject_id = ?");
    row.bind(1, kind_text(subject)).bind(2, subject_id);
    // COUNT(*) always produces one row, so column 0 is read without checking the step.
    row.step();
    return row.integer(0);
}

void reaction_store::toggle(engagement_subject subject, std::string_view subject_id, std::string_view user_id,
                            std::string_view key, std::int64_t now_ms)
{
    // The user's current reaction decides the action. For example, if the user holds "like",
    // toggling "like" deletes the row, while toggling "heart" replaces it with "heart" and a new
    // created_at.
    const auto held = reaction_of(subject, subject_id, user_id);
    if (held == key) {
        auto erase =
            db_.prepare("DELETE FROM content_reactions WHERE subject_kind = ? AND subject_id = ? AND user_id = ?");
        erase.bind(1, kind_text(subject)).bind(2, subject_id).bind(3, user_id).run();
        return;
    }
    // The conflict target, one row per subject kind, subject id and user, is what limits each user
    // to one reaction per subject; the update overwrites the key and the time.
    auto upsert = db_.prepare(
        "INSERT INTO content_reactions (subject_kind, subject_id, user_id, emoji, created_at) VALUES (?, ?, ?, ?, ?) "
        "ON CONFLICT (subject_kind, subject_id, user_id) DO UPDATE SET emoji = excluded.emoji, "
        "created_at = excluded.created_at");
    upsert.bind(1, kind_text(subject)).bind(2, subject_id).bind(3, user_id).bind(4, key).bind(5, now_ms).run();
}

std::vector<reaction_count> reaction_store::counts(engagement_subject subject, std::string_view subject_id)
{
    // Only keys that at least one user holds appear, one entry per distinct key; the query sets no
    // order for them.
    auto rows = db_.prepare(
        "SELECT emoji, COUNT(*) FROM content_reactions WHERE subject_kind = ? AND subject_id = ? GROUP BY emoji");
    rows.bind(1, kind_text(subject)).bind(2, subject_id);
    std::vector<reaction_count> counts;
    while (rows.step()) counts.push_back({rows.text(0), rows.integer(1)});
    return counts;
}

std::optional<std::string> reaction_store::reaction_of(engagement_subject subject, std::string_view subject_id,
                                                       std::string_view user_id)
{
    auto row =
        db_.prepare("SELECT emoji FROM content_reactions WHERE subject_kind = ? AND subject_id = ? AND user_id = ?");
    row.bind(1, kind_text(subject)).bind(2, subject_id).bind(3, user_id);
    // No row means the user has not reacted, which toggle compares as unequal to any key.
    if (!row.step()) return std::nullopt;
    return row.text(0);
}

}  // namespace cloverhub::store
