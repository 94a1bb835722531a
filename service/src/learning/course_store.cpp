/*
 * Stores courses, the plan links that unlock them, and their sections in the database the store
 * references but does not own. Every course read goes through query: it joins the creator's name,
 * maps rows with read_course, then loads each course's plan ids. create and update write the
 * course row and its plan links inside one transaction and return the row re-read through find.
 * The insert and the update share bind_fields, so both bind the nine editor fields in one order.
 * Section methods act on lesson_groups one statement at a time.
 */
#include "learning/course_store.hpp"

#include "security/random.hpp"
#include "store/plan_links.hpp"

namespace cloverhub::store {

namespace {

// read_course reads these columns by position, so their order here must match its indices. The
// creator's name is first and last name joined by a space and trimmed.
constexpr std::string_view course_columns =
    "c.id, c.community_id, c.created_by, TRIM(u.first_name || ' ' || u.last_name), c.title, c.description, "
    "c.thumbnail_url, c.hero_color, c.is_free, c.price_cents, c.status, c.instructor_id, c.instructor_name, "
    "c.created_at, c.updated_at";

// A NULL price leaves price_cents unset. The status integer is cast straight to content_status,
// which has values 0..2.
course_record read_course(const statement& row)
{
    course_record course;
    course.id = row.text(0);
    course.community_id = row.text(1);
    course.created_by = row.text(2);
    course.created_by_name = row.text(3);
    auto& fields = course.fields;
    fields.title = row.text(4);
    fields.description = row.text(5);
    fields.thumbnail_url = row.optional_text(6);
    fields.hero_color = row.text(7);
    fields.access.is_free = row.integer(8) != 0;
    if (!row.is_null(9)) fields.access.price_cents = row.integer(9);
    fields.status = static_cast<content_status>(row.integer(10));
    fields.instructor_id = row.optional_text(11);
    fields.instructor_name = row.optional_text(12);
    course.created_at = row.integer(13);
    course.updated_at = row.integer(14);
    return course;
}

// Binds the editor's fields to parameters first .. first + 8.
void bind_fields(statement& query, int first, const course_fields& fields)
{
    query.bind(first, fields.title)
        .bind(first + 1, fields.description)
        .bind(first + 2, fields.thumbnail_url)
        .bind(first + 3, fields.hero_color)
        .bind(first + 4, std::int64_t{fields.access.is_free});
    // An unset price is bound as NULL, which read_course reads back as unset. is_free is stored as
    // 0 or 1.
    if (fields.access.price_cents) {
        query.bind(first + 5, *fields.access.price_cents);
    } else {
        query.bind_null(first + 5);
    }
    query.bind(first + 6, static_cast<std::int64_t>(fields.status))
        .bind(first + 7, fields.instructor_id)
        .bind(first + 8, fields.instructor_name);
}

}  // namespace

// where_and_order is spliced into the SQL as text. Its ? placeholders take values from index 1 in
// order, and limit and offset take the next two indices. published relies on the default limit of
// -1, which SQLite treats as no upper limit.
std::vector<course_record> course_store::query(const std::string& where_and_order,
                                               const std::vector<std::string>& values, std::int64_t limit,
                                               std::int64_t offset)
{
    auto rows =
        db_.prepare("SELECT " + std::string{course_columns} + " FROM courses c JOIN users u ON u.id = c.created_by " +
                    where_and_order + " LIMIT ? OFFSET ?");
    int index = 1;
    for (const auto& value : values) rows.bind(index++, value);
    rows.bind(index, limit).bind(index + 1, offset);
    std::vector<course_record> courses;
    while (rows.step()) courses.push_back(read_course(rows));
    // Plan ids are read only after all rows are stepped, with one extra read per course.
    for (auto& course : courses) course.fields.access.plan_ids = read_plan_links(db_, course_plan_links, course.id);
    return courses;
}

void course_store::write_plans(std::string_view course_id, const course_fields& fields)
{
    write_plan_links(db_, course_plan_links, course_id, fields.access.is_free, fields.access.plan_ids);
}

course_record course_store::create(std::string_view community_id, std::string_view creator_id,
                                   const course_fields& fields, std::int64_t now_ms)
{
    // The course row and its plan links commit together, and commit is reached only after every
    // earlier step has returned.
    transaction work{db_};
    const auto id = security::new_guid();
    auto insert = db_.prepare(
        "INSERT INTO courses (id, community_id, created_by, title, description, thumbnail_url, hero_color, is_free, "
        "price_cents, status, instructor_id, instructor_name, created_at, updated_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Parameters 1..3 are id, community and creator, bind_fields fills 4..12, and 13..14 are the
    // two timestamps. Both timestamps start at now_ms.
    insert.bind(1, id).bind(2, community_id).bind(3, creator_id);
    bind_fields(insert, 4, fields);
    insert.bind(13, now_ms).bind(14, now_ms).run();
    write_plans(id, fields);
    work.commit();
    // The row is re-read after commit so the result carries the creator's name from the join.
    return *find(id);
}

course_record course_store::update(std::string_view id, const course_fields& fields, std::int64_t now_ms)
{
    transaction work{db_};
    auto change = db_.prepare(
        "UPDATE courses SET title = ?, description = ?, thumbnail_url = ?, hero_color = ?, is_free = ?, "
        "price_cents = ?, status = ?, instructor_id = ?, instructor_name = ?, updated_at = ? WHERE id = ?");
    // The fields take parameters 1..9, updated_at takes 10 and the id takes 11. created_at is
    // never touched. The course must exist, because the result of find is dereferenced unchecked.
    bind_fields(change, 1, fields);
    change.bind(10, now_ms).bind(11, id).run();
    write_plans(id, fields);
    work.commit();
    return *find(id);
}

void course_store::remove(std::string_view id)
{
    auto statement = db_.prepare("DELETE FROM courses WHERE id = ?");
    statement.bind(1, id).run();
}

std::optional<course_record> course_store::find(std::string_view id)
{
    // The limit of 1 stops after the first match. Ids are expected to be unique.
    auto found = query("WHERE c.id = ?", {std::string{id}}, 1);
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

course_page course_store::list(std::string_view community_id, std::int64_t offset, std::int64_t limit)
{
    course_page page;
    page.courses =
        query("WHERE c.community_id = ? ORDER BY c.created_at DESC, c.id", {std::string{community_id}}, limit, offset);
    // The total counts every course of the community, not just this page, and includes drafts.
    auto count = db_.prepare("SELECT COUNT(*) FROM courses WHERE community_id = ?");
    count.bind(1, community_id);
    if (count.step()) page.total_count = count.integer(0);
    return page;
}

std::vector<course_record> course_store::published(std::string_view community_id)
{
    // status = 1 is content_status::published.
    return query("WHERE c.community_id = ? AND c.status = 1 ORDER BY c.created_at, c.id", {std::string{community_id}});
}

std::vector<instructor_record> course_store::instructors(std::string_view community_id)
{
    // Only unblocked members with a role of 2 or more are returned, highest role first, then by
    // first and last name.
    auto rows = db_.prepare(
        "SELECT u.id, TRIM(u.first_name || ' ' || u.last_name), u.profile_image_url FROM community_members m "
        "JOIN users u ON u.id = m.user_id WHERE m.community_id = ? AND m.role >= 2 AND m.blocked_at IS NULL "
        "ORDER BY m.role DESC, u.first_name, u.last_name");
    rows.bind(1, community_id);
    std::vector<instructor_record> found;
    while (rows.step()) found.push_back({rows.text(0), rows.text(1), rows.optional_text(2)});
    return found;
}

std::vector<lesson_group_record> course_store::groups(std::string_view course_id)
{
    // sort_order can repeat (see set_group_order), and rowid then keeps insertion order among
    // equal values.
    auto rows = db_.prepare(
        "SELECT id, course_id, title, sort_order FROM lesson_groups WHERE course_id = ? ORDER BY sort_order, rowid");
    rows.bind(1, course_id);
    std::vector<lesson_group_record> found;
    while (rows.step()) found.push_back({rows.text(0), rows.text(1), rows.text(2), rows.integer(3)});
    return found;
}

std::optional<lesson_group_record> course_store::find_group(std::string_view id)
{
    auto rows = db_.prepare("SELECT id, course_id, title, sort_order FROM lesson_groups WHERE id = ?");
    rows.bind(1, id);
    if (!rows.step()) return std::nullopt;
    return lesson_group_record{rows.text(0), rows.text(1), rows.text(2), rows.integer(3)};
}

lesson_group_record course_store::add_group(std::string_view course_id, std::string_view title)
{
    const auto id = security::new_guid();
    // The new section takes the course's highest sort_order plus one, or 0 for its first section
    // through COALESCE(-1) + 1. For example, existing orders 0, 1 and 4 give 5. course_id is bound
    // twice, once for the row and once for the subquery.
    auto insert = db_.prepare(
        "INSERT INTO lesson_groups (id, course_id, title, sort_order) VALUES (?, ?, ?, "
        "(SELECT COALESCE(MAX(sort_order), -1) + 1 FROM lesson_groups WHERE course_id = ?))");
    insert.bind(1, id).bind(2, course_id).bind(3, title).bind(4, course_id).run();
    return *find_group(id);
}

void course_store::rename_group(std::string_view id, std::string_view title)
{
    auto change = db_.prepare("UPDATE lesson_groups SET title = ? WHERE id = ?");
    change.bind(1, title).bind(2, id).run();
}

void course_store::remove_group(std::string_view id)
{
    auto statement = db_.prepare("DELETE FROM lesson_groups WHERE id = ?");
    statement.bind(1, id).run();
}

// Other sections are not shifted, so two sections can share a sort_order.
void course_store::set_group_order(std::string_view id, std::int64_t sort_order)
{
    auto change = db_.prepare("UPDATE lesson_groups SET sort_order = ? WHERE id = ?");
    change.bind(1, sort_order).bind(2, id).run();
}

}  // namespace cloverhub::store
