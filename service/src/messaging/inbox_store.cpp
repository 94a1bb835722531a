/*
 * Persists support threads and their messages in inbox_threads and inbox_messages. Each community
 * and member pair has at most one thread, enforced by the ON CONFLICT insert in get_or_create.
 * add_message keeps the thread's summary columns (last time, snippet, read flags) in step with the
 * message table inside one transaction, and list and unread_by_admin read those columns back. page
 * reads messages backwards by creation time, using the unique per-thread timestamps that
 * add_message guarantees as cursors.
 */
#include "messaging/inbox_store.hpp"

#include "security/random.hpp"

#include <algorithm>
#include <limits>

namespace cloverhub::store {

namespace {

constexpr std::string_view thread_columns =
    "t.id, t.community_id, t.member_id, t.is_read_by_admin, t.is_read_by_member, t.last_message_at, "
    "t.last_message_snippet, t.created_at";

// Expects the column order of thread_columns; read flags are stored as integers and any non-zero
// value reads as true.
inbox_thread_record read_thread(const statement& row)
{
    inbox_thread_record thread{row.text(0),         row.text(1),  row.text(2),          row.integer(3) != 0,
                               row.integer(4) != 0, std::nullopt, row.optional_text(6), row.integer(7)};
    if (!row.is_null(5)) thread.last_message_at = row.integer(5);
    return thread;
}

}  // namespace

// where must use ? placeholders, one or two; an empty second means only one is bound, so callers
// with two placeholders must pass a non-empty value.
std::optional<inbox_thread_record> inbox_store::find_where(const std::string& where, std::string_view first,
                                                           std::string_view second)
{
    auto row = db_.prepare("SELECT " + std::string{thread_columns} + " FROM inbox_threads t WHERE " + where);
    row.bind(1, first);
    if (!second.empty()) row.bind(2, second);
    if (!row.step()) {
        return std::nullopt;
    }
    return read_thread(row);
}

std::optional<inbox_thread_record> inbox_store::find(std::string_view id)
{
    return find_where("t.id = ?", id);
}

std::optional<inbox_thread_record> inbox_store::find_for_member(std::string_view community_id,
                                                                std::string_view member_id)
{
    return find_where("t.community_id = ? AND t.member_id = ?", community_id, member_id);
}

inbox_thread_record inbox_store::get_or_create(std::string_view community_id, std::string_view member_id,
                                               std::int64_t now_ms)
{
    auto insert = db_.prepare(
        "INSERT INTO inbox_threads (id, community_id, member_id, created_at) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (community_id, member_id) DO NOTHING");
    insert.bind(1, security::new_guid()).bind(2, community_id).bind(3, member_id).bind(4, now_ms).run();
    // Dereferenced unchecked: the row was either just inserted or already existed, so the select
    // returns it either way.
    return *find_for_member(community_id, member_id);
}

inbox_thread_page inbox_store::list(std::string_view community_id, const inbox_filter& filter)
{
    // The search text is matched literally: LIKE's wildcards in it are escaped.
    std::string pattern = "%";
    // An empty search gives "%%", which the query below treats as "no name filter" rather than
    // running the LIKE tests.
    pattern.append(escape_like(filter.search)).append("%");
    // The same WHERE text serves the count and the page query, so totalCount always matches the
    // filter the rows are drawn from. ?2 = 0 disables the unread test.
    const std::string where =
        " FROM inbox_threads t JOIN users u ON u.id = t.member_id WHERE t.community_id = ?1 "
        "AND (?2 = 0 OR t.is_read_by_admin = 0) AND (?3 = '%%' OR u.first_name LIKE ?3 ESCAPE '\\' "
        "OR u.last_name LIKE ?3 ESCAPE '\\' OR (u.first_name || ' ' || u.last_name) LIKE ?3 ESCAPE '\\' "
        "OR u.email LIKE ?3 ESCAPE '\\')";
    inbox_thread_page page;
    auto total = db_.prepare("SELECT COUNT(*)" + where);
    total.bind(1, community_id).bind(2, std::int64_t{filter.unread_only}).bind(3, pattern);
    page.total_count = total.step() ? total.integer(0) : 0;
    auto rows = db_.prepare("SELECT " + std::string{thread_columns} + where +
                            " ORDER BY COALESCE(t.last_message_at, t.created_at) DESC LIMIT ?4 OFFSET ?5");
    rows.bind(1, community_id)
        .bind(2, std::int64_t{filter.unread_only})
        .bind(3, pattern)
        .bind(4, std::int64_t{filter.page_size})
        .bind(5, std::int64_t{filter.page - 1} * filter.page_size);
    while (rows.step()) {
        page.threads.push_back(read_thread(rows));
    }
    return page;
}

std::int64_t inbox_store::unread_by_admin(std::string_view community_id)
{
    auto row = db_.prepare("SELECT COUNT(*) FROM inbox_threads WHERE community_id = ? AND is_read_by_admin = 0");
    row.bind(1, community_id);
    return row.step() ? row.integer(0) : 0;
}

inbox_message_record inbox_store::add_message(const inbox_thread_record& thread, std::string_view author_id,
                                              std::string_view content, bool is_broadcast, std::string_view snippet,
                                              std::int64_t now_ms)
{
    // Reading the newest time, inserting and updating the thread share one transaction, so a
    // failure leaves neither the message nor the thread summary changed.
    transaction work{db_};
    inbox_message_record message{security::new_guid(), thread.id,    std::string{author_id},
                                 std::string{content}, is_broadcast, now_ms};
    // Times within a thread stay unique so that they can serve as paging cursors.
    auto newest = db_.prepare("SELECT MAX(created_at) FROM inbox_messages WHERE thread_id = ?");
    newest.bind(1, thread.id);
    // If the newest message is at 1000 and now_ms is also 1000, the new one gets 1001; a clock
    // behind the newest message still moves forward.
    if (newest.step() && !newest.is_null(0)) message.created_at = std::max(now_ms, newest.integer(0) + 1);
    auto insert = db_.prepare(
        "INSERT INTO inbox_messages (id, thread_id, author_id, content, is_broadcast, created_at) "
        "VALUES (?, ?, ?, ?, ?, ?)");
    insert.bind(1, message.id)
        .bind(2, thread.id)
        .bind(3, author_id)
        .bind(4, content)
        .bind(5, std::int64_t{is_broadcast})
        .bind(6, message.created_at)
        .run();
    // Authorship decides the flags: a member's message gives is_read_by_admin 0 and
    // is_read_by_member 1; an administrator's reply gives 1 and 0. A broadcast keeps
    // is_read_by_admin as it was.
    const bool from_member = author_id == thread.member_id;
    // A broadcast says nothing about whether the administrators have read the member's messages.
    auto change = db_.prepare(
        "UPDATE inbox_threads SET last_message_at = ?1, last_message_snippet = ?2, "
        "is_read_by_admin = CASE WHEN ?5 THEN is_read_by_admin ELSE ?3 END, is_read_by_member = ?4 WHERE id = ?6");
    change.bind(1, message.created_at)
        .bind(2, snippet)
        .bind(3, std::int64_t{!from_member})
        .bind(4, std::int64_t{from_member})
        .bind(5, std::int64_t{is_broadcast})
        .bind(6, thread.id)
        .run();
    work.commit();
    return message;
}

std::pair<std::vector<inbox_message_record>, bool> inbox_store::page(std::string_view thread_id,
                                                                     std::optional<std::int64_t> before_ms, int limit)
{
    auto rows = db_.prepare(
        "SELECT id, thread_id, author_id, content, is_broadcast, created_at FROM inbox_messages "
        "WHERE thread_id = ? AND created_at < ? ORDER BY created_at DESC LIMIT ?");
    // No cursor means the largest int64, so the first page starts from the newest message. One
    // extra row is asked for to learn whether older ones remain.
    rows.bind(1, thread_id)
        .bind(2, before_ms.value_or(std::numeric_limits<std::int64_t>::max()))
        .bind(3, std::int64_t{limit} + 1);
    std::vector<inbox_message_record> messages;
    while (rows.step()) {
        messages.push_back(
            {rows.text(0), rows.text(1), rows.text(2), rows.text(3), rows.integer(4) != 0, rows.integer(5)});
    }
    // With limit 20 and 21 rows returned, has_more is true and the 21st, the oldest in this
    // descending order, is dropped.
    const bool has_more = messages.size() > static_cast<std::size_t>(limit);
    if (has_more) messages.pop_back();
    // Reversed so the caller gets oldest first while the query still picks the newest messages
    // before the cursor.
    std::ranges::reverse(messages);
    return {std::move(messages), has_more};
}

void inbox_store::mark_read_by_admin(std::string_view thread_id)
{
    auto change = db_.prepare("UPDATE inbox_threads SET is_read_by_admin = 1 WHERE id = ?");
    change.bind(1, thread_id).run();
}

void inbox_store::mark_read_by_member(std::string_view thread_id)
{
    auto change = db_.prepare("UPDATE inbox_threads SET is_read_by_member = 1 WHERE id = ?");
    change.bind(1, thread_id).run();
}

}  // namespace cloverhub::store
