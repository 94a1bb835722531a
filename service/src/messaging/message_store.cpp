/*
 * Stores chat room and direct message history in the messages table, with reactions and mentions
 * in their own tables keyed by message id. Every read goes through read_message, which depends on
 * message_columns listing the columns in the order of its indexes. Insert gives each message a
 * creation time unique within its channel, and page uses that time as a strict before cursor,
 * returning rows oldest first. Deletion keeps the row as a blanked marker and drops its reactions
 * and mentions in one transaction.
 */
#include "messaging/message_store.hpp"

#include "security/random.hpp"
#include "store/url_list.hpp"

#include <algorithm>
#include <limits>

namespace cloverhub::store {

namespace {

// The column order here fixes the indexes read_message uses; adding or moving a column means
// changing both.
constexpr std::string_view message_columns =
    "id, channel_kind, channel_id, author_id, content, reply_to_message_id, image_urls, file_url, file_name, "
    "file_size, file_content_type, video_status, mux_playback_id, created_at, edited_at, deleted_at";

message_record read_message(const statement& row)
{
    message_record message;
    message.id = row.text(0);
    message.kind = row.text(1) == "dm" ? channel_kind::dm : channel_kind::room;
    message.channel_id = row.text(2);
    message.author_id = row.text(3);
    message.content = row.text(4);
    message.reply_to_message_id = row.optional_text(5);
    message.image_urls = decode_url_list(row.text(6));
    // A file attachment is read only when file_url is not null.
    if (!row.is_null(7)) {
        message.file = file_attachment{row.text(7), row.text(8), row.integer(9), row.text(10)};
    }
    if (!row.is_null(11)) message.video_status = row.integer(11);
    message.mux_playback_id = row.optional_text(12);
    message.created_at = row.integer(13);
    if (!row.is_null(14)) message.edited_at = row.integer(14);
    // A message counts as deleted whenever deleted_at holds a time.
    message.is_deleted = !row.is_null(15);
    return message;
}

}  // namespace

std::string_view channel_name(channel_kind kind)
{
    return kind == channel_kind::dm ? "dm" : "room";
}

message_record message_store::insert(const new_message& message, std::int64_t now_ms)
{
    transaction work{db_};
    auto id = security::new_guid();
    // The stored time is the larger of now_ms and one past the channel's newest created_at, or 0
    // for an empty channel. With a newest message at 1000 and now_ms at 990, the message gets
    // 1001, so no two messages of a channel share a time.
    auto insert = db_.prepare(
        "INSERT INTO messages (id, channel_kind, channel_id, author_id, content, reply_to_message_id, image_urls, "
        "file_url, file_name, file_size, file_content_type, video_status, created_at) VALUES "
        "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, MAX(?13, (SELECT COALESCE(MAX(created_at) + 1, 0) "
        "FROM messages WHERE channel_kind = ?2 AND channel_id = ?3)))");
    insert.bind(1, id)
        .bind(2, channel_name(message.kind))
        .bind(3, message.channel_id)
        .bind(4, message.author_id)
        .bind(5, message.content)
        .bind(6, message.reply_to_message_id);
    if (message.image_urls.empty()) {
        // A message without images stores NULL, not an encoded empty list.
        insert.bind_null(7);
    } else {
        insert.bind(7, encode_url_list(message.image_urls));
    }
    if (message.file) {
        insert.bind(8, message.file->url)
            .bind(9, message.file->name)
            .bind(10, message.file->size)
            .bind(11, message.file->content_type);
    } else {
        insert.bind_null(8).bind_null(9).bind_null(10).bind_null(11);
    }
    if (message.video_status) {
        insert.bind(12, *message.video_status);
    } else {
        insert.bind_null(12);
    }
    insert.bind(13, now_ms).run();
    for (const auto& user : message.mentioned_user_ids) {
        // OR IGNORE skips a mention row that conflicts with a table constraint instead of aborting
        // the transaction.
        auto mention = db_.prepare("INSERT OR IGNORE INTO message_mentions (message_id, user_id) VALUES (?, ?)");
        mention.bind(1, id).bind(2, user).run();
    }
    work.commit();
    // The row is read back after commit so the caller gets the adjusted creation time.
    return *find(id);
}

std::optional<message_record> message_store::find(std::string_view id)
{
    auto row = db_.prepare("SELECT " + std::string{message_columns} + " FROM messages WHERE id = ?");
    row.bind(1, id);
    if (!row.step()) {
        return std::nullopt;
    }
    return read_message(row);
}

message_page message_store::page(channel_kind kind, std::string_view channel_id, std::optional<std::int64_t> before_ms,
                                 int limit, bool include_deleted)
{
    // One row more than asked tells whether older messages remain.
    auto rows = db_.prepare("SELECT " + std::string{message_columns} +
                            " FROM messages WHERE channel_kind = ? AND channel_id = ? AND created_at < ? "
                            "AND (? OR deleted_at IS NULL) ORDER BY created_at DESC LIMIT ?");
    // Without a cursor the bound is the largest int64, so the newest messages come back;
    // include_deleted is bound as 0 or 1 for the SQL OR.
    rows.bind(1, channel_name(kind))
        .bind(2, channel_id)
        .bind(3, before_ms.value_or(std::numeric_limits<std::int64_t>::max()))
        .bind(4, std::int64_t{include_deleted})
        .bind(5, std::int64_t{limit} + 1);
    message_page page;
    while (rows.step()) {
        page.messages.push_back(read_message(rows));
    }
    if (page.messages.size() > static_cast<std::size_t>(limit)) {
        page.has_more = true;
        // Rows arrive newest first, so the extra row dropped here is the oldest; with limit 50 and
        // 51 rows found, 50 stay and has_more is set.
        page.messages.pop_back();
    }
    std::ranges::reverse(page.messages);
    return page;
}

std::optional<message_record> message_store::newest(channel_kind kind, std::string_view channel_id)
{
    auto row = db_.prepare("SELECT " + std::string{message_columns} +
                           " FROM messages WHERE channel_kind = ? AND channel_id = ? AND deleted_at IS NULL "
                           "ORDER BY created_at DESC LIMIT 1");
    row.bind(1, channel_name(kind)).bind(2, channel_id);
    if (!row.step()) {
        return std::nullopt;
    }
    return read_message(row);
}

void message_store::edit(std::string_view id, std::string_view content, std::int64_t now_ms)
{
    auto change = db_.prepare("UPDATE messages SET content = ?, edited_at = ? WHERE id = ?");
    change.bind(1, content).bind(2, now_ms).bind(3, id).run();
}

void message_store::remove(std::string_view id, std::int64_t now_ms)
{
    // The row stays as a marker so that clients holding the message learn of the deletion, but
    // nothing that was written in it is kept.
    transaction work{db_};
    // Content is blanked to an empty string, so a reply to a deleted message quotes an empty
    // snippet.
    auto change = db_.prepare(
        "UPDATE messages SET content = '', image_urls = NULL, file_url = NULL, file_name = NULL, "
        "file_size = NULL, file_content_type = NULL, video_status = NULL, mux_playback_id = NULL, "
        "deleted_at = ? WHERE id = ?");
    change.bind(1, now_ms).bind(2, id).run();
    auto reactions = db_.prepare("DELETE FROM message_reactions WHERE message_id = ?");
    reactions.bind(1, id).run();
    auto mentions = db_.prepare("DELETE FROM message_mentions WHERE message_id = ?");
    mentions.bind(1, id).run();
    work.commit();
}

void message_store::set_video(std::string_view id, std::int64_t status, const std::optional<std::string>& playback_id)
{
    auto change = db_.prepare("UPDATE messages SET video_status = ?, mux_playback_id = ? WHERE id = ?");
    change.bind(1, status).bind(2, playback_id).bind(3, id).run();
}

void message_store::toggle_reaction(std::string_view id, std::string_view user_id, std::string_view emoji,
                                    std::int64_t now_ms)
{
    // Deleting first decides the toggle: if a row went, the reaction existed and is now taken
    // back; otherwise a new row is added.
    auto remove = db_.prepare("DELETE FROM message_reactions WHERE message_id = ? AND emoji = ? AND user_id = ?");
    remove.bind(1, id).bind(2, emoji).bind(3, user_id).run();
    if (db_.changes() > 0) {
        return;
    }
    auto add =
        db_.prepare("INSERT INTO message_reactions (message_id, user_id, emoji, created_at) VALUES (?, ?, ?, ?)");
    add.bind(1, id).bind(2, user_id).bind(3, emoji).bind(4, now_ms).run();
}

std::vector<reaction_record> message_store::reactions(std::string_view id)
{
    // Emoji are ordered by first use, with ties broken by the emoji text, and users by reaction
    // time and rowid. This keeps each emoji's rows adjacent for the grouping loop: x by A at 1, y
    // by B at 2 and x by C at 3 give x [A, C], then y [B].
    auto rows = db_.prepare(
        "SELECT emoji, user_id FROM message_reactions r WHERE message_id = ?1 ORDER BY "
        "(SELECT MIN(created_at) FROM message_reactions f WHERE f.message_id = ?1 AND f.emoji = r.emoji), "
        "emoji, created_at, rowid");
    rows.bind(1, id);
    std::vector<reaction_record> list;
    while (rows.step()) {
        auto emoji = rows.text(0);
        if (list.empty() || list.back().emoji != emoji) {
            list.push_back({std::move(emoji), {}});
        }
        list.back().user_ids.push_back(rows.text(1));
    }
    return list;
}

std::vector<std::string> message_store::mentions(std::string_view id)
{
    // Ordering by rowid returns users in the order insert stored them.
    auto rows = db_.prepare("SELECT user_id FROM message_mentions WHERE message_id = ? ORDER BY rowid");
    rows.bind(1, id);
    std::vector<std::string> users;
    while (rows.step()) {
        users.push_back(rows.text(0));
    }
    return users;
}

}  // namespace cloverhub::store
