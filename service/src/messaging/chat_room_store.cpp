/*
 * Stores a community's chat rooms, room groups, room-to-plan links, and each user's read marks and
 * mutes in the database held in db_. Room reads go through query_rooms, which builds one SELECT
 * from a caller's WHERE fragment and then fills each room's plan list with a second query per
 * room. Writes that touch several rows (create, update, reorder, reorder_groups) run inside a
 * transaction and commit at the end. create and update rewrite plan links through set_plans inside
 * that same transaction. Read marks and unread checks are passed to read_marks with the room_reads
 * table description, while mutes are plain rows in chat_room_mutes.
 */
#include "messaging/chat_room_store.hpp"

#include "messaging/read_marks.hpp"
#include "security/random.hpp"

namespace cloverhub::store {

namespace {

// Table description that mark_read and has_unread give to read_marks, so room read marks use the
// shared read-mark logic on chat_room_reads.
constexpr read_mark_table room_reads{"room", "chat_room_reads", "room_id"};

// Column order is positional: read_room reads these columns by index 0 to 8, so adding or moving a
// column here means changing read_room too.
constexpr std::string_view room_columns =
    "r.id, r.community_id, r.group_id, r.name, r.description, r.is_active, r.is_admin_only, r.is_free, "
    "r.sort_order";

// Builds the record in the member order of chat_room_record. Any nonzero integer flag becomes
// true, and plan_ids starts empty because query_rooms loads it separately.
chat_room_record read_room(const statement& row)
{
    return {row.text(0),         row.text(1),         row.optional_text(2), row.text(3),    row.optional_text(4),
            row.integer(5) != 0, row.integer(6) != 0, row.integer(7) != 0,  row.integer(8), {}};
}

// Expects the five columns in the order that groups and find_group select them: id, community_id,
// name, is_active, sort_order.
chat_room_group_record read_group(const statement& row)
{
    return {row.text(0), row.text(1), row.text(2), row.integer(3) != 0, row.integer(4)};
}

}  // namespace

// The where fragment is pasted into the SQL text and value is bound to parameter 1, so where must
// use a single ? for value.
std::vector<chat_room_record> chat_room_store::query_rooms(const std::string& where, std::string_view value)
{
    // Ungrouped rooms come first, then each group's rooms in group order.
    auto rows = db_.prepare(std::string{"SELECT "} + std::string{room_columns} +
                            " FROM chat_rooms r LEFT JOIN chat_room_groups g ON g.id = r.group_id WHERE " + where +
                            " ORDER BY g.sort_order IS NOT NULL, g.sort_order, r.sort_order, r.created_at");
    // In the ORDER BY above, g.sort_order IS NOT NULL gives 0 for rooms without a group and 1 for
    // grouped ones, and created_at breaks ties between rooms with equal positions.
    rows.bind(1, value);
    std::vector<chat_room_record> rooms;
    while (rows.step()) {
        rooms.push_back(read_room(rows));
    }
    // Plans are loaded only after all rooms are read, with one query per room and each list
    // ordered by plan_id. A room with no plan rows keeps an empty list.
    for (auto& room : rooms) {
        auto plans = db_.prepare("SELECT plan_id FROM chat_room_plans WHERE room_id = ? ORDER BY plan_id");
        plans.bind(1, room.id);
        while (plans.step()) {
            room.plan_ids.push_back(plans.text(0));
        }
    }
    return rooms;
}

std::vector<chat_room_record> chat_room_store::rooms(std::string_view community_id)
{
    return query_rooms("r.community_id = ?", community_id);
}

std::optional<chat_room_record> chat_room_store::find(std::string_view room_id)
{
    // An unknown id gives an empty list and so nullopt.
    auto found = query_rooms("r.id = ?", room_id);
    if (found.empty()) {
        return std::nullopt;
    }
    return std::move(found.front());
}

std::vector<chat_room_group_record> chat_room_store::groups(std::string_view community_id)
{
    // Groups with equal sort_order fall back to creation order.
    auto rows = db_.prepare(
        "SELECT id, community_id, name, is_active, sort_order FROM chat_room_groups "
        "WHERE community_id = ? ORDER BY sort_order, created_at");
    rows.bind(1, community_id);
    std::vector<chat_room_group_record> groups;
    while (rows.step()) {
        groups.push_back(read_group(rows));
    }
    return groups;
}

std::optional<chat_room_group_record> chat_room_store::find_group(std::string_view group_id)
{
    auto row = db_.prepare("SELECT id, community_id, name, is_active, sort_order FROM chat_room_groups WHERE id = ?");
    row.bind(1, group_id);
    if (!row.step()) {
        return std::nullopt;
    }
    return read_group(row);
}

// Replaces the room's whole plan set: every existing link is deleted first, then each id is
// inserted. INSERT OR IGNORE skips a row that breaks a constraint instead of failing. The method
// opens no transaction of its own; create and update call it inside theirs.
void chat_room_store::set_plans(std::string_view room_id, const std::vector<std::string>& plan_ids)
{
    auto clear = db_.prepare("DELETE FROM chat_room_plans WHERE room_id = ?");
    clear.bind(1, room_id).run();
    for (const auto& plan : plan_ids) {
        auto add = db_.prepare("INSERT OR IGNORE INTO chat_room_plans (room_id, plan_id) VALUES (?, ?)");
        add.bind(1, room_id).bind(2, plan).run();
    }
}

std::string chat_room_store::create(std::string_view community_id, const chat_room_fields& fields, std::int64_t now_ms)
{
    transaction work{db_};
    auto id = security::new_guid();
    // The new room's sort_order is computed in the INSERT as one above the highest in the same
    // community and group. group_id IS ?3 also matches NULL to NULL, so ungrouped rooms form one
    // list. With existing positions 0, 1 and 4 the room gets 5; with none, COALESCE gives 0. Plain
    // ? markers count on from the largest number so far, so the last ? is parameter 9 and takes
    // now_ms.
    auto insert = db_.prepare(
        "INSERT INTO chat_rooms (id, community_id, group_id, name, description, is_active, is_admin_only, "
        "is_free, sort_order, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
        "(SELECT COALESCE(MAX(sort_order) + 1, 0) FROM chat_rooms WHERE community_id = ?2 AND group_id IS ?3), ?)");
    insert.bind(1, id)
        .bind(2, community_id)
        .bind(3, fields.group_id)
        .bind(4, fields.name)
        .bind(5, fields.description)
        .bind(6, std::int64_t{fields.is_active})
        .bind(7, std::int64_t{fields.is_admin_only})
        .bind(8, std::int64_t{fields.is_free})
        .bind(9, now_ms);
    insert.run();
    // A free room keeps no plan links, whatever fields.plan_ids holds.
    set_plans(id, fields.is_free ? std::vector<std::string>{} : fields.plan_ids);
    work.commit();
    return id;
}

void chat_room_store::update(std::string_view room_id, const chat_room_fields& fields)
{
    transaction work{db_};
    // Every SET expression sees the row as it was before the update, so group_id IS ?2 compares
    // the new group with the old one. If the group is unchanged, the room keeps its sort_order. If
    // it changed, the room gets one above the highest sort_order in the new group of the same
    // community. community_id is never changed here.
    auto change = db_.prepare(
        "UPDATE chat_rooms SET "
        "sort_order = CASE WHEN group_id IS ?2 THEN sort_order ELSE "
        "(SELECT COALESCE(MAX(o.sort_order) + 1, 0) FROM chat_rooms o "
        "WHERE o.community_id = chat_rooms.community_id AND o.group_id IS ?2) END, "
        "group_id = ?2, name = ?3, description = ?4, is_active = ?5, is_admin_only = ?6, is_free = ?7 "
        "WHERE id = ?1");
    change.bind(1, room_id)
        .bind(2, fields.group_id)
        .bind(3, fields.name)
        .bind(4, fields.description)
        .bind(5, std::int64_t{fields.is_active})
        .bind(6, std::int64_t{fields.is_admin_only})
        .bind(7, std::int64_t{fields.is_free});
    change.run();
    set_plans(room_id, fields.is_free ? std::vector<std::string>{} : fields.plan_ids);
    work.commit();
}

void chat_room_store::remove(std::string_view room_id)
{
    // The schema's trigger removes the room's messages with it.
    auto room = db_.prepare("DELETE FROM chat_rooms WHERE id = ?");
    room.bind(1, room_id).run();
}

void chat_room_store::reorder(std::string_view community_id, const std::vector<room_position>& positions)
{
    transaction work{db_};
    // The community filter means an unknown id, or an id from another community, updates nothing
    // and raises no error. All positions commit together.
    for (const auto& position : positions) {
        auto move = db_.prepare("UPDATE chat_rooms SET group_id = ?, sort_order = ? WHERE id = ? AND community_id = ?");
        move.bind(1, position.group_id).bind(2, position.sort_order).bind(3, position.id).bind(4, community_id).run();
    }
    work.commit();
}

std::string chat_room_store::create_group(std::string_view community_id, std::string_view name, std::int64_t now_ms)
{
    auto id = security::new_guid();
    // Here ?2 fixes parameter 2 as community_id, so the plain ? after it is 3 (name) and the last
    // one is 4 (now_ms). New groups start active and go after the community's highest sort_order,
    // or at 0 when the community has none.
    auto insert = db_.prepare(
        "INSERT INTO chat_room_groups (id, community_id, name, is_active, sort_order, created_at) VALUES "
        "(?, ?2, ?, 1, (SELECT COALESCE(MAX(sort_order) + 1, 0) FROM chat_room_groups WHERE community_id = ?2), ?)");
    insert.bind(1, id).bind(2, community_id).bind(3, name).bind(4, now_ms).run();
    return id;
}

void chat_room_store::update_group(std::string_view group_id, std::string_view name, bool is_active)
{
    auto change = db_.prepare("UPDATE chat_room_groups SET name = ?, is_active = ? WHERE id = ?");
    change.bind(1, name).bind(2, std::int64_t{is_active}).bind(3, group_id).run();
}

void chat_room_store::remove_group(std::string_view group_id)
{
    auto remove = db_.prepare("DELETE FROM chat_room_groups WHERE id = ?");
    remove.bind(1, group_id).run();
}

void chat_room_store::reorder_groups(std::string_view community_id, const std::vector<std::string>& group_ids)
{
    transaction work{db_};
    // Positions follow list order from 0, so ids a, b, c get 0, 1, 2. Groups left out of the list
    // keep their old sort_order, and ids outside the community are not touched.
    std::int64_t position = 0;
    for (const auto& id : group_ids) {
        auto move = db_.prepare("UPDATE chat_room_groups SET sort_order = ? WHERE id = ? AND community_id = ?");
        move.bind(1, position++).bind(2, id).bind(3, community_id).run();
    }
    work.commit();
}

std::optional<std::int64_t> chat_room_store::last_read(std::string_view room_id, std::string_view user_id)
{
    auto row = db_.prepare("SELECT last_read_at FROM chat_room_reads WHERE room_id = ? AND user_id = ?");
    row.bind(1, room_id).bind(2, user_id);
    // No row means the user has never marked the room read.
    if (!row.step()) {
        return std::nullopt;
    }
    return row.integer(0);
}

void chat_room_store::mark_read(std::string_view room_id, std::string_view user_id, std::int64_t at_ms)
{
    read_marks{db_, room_reads}.mark(room_id, user_id, at_ms);
}

bool chat_room_store::has_unread(std::string_view room_id, std::string_view user_id)
{
    return read_marks{db_, room_reads}.has_unread(room_id, user_id);
}

bool chat_room_store::notifications_enabled(std::string_view room_id, std::string_view user_id)
{
    // Notifications are on by default; only a row in chat_room_mutes turns them off.
    auto row = db_.prepare("SELECT 1 FROM chat_room_mutes WHERE room_id = ? AND user_id = ?");
    row.bind(1, room_id).bind(2, user_id);
    return !row.step();
}

bool chat_room_store::toggle_notifications(std::string_view room_id, std::string_view user_id)
{
    // Reads the current state and writes the opposite. If notifications are enabled, a mute row is
    // inserted and false is returned. If they are muted, the row is deleted and true is returned.
    if (notifications_enabled(room_id, user_id)) {
        auto mute = db_.prepare("INSERT OR IGNORE INTO chat_room_mutes (room_id, user_id) VALUES (?, ?)");
        mute.bind(1, room_id).bind(2, user_id).run();
        return false;
    }
    auto unmute = db_.prepare("DELETE FROM chat_room_mutes WHERE room_id = ? AND user_id = ?");
    unmute.bind(1, room_id).bind(2, user_id).run();
    return true;
}

std::vector<std::string> chat_room_store::muted_users(std::string_view room_id)
{
    // The query fixes no order for the returned ids.
    auto rows = db_.prepare("SELECT user_id FROM chat_room_mutes WHERE room_id = ?");
    rows.bind(1, room_id);
    std::vector<std::string> users;
    while (rows.step()) {
        users.push_back(rows.text(0));
    }
    return users;
}

std::vector<community_member_record> chat_room_store::members(std::string_view community_id, std::string_view search,
                                                              int limit)
{
    // The search text is matched literally: LIKE's wildcards in it are escaped.
    const auto pattern = escape_like(search) + "%";
    // Matching the full name as first name, space, last name lets a search such as Ann Sm find Ann
    // Smith. The default limit of -1 becomes LIMIT -1, which SQLite treats as no limit.
    auto rows = db_.prepare(
        "SELECT m.user_id, m.role, u.first_name, u.last_name, u.profile_image_url, u.profile_color "
        "FROM community_members m JOIN users u ON u.id = m.user_id WHERE m.community_id = ? "
        "AND m.blocked_at IS NULL AND (u.first_name LIKE ?2 ESCAPE '\\' OR u.last_name LIKE ?2 ESCAPE '\\' "
        "OR (u.first_name || ' ' || u.last_name) LIKE ?2 ESCAPE '\\') "
        "ORDER BY u.first_name COLLATE NOCASE, u.last_name COLLATE NOCASE LIMIT ?");
    rows.bind(1, community_id).bind(2, pattern).bind(3, std::int64_t{limit});
    std::vector<community_member_record> members;
    while (rows.step()) {
        // The role column is read as a 64-bit integer and narrowed to int.
        members.push_back({rows.text(0), static_cast<int>(rows.integer(1)), rows.text(2), rows.text(3),
                           rows.optional_text(4), rows.text(5)});
    }
    return members;
}

}  // namespace cloverhub::store
