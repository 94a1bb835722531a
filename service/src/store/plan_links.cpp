/*
 * Reads and replaces the rows of a plan link table for one owner, building the SQL from the table
 * and column names in plan_link_table and binding ids as parameters.
 */
#include "store/plan_links.hpp"

namespace cloverhub::store {

std::vector<std::string> read_plan_links(database& db, const plan_link_table& links, std::string_view owner_id)
{
    // Results are sorted by plan_id, and an owner with no links gives an empty vector.
    auto rows = db.prepare("SELECT plan_id FROM " + std::string{links.table} + " WHERE " +
                           std::string{links.owner_column} + " = ? ORDER BY plan_id");
    rows.bind(1, owner_id);
    std::vector<std::string> plans;
    while (rows.step()) plans.push_back(rows.text(0));
    return plans;
}

void write_plan_links(database& db, const plan_link_table& links, std::string_view owner_id, bool is_free,
                      const std::vector<std::string>& plan_ids)
{
    const std::string table{links.table};
    const std::string owner{links.owner_column};
    auto clear = db.prepare("DELETE FROM " + table + " WHERE " + owner + " = ?");
    clear.bind(1, owner_id).run();
    // This runs after the delete, so free content ends with no links whatever plan_ids holds.
    if (is_free) return;
    for (const auto& plan : plan_ids) {
        // OR IGNORE turns a plan id listed twice into a single row.
        auto insert = db.prepare("INSERT OR IGNORE INTO " + table + " (" + owner + ", plan_id) VALUES (?, ?)");
        insert.bind(1, owner_id).bind(2, plan).run();
    }
}

}  // namespace cloverhub::store
