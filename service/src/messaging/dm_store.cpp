/*
 * Stores direct-message conversations between two users in dm_conversations and derives each one's
 * last activity from the shared messages table. find, find_or_create and for_user all select the
 * same column list and build records through read_conversation. Read marks are delegated to the
 * shared read_marks helper over the dm_reads table, keyed on conversation_id.
 */
#include "messaging/dm_store.hpp"

#include "messaging/read_marks.hpp"
#include "security/random.hpp"

namespace cloverhub::store {

namespace {

// Table description handed to read_marks for direct messages, so mark_read and has_unread share
// the same table and key column.
constexpr read_mark_table dm_reads{"dm", "dm_reads", "conversation_id"};

// The fifth column is a subquery for the newest non-deleted 'dm' message of the conversation; it
// is NULL when there is none, which read_conversation maps to an empty last_message_at.
constexpr std::string_view conversation_columns =
    "c.id, c.first_user_id, c.second_user_id, c.created_at, "
    "(SELECT MAX(m.created_at) FROM messages m WHERE m.channel_kind = 'dm' AND m.channel_id = c.id "
    "AND m.deleted_at IS NULL)";

// Expects the columns in the order of conversation_columns, so any change to that list must be
// mirrored here.
conversation_record read_conversation(const statement& row)
{
    conversation_record record{row.text(0), row.text(1), row.text(2), row.integer(3), std::nullopt};
    if (!row.is_null(4)) record.last_message_at = row.integer(4);
    return record;
}

}  // namespace

std::optional<conversation_record> dm_store::find(std::string_view id)
{
    auto row = db_.prepare("SELECT " + std::string{conversation_columns} + " FROM dm_conversations c WHERE c.id = ?");
    row.bind(1, id);
    if (!row.step()) {
        return std::nullopt;
    }
    return read_conversation(row);
}

conversation_record dm_store::find_or_create(std::string_view user_id, std::string_view other_id, std::int64_t now_ms)
{
    // The pair is stored in a fixed order so that one pair of users has one conversation.
    const auto first = std::min(user_id, other_id);
    // string_view comparison is lexicographic, so ("bob", "amy") and ("amy", "bob") both give
    // first "amy", second "bob" and hit the same unique pair.
    const auto second = std::max(user_id, other_id);
    auto insert = db_.prepare(
        "INSERT INTO dm_conversations (id, first_user_id, second_user_id, created_at) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (first_user_id, second_user_id) DO NOTHING");
    // On a conflict the row is left untouched and the freshly generated guid is discarded, so the
    // select below returns the existing conversation with its original id and created_at.
    insert.bind(1, security::new_guid()).bind(2, first).bind(3, second).bind(4, now_ms).run();
    auto row = db_.prepare("SELECT " + std::string{conversation_columns} +
                           " FROM dm_conversations c WHERE c.first_user_id = ? AND c.second_user_id = ?");
    row.bind(1, first).bind(2, second);
    row.step();
    return read_conversation(row);
}

std::vector<conversation_record> dm_store::for_user(std::string_view user_id)
{
    // "AS last" aliases the trailing subquery; conversations without messages sort by their
    // creation time. ?1 is bound once and used for both participant columns.
    auto rows = db_.prepare("SELECT " + std::string{conversation_columns} +
                            " AS last FROM dm_conversations c WHERE c.first_user_id = ?1 OR c.second_user_id = ?1 "
                            "ORDER BY COALESCE(last, c.created_at) DESC");
    rows.bind(1, user_id);
    std::vector<conversation_record> list;
    while (rows.step()) {
        list.push_back(read_conversation(rows));
    }
    return list;
}

void dm_store::mark_read(std::string_view conversation_id, std::string_view user_id, std::int64_t at_ms)
{
    // A read_marks helper is built per call over the same database; the store itself keeps no read
    // state.
    read_marks{db_, dm_reads}.mark(conversation_id, user_id, at_ms);
}

bool dm_store::has_unread(std::string_view conversation_id, std::string_view user_id)
{
    return read_marks{db_, dm_reads}.has_unread(conversation_id, user_id);
}

}  // namespace cloverhub::store
