/*
 * Stores events in SQL tables, with one row per occurrence and plan links kept in a separate
 * table. query is the shared read path: it adds a WHERE/ORDER clause to event_columns, binds the
 * sql_value variants in order, converts rows with read_event, then loads the plan ids of each
 * event. create_series inserts every start of a series in one transaction, all sharing a new
 * series id and each with a slug unique in its community. The update and remove methods act on one
 * id or a whole series, and feed, between and list return ordered subsets for the endpoints.
 */
#include "events/event_store.hpp"

#include "common/slugs.hpp"
#include "security/random.hpp"
#include "store/plan_links.hpp"

#include <chrono>
#include <cstdio>

namespace cloverhub::store {

namespace {

// Long enough for a readable address, short enough for a URL bar.
constexpr std::size_t slug_max_length = 80;

// The column order must match the indices in read_event. The inner join drops events whose creator
// has no users row. TRIM removes the space left by an empty first or last name.
constexpr std::string_view event_columns =
    "SELECT e.id, e.community_id, e.created_by, TRIM(u.first_name || ' ' || u.last_name), e.series_id, e.slug, "
    "e.title, e.description, e.event_date, e.is_free, e.price_cents, e.recurrence_type, e.created_at, e.updated_at "
    "FROM events e JOIN users u ON u.id = e.created_by ";

event_record read_event(const statement& row)
{
    event_record event;
    event.id = row.text(0);
    event.community_id = row.text(1);
    event.created_by = row.text(2);
    event.created_by_name = row.text(3);
    event.series_id = row.text(4);
    event.slug = row.text(5);
    event.fields.title = row.text(6);
    event.fields.description = row.text(7);
    event.fields.event_date = row.integer(8);
    event.fields.access.is_free = row.integer(9) != 0;
    // A NULL price leaves price_cents empty, which bind_price writes back as NULL.
    if (!row.is_null(10)) event.fields.access.price_cents = row.integer(10);
    event.fields.recurrence_type = row.integer(11);
    event.created_at = row.integer(12);
    event.updated_at = row.integer(13);
    return event;
}

// Writes the price, or SQL NULL when it is absent.
void bind_price(statement& query, int index, const std::optional<std::int64_t>& cents)
{
    if (cents) {
        query.bind(index, *cents);
    } else {
        query.bind_null(index);
    }
}

// Occurrences of a series are told apart in their address by their day.
std::string occurrence_slug(std::string_view title, std::int64_t start_ms, bool repeating)
{
    // A title that yields no slug words falls back to "event". A lone event keeps the bare slug,
    // while each occurrence of a series gets "-YYYY-MM-DD" from its UTC day appended.
    auto slug = slug_words(title, slug_max_length);
    if (slug.empty()) slug = "event";
    if (!repeating) return slug;
    const std::chrono::sys_time<std::chrono::milliseconds> start{std::chrono::milliseconds{start_ms}};
    const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(start)};
    // 16 bytes hold the 11 characters of "-YYYY-MM-DD" plus the terminator.
    char date[16];
    std::snprintf(date, sizeof date, "-%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return slug + date;
}

}  // namespace

// Placeholders are numbered from 1 in the order of values, and each variant alternative is bound
// by std::visit. Plan ids are loaded only after every row has been stepped, using one extra query
// per event.
std::vector<event_record> event_store::query(const std::string& where_and_order, const std::vector<sql_value>& values)
{
    auto rows = db_.prepare(std::string{event_columns} + where_and_order);
    int index = 1;
    for (const auto& value : values) {
        std::visit([&](const auto& each) { rows.bind(index++, each); }, value);
    }
    std::vector<event_record> events;
    while (rows.step()) events.push_back(read_event(rows));
    for (auto& event : events) event.fields.access.plan_ids = read_plan_links(db_, event_plan_links, event.id);
    return events;
}

// Tries base, then base-2, base-3 and so on until the community has no event with that slug. If
// "kick-off-meetup" is taken, the result is "kick-off-meetup-2".
std::string event_store::unique_slug(std::string_view community_id, std::string_view base)
{
    std::string candidate{base};
    for (int suffix = 2;; ++suffix) {
        auto taken = db_.prepare("SELECT 1 FROM events WHERE community_id = ? AND slug = ?");
        taken.bind(1, community_id).bind(2, candidate);
        if (!taken.step()) return candidate;
        candidate = std::string{base} + '-' + std::to_string(suffix);
    }
}

void event_store::write_plans(std::string_view event_id, const event_fields& fields)
{
    write_plan_links(db_, event_plan_links, event_id, fields.access.is_free, fields.access.plan_ids);
}

// Runs in one transaction, so a failed insert writes no part of the series. starts must hold at
// least one time, because the first inserted id is the one read back after the commit.
event_record event_store::create_series(std::string_view community_id, std::string_view creator_id,
                                        const event_fields& fields, const std::vector<std::int64_t>& starts,
                                        std::int64_t now_ms)
{
    transaction work{db_};
    const auto series = security::new_guid();
    std::string first;
    for (const auto start : starts) {
        const auto id = security::new_guid();
        if (first.empty()) first = id;
        auto insert = db_.prepare(
            "INSERT INTO events (id, community_id, created_by, series_id, slug, title, description, event_date, "
            "is_free, price_cents, recurrence_type, created_at, updated_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // A slug counts as repeating only when more than one start exists, so a series that
        // expands to one start gets a plain slug. unique_slug checks inside the same transaction,
        // so it also sees the rows already inserted for this series.
        insert.bind(1, id)
            .bind(2, community_id)
            .bind(3, creator_id)
            .bind(4, series)
            .bind(5, unique_slug(community_id, occurrence_slug(fields.title, start, starts.size() > 1)))
            .bind(6, fields.title)
            .bind(7, fields.description)
            .bind(8, start)
            .bind(9, std::int64_t{fields.access.is_free});
        bind_price(insert, 10, fields.access.price_cents);
        insert.bind(11, fields.recurrence_type).bind(12, now_ms).bind(13, now_ms).run();
        // Each occurrence gets its own copy of the plan links.
        write_plans(id, fields);
    }
    work.commit();
    return *find(first);
}

// Changes one occurrence and its plan links together. The slug, series id and recurrence type stay
// as they were, even when the title changes.
void event_store::update(std::string_view id, const event_fields& fields, std::int64_t now_ms)
{
    transaction work{db_};
    auto change = db_.prepare(
        "UPDATE events SET title = ?, description = ?, event_date = ?, is_free = ?, price_cents = ?, updated_at = ? "
        "WHERE id = ?");
    change.bind(1, fields.title).bind(2, fields.description).bind(3, fields.event_date);
    change.bind(4, std::int64_t{fields.access.is_free});
    bind_price(change, 5, fields.access.price_cents);
    change.bind(6, now_ms).bind(7, id).run();
    write_plans(id, fields);
    work.commit();
}

void event_store::update_series(std::string_view series_id, const event_fields& fields, std::int64_t shift_ms,
                                std::int64_t now_ms)
{
    // Adding the shift in SQL moves each occurrence by the same amount, so the spacing between
    // occurrences is kept.
    transaction work{db_};
    auto change = db_.prepare(
        "UPDATE events SET title = ?, description = ?, event_date = event_date + ?, is_free = ?, price_cents = ?, "
        "updated_at = ? WHERE series_id = ?");
    change.bind(1, fields.title).bind(2, fields.description).bind(3, shift_ms);
    change.bind(4, std::int64_t{fields.access.is_free});
    bind_price(change, 5, fields.access.price_cents);
    change.bind(6, now_ms).bind(7, series_id).run();
    std::vector<std::string> ids;
    {
        auto members = db_.prepare("SELECT id FROM events WHERE series_id = ?");
        members.bind(1, series_id);
        while (members.step()) ids.push_back(members.text(0));
    }
    for (const auto& id : ids) write_plans(id, fields);
    work.commit();
}

// Deletes by id in a single statement, without opening a transaction.
void event_store::remove(std::string_view id)
{
    auto statement = db_.prepare("DELETE FROM events WHERE id = ?");
    statement.bind(1, id).run();
}

// Deletes every occurrence that shares the series id.
void event_store::remove_series(std::string_view series_id)
{
    auto statement = db_.prepare("DELETE FROM events WHERE series_id = ?");
    statement.bind(1, series_id).run();
}

std::optional<event_record> event_store::find(std::string_view id)
{
    auto found = query("WHERE e.id = ?", {std::string{id}});
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

std::optional<event_record> event_store::find_by_slug(std::string_view community_id, std::string_view slug)
{
    auto found = query("WHERE e.community_id = ? AND e.slug = ?", {std::string{community_id}, std::string{slug}});
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

// Returns 0 when no row comes back.
std::int64_t event_store::series_count(std::string_view series_id)
{
    auto count = db_.prepare("SELECT COUNT(*) FROM events WHERE series_id = ?");
    count.bind(1, series_id);
    return count.step() ? count.integer(0) : 0;
}

// The false key (0) sorts first, so upcoming events come before past ones. Upcoming events are
// ordered soonest first; past events are ordered by negated date, so the most recent comes first.
// With now = 100 and dates 150, 120, 90 and 50, the order is 120, 150, 90, 50. The id breaks ties
// so pages stay stable.
std::vector<event_record> event_store::feed(std::string_view community_id, std::int64_t now_ms, std::int64_t offset,
                                            std::int64_t limit)
{
    return query(
        "WHERE e.community_id = ? ORDER BY e.event_date < ?, "
        "CASE WHEN e.event_date >= ? THEN e.event_date ELSE -e.event_date END, e.id LIMIT ? OFFSET ?",
        {std::string{community_id}, now_ms, now_ms, limit, offset});
}

// Counts every event row of the community, past and upcoming alike.
std::int64_t event_store::count(std::string_view community_id)
{
    auto count = db_.prepare("SELECT COUNT(*) FROM events WHERE community_id = ?");
    count.bind(1, community_id);
    return count.step() ? count.integer(0) : 0;
}

// Half-open range: an event exactly at to_ms belongs to the next range.
std::vector<event_record> event_store::between(std::string_view community_id, std::int64_t from_ms, std::int64_t to_ms)
{
    return query("WHERE e.community_id = ? AND e.event_date >= ? AND e.event_date < ? ORDER BY e.event_date, e.id",
                 {std::string{community_id}, from_ms, to_ms});
}

event_page event_store::list(std::string_view community_id, const event_filter& filter)
{
    // The search is escaped so that % and _ in it match literally. An empty search becomes "%%",
    // which matches every title.
    std::string where = "WHERE e.community_id = ? AND e.title LIKE ? ESCAPE '\\'";
    std::vector<sql_value> values{std::string{community_id}, "%" + escape_like(filter.search) + "%"};
    if (filter.upcoming) {
        where += *filter.upcoming ? " AND e.event_date >= ?" : " AND e.event_date < ?";
        values.emplace_back(filter.now_ms);
    }
    event_page page;
    {
        // The count reuses the same clause and values before limit and offset are appended. The
        // alias e is needed because the clause refers to e.
        auto count = db_.prepare("SELECT COUNT(*) FROM events e " + where);
        int index = 1;
        for (const auto& value : values) {
            std::visit([&](const auto& each) { count.bind(index++, each); }, value);
        }
        if (count.step()) page.total_count = count.integer(0);
    }
    values.emplace_back(filter.limit);
    values.emplace_back(filter.offset);
    // The administrators' list shows the latest dates first.
    page.events = query(where + " ORDER BY e.event_date DESC, e.id LIMIT ? OFFSET ?", values);
    return page;
}

}  // namespace cloverhub::store
