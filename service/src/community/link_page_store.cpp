/*
 * Stores one link page per community in link_pages, with the links kept as JSON array text in a
 * single column. `save` writes that text and `find` reads it back into page_link values.
 */
#include "community/link_page_store.hpp"

#include <nlohmann/json.hpp>

namespace cloverhub::store {

std::optional<link_page> link_page_store::find(std::string_view community_id)
{
    auto statement = db_.prepare(
        "SELECT background_color, is_enabled, community_link_text, links FROM link_pages WHERE community_id = ?");
    statement.bind(1, community_id);
    if (!statement.step()) return std::nullopt;
    link_page page{statement.optional_text(0), statement.integer(1) != 0, statement.optional_text(2), {}};
    // Parsing with exceptions off turns unreadable text into a non-array value, so such a row
    // reads as a page with no links. Missing keys fall back to an empty string or order 0.
    const auto links = nlohmann::json::parse(statement.text(3), nullptr, false);
    if (links.is_array()) {
        for (const auto& link : links) {
            page.links.push_back({link.value("title", ""), link.value("url", ""), link.value("sortOrder", 0)});
        }
    }
    return page;
}

void link_page_store::save(std::string_view community_id, const link_page& page, std::int64_t now_ms)
{
    auto links = nlohmann::json::array();
    for (const auto& link : page.links) {
        links.push_back({{"title", link.title}, {"url", link.url}, {"sortOrder", link.sort_order}});
    }
    // Inserts the row, or on a later save for the same community overwrites every column. The page
    // is thus replaced whole, and updated_at records the time of the save.
    auto statement = db_.prepare(
        "INSERT INTO link_pages (community_id, background_color, is_enabled, community_link_text, links, updated_at) "
        "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (community_id) DO UPDATE SET background_color = "
        "excluded.background_color, "
        "is_enabled = excluded.is_enabled, community_link_text = excluded.community_link_text, links = excluded.links, "
        "updated_at = excluded.updated_at");
    statement.bind(1, community_id)
        .bind(2, page.background_color)
        .bind(3, std::int64_t{page.is_enabled})
        .bind(4, page.community_link_text)
        .bind(5, links.dump())
        .bind(6, now_ms);
    statement.run();
}

}  // namespace cloverhub::store
