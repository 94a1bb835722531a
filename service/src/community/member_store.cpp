/*
 * Reads and changes a community's memberships for its administrators through prepared SQL. Every
 * read of member rows goes through rows, which joins each membership to its user, binds values in
 * order and turns each result row into a member_row with read_member. list builds its conditions
 * once with filtered and runs them twice: first for the total count, then with LIMIT and OFFSET
 * appended for the page itself. stats counts straight from community_members, and the writes
 * change single memberships by id.
 */
#include "community/member_store.hpp"

#include <variant>

namespace cloverhub::store {

namespace {

using sql_value = std::variant<std::string, std::int64_t>;

// Thirteen columns in the order read_member reads them by index, so adding or moving one means
// changing both. The plan is the newest subscription not canceled, the revenue sums all the
// member's payments in this community, and the last login is the user's newest session in any
// community.
constexpr std::string_view member_columns =
    "m.id, m.user_id, u.first_name, u.last_name, u.email, u.profile_image_url, u.profile_color, m.role, "
    "(SELECT p.name FROM subscriptions s JOIN billing_plans p ON p.id = s.plan_id "
    "WHERE s.community_id = m.community_id AND s.user_id = m.user_id AND s.status <> 'canceled' "
    "ORDER BY s.created_at DESC LIMIT 1), "
    "(SELECT SUM(pay.amount_cents) FROM payments pay WHERE pay.community_id = m.community_id "
    "AND pay.user_id = m.user_id), "
    "m.joined_at, m.blocked_at, (SELECT MAX(se.created_at) FROM sessions se WHERE se.user_id = m.user_id)";

constexpr std::string_view member_tables = " FROM community_members m JOIN users u ON u.id = m.user_id ";

// Names and then the membership id break ties between members who joined at the same time, so the
// order is fixed and pages of list neither repeat nor skip rows.
constexpr std::string_view newest_first =
    " ORDER BY m.joined_at DESC, u.first_name COLLATE NOCASE, u.last_name COLLATE NOCASE, m.id";

// Conditions are fixed SQL; whatever a request supplies reaches the statement as a bound value.
struct where_clause {
    std::string sql;
    std::vector<sql_value> values;

    // Each condition's placeholders must come with their values in the same order, since bind_all
    // numbers them in the order they were added.
    void add(std::string_view condition, std::vector<sql_value> bound = {})
    {
        sql.append(sql.empty() ? "WHERE " : " AND ").append(condition);
        for (auto& value : bound) values.push_back(std::move(value));
    }
};

void bind_all(statement& query, const std::vector<sql_value>& values)
{
    int index = 1;
    for (const auto& value : values) {
        std::visit([&](const auto& each) { query.bind(index++, each); }, value);
    }
}

std::optional<std::int64_t> optional_integer(const statement& row, int column)
{
    return row.is_null(column) ? std::nullopt : std::optional{row.integer(column)};
}

member_row read_member(const statement& row)
{
    return {row.text(0),
            row.text(1),
            row.text(2),
            row.text(3),
            row.text(4),
            row.optional_text(5),
            row.text(6),
            static_cast<community_role>(row.integer(7)),
            row.optional_text(8),
            row.integer(9),
            row.integer(10),
            optional_integer(row, 11),
            optional_integer(row, 12)};
}

where_clause filtered(std::string_view community_id, const member_filter& filter)
{
    where_clause where;
    where.add("m.community_id = ?", {std::string{community_id}});
    where.add(filter.blocked ? "m.blocked_at IS NOT NULL" : "m.blocked_at IS NULL");
    if (!filter.search.empty()) {
        // The search text is matched literally: LIKE's wildcards in it are escaped.
        std::string pattern = "%";
        // For example the search ann becomes %ann%, bound to all four placeholders, so it matches
        // Joanna as a first name and, through the joined full name, Ann Lee.
        pattern.append(escape_like(filter.search)).append("%");
        where.add(
            "(u.first_name LIKE ? ESCAPE '\\' OR u.last_name LIKE ? ESCAPE '\\' "
            "OR (u.first_name || ' ' || u.last_name) LIKE ? ESCAPE '\\' OR u.email LIKE ? ESCAPE '\\')",
            {pattern, pattern, pattern, pattern});
    }
    if (filter.role) {
        where.add("m.role = ?", {std::int64_t{static_cast<int>(*filter.role)}});
    }
    // A group narrows further on top of any role filter; admins means every role numbered at or
    // above admin, and new_this_month compares joined_at with the caller's month_start_ms.
    switch (filter.group) {
        case member_group::everyone: break;
        case member_group::admins:
            where.add("m.role >= ?", {std::int64_t{static_cast<int>(community_role::admin)}});
            break;
        case member_group::paid:
            where.add("m.role = ?", {std::int64_t{static_cast<int>(community_role::paid_member)}});
            break;
        case member_group::new_this_month: where.add("m.joined_at >= ?", {filter.month_start_ms}); break;
    }
    return where;
}

}  // namespace

std::vector<member_row> member_store::rows(const std::string& where_and_order, const std::vector<sql_value>& values)
{
    auto query = db_.prepare("SELECT " + std::string{member_columns} + std::string{member_tables} + where_and_order);
    bind_all(query, values);
    std::vector<member_row> found;
    while (query.step()) found.push_back(read_member(query));
    return found;
}

member_page member_store::list(std::string_view community_id, const member_filter& filter)
{
    auto where = filtered(community_id, filter);
    member_page page;
    auto total = db_.prepare("SELECT COUNT(*)" + std::string{member_tables} + where.sql);
    bind_all(total, where.values);
    // The count runs on the filter's values alone, before the LIMIT and OFFSET values are appended
    // below, so total_count covers matches over all pages; no result row gives 0.
    page.total_count = total.step() ? total.integer(0) : 0;
    where.values.emplace_back(std::int64_t{filter.page_size});
    where.values.emplace_back(std::int64_t{filter.page - 1} * filter.page_size);
    page.members = rows(where.sql + std::string{newest_first} + " LIMIT ? OFFSET ?", where.values);
    return page;
}

std::vector<member_row> member_store::everyone(std::string_view community_id)
{
    // Only the community is filtered, so blocked members are included.
    return rows("WHERE m.community_id = ?" + std::string{newest_first}, {std::string{community_id}});
}

member_stats member_store::stats(std::string_view community_id, std::int64_t month_start_ms)
{
    // SUM of nothing is NULL, which reads as 0.
    auto counts = db_.prepare(
        "SELECT SUM(blocked_at IS NULL), SUM(blocked_at IS NULL AND role >= ?2), "
        "SUM(blocked_at IS NULL AND role = ?3), SUM(blocked_at IS NULL AND joined_at >= ?4), "
        "SUM(blocked_at IS NOT NULL) FROM community_members WHERE community_id = ?1");
    // The SQL numbers its parameters, so each value is bound to the place it names rather than by
    // order.
    counts.bind(1, community_id)
        .bind(2, std::int64_t{static_cast<int>(community_role::admin)})
        .bind(3, std::int64_t{static_cast<int>(community_role::paid_member)})
        .bind(4, month_start_ms);
    if (!counts.step()) {
        return {};
    }
    return {counts.integer(0), counts.integer(1), counts.integer(2), counts.integer(3), counts.integer(4)};
}

std::optional<member_row> member_store::find(std::string_view community_id, std::string_view member_id)
{
    // Requiring the community as well as the id means a membership of another community is not
    // found.
    auto found = rows("WHERE m.community_id = ? AND m.id = ?", {std::string{community_id}, std::string{member_id}});
    if (found.empty()) {
        return std::nullopt;
    }
    return std::move(found.front());
}

void member_store::set_role(std::string_view member_id, community_role role)
{
    auto change = db_.prepare("UPDATE community_members SET role = ? WHERE id = ?");
    change.bind(1, std::int64_t{static_cast<int>(role)}).bind(2, member_id).run();
}

void member_store::remove(std::string_view member_id)
{
    auto change = db_.prepare("DELETE FROM community_members WHERE id = ?");
    change.bind(1, member_id).run();
}

void member_store::block(std::string_view member_id, std::int64_t now_ms)
{
    // Blocking also drops the role to 0 and unblocking does not restore it, so a former admin
    // comes back as a plain member.
    auto change = db_.prepare("UPDATE community_members SET role = 0, blocked_at = ? WHERE id = ?");
    change.bind(1, now_ms).bind(2, member_id).run();
}

void member_store::unblock(std::string_view member_id)
{
    auto change = db_.prepare("UPDATE community_members SET role = 0, blocked_at = NULL WHERE id = ?");
    change.bind(1, member_id).run();
}

}  // namespace cloverhub::store
