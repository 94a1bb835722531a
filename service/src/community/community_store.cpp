/*
 * Reads and writes communities and their memberships in SQL through the shared database handle.
 * Every community read goes through query, which joins the owner's user row and counts the members
 * who are not blocked, so each record carries an owner name and a member count. A membership row
 * with blocked_at set is never deleted: it keeps its place but is left out of counts, roles,
 * listings and lookups. create wraps the community insert and the owner's membership in one
 * transaction and then reads the result back through find. update builds its SET clause from only
 * the fields the caller supplied.
 */
#include "community/community_store.hpp"

#include "common/slugs.hpp"
#include "security/random.hpp"
#include "store/text_fields.hpp"

#include <algorithm>
#include <array>

namespace cloverhub::store {

namespace {

// How many columns select_columns lists before the text columns (indices 0 to 11), and so the
// index where read_text_columns starts; adding a fixed column means raising this and shifting
// read_community.
constexpr int fixed_columns = 12;
// Long enough for a readable address, short enough for a URL bar.
constexpr std::size_t slug_max_length = 60;

std::string select_columns()
{
    // The owner name is display_name unless it is NULL or empty, then "first last"; the count at
    // index 11 leaves out blocked members.
    std::string columns =
        "c.id, c.slug, c.name, c.description, c.category, c.owner_id, "
        "COALESCE(NULLIF(u.display_name, ''), u.first_name || ' ' || u.last_name), "
        "c.comments_enabled, c.custom_domain_verified, c.support_inbox_enabled, c.created_at, "
        "(SELECT COUNT(*) FROM community_members m WHERE m.community_id = c.id AND m.blocked_at IS NULL)";
    // Text columns land after the 12 fixed ones, so their positions begin at fixed_columns.
    append_text_columns(columns, "c.", community_text_fields);
    return columns;
}

community_record read_community(const statement& row)
{
    // Reads are positional and must follow select_columns' order exactly; the three flags are
    // stored as integers and any nonzero value means true.
    community_record community{
        row.text(0), row.text(1),         row.text(2),         row.text(3),         row.text(4),     row.text(5),
        row.text(6), row.integer(7) != 0, row.integer(8) != 0, row.integer(9) != 0, row.integer(10), row.integer(11),
        {}};
    read_text_columns(row, fixed_columns, community_text_fields, community.texts);
    return community;
}

// Slugs that would be shadowed by the literal paths under /api/community.
constexpr std::array<std::string_view, 5> reserved_slugs{"mine", "browse", "resolve-domain", "slug", "by-slug"};

std::string slug_base(std::string_view name)
{
    // An empty result falls back to "community"; a reserved word gets a suffix, so "browse"
    // becomes "browse-community".
    auto slug = slug_words(name, slug_max_length);
    if (slug.empty()) {
        return "community";
    }
    if (std::ranges::find(reserved_slugs, slug) != reserved_slugs.end()) {
        slug += "-community";
    }
    return slug;
}

}  // namespace

community_store::community_store(database& db) : db_(db)
{
}

// where_and_order is appended verbatim after the join, and values fill its ? placeholders from 1
// in order, so the caller must pass one value per placeholder. The inner join leaves out any
// community whose owner has no users row.
std::vector<community_record> community_store::query(const std::string& where_and_order,
                                                     const std::vector<std::string>& values)
{
    auto statement = db_.prepare("SELECT " + select_columns() +
                                 " FROM communities c JOIN users u ON u.id = c.owner_id " + where_and_order);
    int index = 1;
    for (const auto& value : values) {
        statement.bind(index++, value);
    }
    std::vector<community_record> rows;
    while (statement.step()) {
        rows.push_back(read_community(statement));
    }
    return rows;
}

std::string community_store::unique_slug(std::string_view name)
{
    const auto base = slug_base(name);
    auto candidate = base;
    // Tries the base first, then appends 2, 3 and so on until no community holds the candidate;
    // with "book-club" and "book-club-2" taken, the result is "book-club-3".
    for (int suffix = 2;; ++suffix) {
        auto taken = db_.prepare("SELECT 1 FROM communities WHERE slug = ?");
        taken.bind(1, candidate);
        if (!taken.step()) {
            return candidate;
        }
        candidate = base + "-" + std::to_string(suffix);
    }
}

community_record community_store::create(const new_community& community, std::int64_t now_ms)
{
    // The community row and the owner's membership are committed together; commit is only reached
    // after both writes ran.
    transaction work{db_};
    const auto id = security::new_guid();
    auto insert = db_.prepare(
        "INSERT INTO communities (id, slug, name, description, category, owner_id, created_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)");
    // The slug is picked inside the same transaction as the insert that claims it.
    insert.bind(1, id).bind(2, unique_slug(community.name)).bind(3, community.name);
    insert.bind(4, community.description).bind(5, community.category).bind(6, community.owner_id);
    insert.bind(7, now_ms);
    insert.run();
    set_role(id, community.owner_id, community_role::owner, now_ms);
    work.commit();
    // Reads the new row back so the returned record carries the owner name, member count and
    // column values the table filled in.
    return *find(id);
}

std::optional<community_record> community_store::find(std::string_view id_or_slug)
{
    // A GUID-shaped key is matched against lower(?), so an id given in upper case still finds the
    // community; anything else is taken as an exact slug.
    auto rows = security::is_guid(id_or_slug) ? query("WHERE c.id = lower(?)", {std::string{id_or_slug}})
                                              : query("WHERE c.slug = ?", {std::string{id_or_slug}});
    if (rows.empty()) {
        return std::nullopt;
    }
    return std::move(rows.front());
}

std::optional<community_record> community_store::find_by_domain(std::string_view domain)
{
    // Only the first matching row is returned.
    auto rows = query("WHERE c.custom_domain = ?", {std::string{domain}});
    if (rows.empty()) {
        return std::nullopt;
    }
    return std::move(rows.front());
}

std::vector<membership_record> community_store::for_member(std::string_view user_id)
{
    auto roles = db_.prepare(
        "SELECT community_id, role FROM community_members WHERE user_id = ? AND blocked_at IS NULL "
        "ORDER BY joined_at DESC");
    roles.bind(1, user_id);
    std::vector<std::pair<std::string, int>> memberships;
    // Memberships are gathered in full before any find call, and each community is then loaded
    // through find, so the result keeps the joined_at DESC order.
    while (roles.step()) {
        memberships.emplace_back(roles.text(0), static_cast<int>(roles.integer(1)));
    }
    std::vector<membership_record> result;
    for (auto& [id, role] : memberships) {
        // A membership whose community find no longer returns is dropped rather than reported.
        if (auto community = find(id)) {
            result.push_back({std::move(*community), static_cast<community_role>(role)});
        }
    }
    return result;
}

std::vector<community_record> community_store::all(std::optional<std::string_view> category)
{
    // "12" is the 12th selected column, the member count subquery, so this sorts largest first
    // with older communities winning ties; a column added before it in select_columns would change
    // what is sorted.
    constexpr std::string_view order = " ORDER BY 12 DESC, c.created_at ASC";
    if (category) {
        return query("WHERE c.category = ?" + std::string{order}, {std::string{*category}});
    }
    return query(std::string{order}, {});
}

std::vector<category_count> community_store::categories()
{
    // Counts every community in each category; categories come back in name order.
    auto statement = db_.prepare("SELECT category, COUNT(*) FROM communities GROUP BY category ORDER BY category");
    std::vector<category_count> result;
    while (statement.step()) {
        result.push_back({statement.text(0), statement.integer(1)});
    }
    return result;
}

std::vector<member_summary> community_store::recent_members(std::string_view community_id, int limit)
{
    auto statement = db_.prepare(
        "SELECT u.id, u.username, u.first_name, u.last_name, u.profile_image_url, u.profile_color "
        "FROM community_members m JOIN users u ON u.id = m.user_id WHERE m.community_id = ? "
        "AND m.blocked_at IS NULL ORDER BY m.joined_at DESC LIMIT ?");
    // Blocked members are skipped and the newest joins come first; limit caps the rows.
    statement.bind(1, community_id).bind(2, std::int64_t{limit});
    std::vector<member_summary> result;
    while (statement.step()) {
        // Username and profile image are read as optional, so a NULL in those columns stays empty
        // instead of becoming a string.
        result.push_back({statement.text(0), statement.optional_text(1), statement.text(2), statement.text(3),
                          statement.optional_text(4), statement.text(5)});
    }
    return result;
}

std::optional<community_role> community_store::role_of(std::string_view community_id, std::string_view user_id)
{
    // A blocked member keeps the row but none of a member's rights.
    auto statement =
        db_.prepare("SELECT role FROM community_members WHERE community_id = ? AND user_id = ? AND blocked_at IS NULL");
    statement.bind(1, community_id).bind(2, user_id);
    // No row, or only a blocked one, gives nothing.
    if (!statement.step()) {
        return std::nullopt;
    }
    return static_cast<community_role>(statement.integer(0));
}

join_result community_store::join(std::string_view community_id, std::string_view user_id,
                                  const std::optional<std::string>& referral_code, std::int64_t now_ms)
{
    // New joins always get role 0 (member). An existing row for this community and user makes the
    // insert a no-op, which is why a blocked member cannot rejoin by joining again.
    auto insert = db_.prepare(
        "INSERT OR IGNORE INTO community_members (id, community_id, user_id, role, referral_code, "
        "joined_at) VALUES (?, ?, ?, 0, ?, ?)");
    insert.bind(1, security::new_guid()).bind(2, community_id).bind(3, user_id).bind(4, referral_code);
    insert.bind(5, now_ms).run();
    // A changed row means the insert went through; otherwise the existing row decides between
    // blocked and already a member.
    if (db_.changes() > 0) {
        return join_result::joined;
    }
    auto blocked = db_.prepare(
        "SELECT 1 FROM community_members WHERE community_id = ? AND user_id = ? AND blocked_at IS NOT NULL");
    blocked.bind(1, community_id).bind(2, user_id);
    return blocked.step() ? join_result::blocked : join_result::already_member;
}

void community_store::set_role(std::string_view community_id, std::string_view user_id, community_role role,
                               std::int64_t now_ms)
{
    // A new row gets a fresh id and joined_at; on an existing row only the role changes, so its
    // id, join time and blocked_at stay, and a blocked member stays blocked.
    auto upsert = db_.prepare(
        "INSERT INTO community_members (id, community_id, user_id, role, joined_at) VALUES (?, ?, ?, ?, ?) "
        "ON CONFLICT (community_id, user_id) DO UPDATE SET role = excluded.role");
    upsert.bind(1, security::new_guid()).bind(2, community_id).bind(3, user_id);
    upsert.bind(4, std::int64_t{static_cast<int>(role)}).bind(5, now_ms);
    upsert.run();
}

bool community_store::domain_taken(std::string_view domain, std::string_view except_id)
{
    // Pass the community's own id as except_id so keeping its current domain does not count as
    // taken.
    auto statement = db_.prepare("SELECT 1 FROM communities WHERE custom_domain = ? AND id <> ?");
    statement.bind(1, domain).bind(2, except_id);
    return statement.step();
}

// Example: a name and comments_enabled = false give "name = ?, comments_enabled = ?", binding the
// name at 1, 0 at 2 and the id at 3.
void community_store::update(std::string_view id, const community_update& update)
{
    std::string assignments;
    std::vector<std::optional<std::string>> texts;
    std::vector<std::int64_t> flags;
    const auto add = [&](std::string_view column) {
        assignments.append(assignments.empty() ? "" : ", ").append(column).append(" = ?");
    };
    // Texts are bound first and flags after them, so the columns are added in that order too.
    const auto text = [&](std::string_view column, const std::optional<std::string>& value) {
        add(column);
        texts.push_back(value);
    };
    if (update.name) text("name", update.name);
    if (update.description) text("description", update.description);
    if (update.category) text("category", update.category);
    for (const auto& [name, value] : update.texts) {
        // Names without a known column are skipped; a null value is still bound, which clears the
        // column.
        if (const auto column = text_column_for(community_text_fields, name)) {
            text(*column, value);
        }
    }
    // Any customDomain entry, including one that clears it, resets verification.
    if (update.texts.contains("customDomain")) {
        // A changed domain has to be proven again.
        add("custom_domain_verified");
        flags.push_back(0);
    }
    if (update.comments_enabled) {
        add("comments_enabled");
        flags.push_back(*update.comments_enabled ? 1 : 0);
    }
    if (update.support_inbox_enabled) {
        add("support_inbox_enabled");
        flags.push_back(*update.support_inbox_enabled ? 1 : 0);
    }
    // Nothing supplied means no statement at all.
    if (assignments.empty()) {
        return;
    }
    auto statement = db_.prepare("UPDATE communities SET " + assignments + " WHERE id = ?");
    int index = 1;
    for (const auto& value : texts) {
        statement.bind(index++, value);
    }
    for (const auto value : flags) {
        statement.bind(index++, value);
    }
    // The id always takes the placeholder after the last value, matching the trailing WHERE.
    statement.bind(index, id);
    statement.run();
}

}  // namespace cloverhub::store
