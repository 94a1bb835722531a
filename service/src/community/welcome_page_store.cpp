/*
 * Keeps welcome pages in the welcome_pages table, one row per community and plan, where a missing
 * plan stands for the page without a plan. Every query selects the same column list and turns each
 * row into a record through read, so the two must change together. get_or_create inserts a blank
 * row and reads back whichever row holds that pair, while shown_to prefers the plan's own enabled
 * page over the plan-less one.
 */
#include "community/welcome_page_store.hpp"

#include "security/random.hpp"

namespace cloverhub::store {

namespace {

constexpr std::string_view columns =
    "SELECT id, community_id, plan_id, content, is_enabled, updated_at, video_id, video_status, playback_id "
    "FROM welcome_pages ";

// Column indexes follow the order in columns; is_enabled is stored as an integer, and any non-zero
// value reads as true.
welcome_page_record read(const statement& row)
{
    return {row.text(0),    row.text(1),          row.optional_text(2), row.text(3),         row.integer(4) != 0,
            row.integer(5), row.optional_text(6), row.integer(7),       row.optional_text(8)};
}

}  // namespace

welcome_page_record welcome_page_store::get_or_create(std::string_view community_id,
                                                      const std::optional<std::string>& plan_id, std::int64_t now_ms)
{
    // When the insert conflicts with an existing row for the pair, OR IGNORE drops it without an
    // error, so the lookup below returns the existing page rather than a blank one.
    auto insert = db_.prepare(
        "INSERT OR IGNORE INTO welcome_pages (id, community_id, plan_id, created_at, updated_at) VALUES (?, ?, ?, ?, "
        "?)");
    insert.bind(1, security::new_guid()).bind(2, community_id).bind(3, plan_id).bind(4, now_ms).bind(5, now_ms);
    insert.run();
    auto found =
        db_.prepare(std::string{columns} + "WHERE community_id = ? AND COALESCE(plan_id, '') = COALESCE(?, '')");
    found.bind(1, community_id).bind(2, plan_id);
    found.step();
    return read(found);
}

std::optional<welcome_page_record> welcome_page_store::find(std::string_view id)
{
    auto statement = db_.prepare(std::string{columns} + "WHERE id = ?");
    statement.bind(1, id);
    if (!statement.step()) return std::nullopt;
    return read(statement);
}

std::vector<welcome_page_record> welcome_page_store::all(std::string_view community_id)
{
    auto statement =
        db_.prepare(std::string{columns} + "WHERE community_id = ? ORDER BY plan_id IS NOT NULL, created_at");
    statement.bind(1, community_id);
    std::vector<welcome_page_record> out;
    while (statement.step()) out.push_back(read(statement));
    return out;
}

void welcome_page_store::update(std::string_view id, std::string_view content, bool is_enabled, std::int64_t now_ms)
{
    auto statement = db_.prepare("UPDATE welcome_pages SET content = ?, is_enabled = ?, updated_at = ? WHERE id = ?");
    // true binds as 1 and false as 0, which is the value shown_to tests with is_enabled = 1.
    statement.bind(1, content).bind(2, std::int64_t{is_enabled}).bind(3, now_ms).bind(4, id);
    statement.run();
}

void welcome_page_store::set_video(std::string_view id, const std::optional<std::string>& video_id, std::int64_t status,
                                   const std::optional<std::string>& playback_id)
{
    auto statement =
        db_.prepare("UPDATE welcome_pages SET video_id = ?, video_status = ?, playback_id = ? WHERE id = ?");
    // updated_at is left alone, so a video change does not move the page's content timestamp.
    statement.bind(1, video_id).bind(2, status).bind(3, playback_id).bind(4, id);
    statement.run();
}

std::optional<welcome_page_record> welcome_page_store::shown_to(std::string_view community_id,
                                                                const std::optional<std::string>& plan_id)
{
    // The plan's own page wins; an empty or switched-off page counts as none.
    auto statement = db_.prepare(std::string{columns} +
                                 "WHERE community_id = ? AND is_enabled = 1 AND (plan_id IS NULL OR plan_id = ?) "
                                 "ORDER BY plan_id IS NULL LIMIT 1");
    // With no plan, plan_id = NULL never holds and only the plan-less page can match. Otherwise
    // ORDER BY plan_id IS NULL puts the plan's own page (0) before the plan-less one (1), and
    // LIMIT 1 keeps only the first.
    statement.bind(1, community_id).bind(2, plan_id);
    if (!statement.step()) return std::nullopt;
    return read(statement);
}

}  // namespace cloverhub::store
