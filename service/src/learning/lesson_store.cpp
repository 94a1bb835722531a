/*
 * Keeps lessons, their resources and members' completion flags in the database through prepared
 * SQL statements. Each SELECT prefix is paired with a reader that takes columns by position, so a
 * column list and its reader must change together. New lessons and resources get fresh guids.
 * Lesson writes reread the row through find, so callers receive what was stored.
 */
#include "learning/lesson_store.hpp"

#include "security/random.hpp"

namespace cloverhub::store {

namespace {

// Ends in a space so a WHERE clause can be appended; its columns are positions 0 to 12 as
// read_lesson reads them.
constexpr std::string_view lesson_columns =
    "SELECT id, course_id, title, content, status, lesson_group_id, sort_order, video_id, video_status, "
    "playback_id, video_duration, video_thumbnail_url, created_at FROM lessons ";

lesson_record read_lesson(const statement& row)
{
    lesson_record lesson;
    lesson.id = row.text(0);
    lesson.course_id = row.text(1);
    lesson.fields.title = row.text(2);
    lesson.fields.content = row.text(3);
    lesson.fields.status = static_cast<content_status>(row.integer(4));
    lesson.fields.group_id = row.optional_text(5);
    lesson.sort_order = row.integer(6);
    lesson.video_id = row.optional_text(7);
    lesson.video_status = row.integer(8);
    lesson.playback_id = row.optional_text(9);
    // A NULL duration stays empty rather than reading as 0.
    if (!row.is_null(10)) lesson.video_duration = row.integer(10);
    lesson.video_thumbnail_url = row.optional_text(11);
    lesson.created_at = row.integer(12);
    return lesson;
}

constexpr std::string_view resource_columns =
    "SELECT id, course_id, lesson_id, file_name, file_url, file_size, content_type FROM course_resources ";

resource_record read_resource(const statement& row)
{
    // Positional, in the order resource_columns lists: id, course, lesson, name, address, size,
    // type.
    return {row.text(0), row.text(1), row.optional_text(2), row.text(3), row.text(4), row.integer(5), row.text(6)};
}

}  // namespace

lesson_record lesson_store::create(std::string_view course_id, const lesson_fields& fields, std::int64_t now_ms)
{
    const auto id = security::new_guid();
    // The next sort_order is computed in the insert: one past the course's highest, or 0 for its
    // first lesson. For example, orders 0, 1 and 4 give 5. The course id is bound twice, once for
    // the row and once for this subquery.
    auto insert = db_.prepare(
        "INSERT INTO lessons (id, course_id, title, content, status, lesson_group_id, sort_order, created_at) "
        "VALUES (?, ?, ?, ?, ?, ?, (SELECT COALESCE(MAX(sort_order), -1) + 1 FROM lessons WHERE course_id = ?), ?)");
    insert.bind(1, id)
        .bind(2, course_id)
        .bind(3, fields.title)
        .bind(4, fields.content)
        .bind(5, static_cast<std::int64_t>(fields.status))
        .bind(6, fields.group_id)
        .bind(7, course_id)
        .bind(8, now_ms)
        .run();
    // Rereads the row so the caller sees the computed sort_order.
    return *find(id);
}

lesson_record lesson_store::update(std::string_view id, const lesson_fields& fields)
{
    // Leaves sort_order and the video columns as they are; place and set_video change those.
    auto change =
        db_.prepare("UPDATE lessons SET title = ?, content = ?, status = ?, lesson_group_id = ? WHERE id = ?");
    change.bind(1, fields.title)
        .bind(2, fields.content)
        .bind(3, static_cast<std::int64_t>(fields.status))
        .bind(4, fields.group_id)
        .bind(5, id)
        .run();
    return *find(id);
}

void lesson_store::remove(std::string_view id)
{
    auto statement = db_.prepare("DELETE FROM lessons WHERE id = ?");
    statement.bind(1, id).run();
}

std::optional<lesson_record> lesson_store::find(std::string_view id)
{
    auto row = db_.prepare(std::string{lesson_columns} + "WHERE id = ?");
    row.bind(1, id);
    if (!row.step()) return std::nullopt;
    return read_lesson(row);
}

std::vector<lesson_record> lesson_store::for_course(std::string_view course_id)
{
    // Ties on sort_order fall back to creation time, then id, so the order is stable.
    auto rows = db_.prepare(std::string{lesson_columns} + "WHERE course_id = ? ORDER BY sort_order, created_at, id");
    rows.bind(1, course_id);
    std::vector<lesson_record> found;
    while (rows.step()) found.push_back(read_lesson(rows));
    return found;
}

void lesson_store::place(const std::vector<lesson_place>& places)
{
    // commit is reached only after every update has run; an id that matches no lesson updates
    // nothing.
    transaction work{db_};
    for (const auto& each : places) {
        auto change = db_.prepare("UPDATE lessons SET lesson_group_id = ?, sort_order = ? WHERE id = ?");
        change.bind(1, each.group_id).bind(2, each.sort_order).bind(3, each.lesson_id).run();
    }
    work.commit();
}

void lesson_store::set_video(std::string_view id, const std::optional<std::string>& video_id, std::int64_t status,
                             const std::optional<std::string>& playback_id)
{
    // Duration and thumbnail are not touched here.
    auto change = db_.prepare("UPDATE lessons SET video_id = ?, video_status = ?, playback_id = ? WHERE id = ?");
    change.bind(1, video_id).bind(2, status).bind(3, playback_id).bind(4, id).run();
}

resource_record lesson_store::add_resource(resource_record resource, std::int64_t now_ms)
{
    // Any id the caller set is replaced; created_at comes from now_ms, as the record has no such
    // field.
    resource.id = security::new_guid();
    auto insert = db_.prepare(
        "INSERT INTO course_resources (id, course_id, lesson_id, file_name, file_url, file_size, content_type, "
        "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, resource.id)
        .bind(2, resource.course_id)
        .bind(3, resource.lesson_id)
        .bind(4, resource.file_name)
        .bind(5, resource.file_url)
        .bind(6, resource.file_size)
        .bind(7, resource.content_type)
        .bind(8, now_ms)
        .run();
    return resource;
}

std::optional<resource_record> lesson_store::find_resource(std::string_view id)
{
    auto row = db_.prepare(std::string{resource_columns} + "WHERE id = ?");
    row.bind(1, id);
    if (!row.step()) return std::nullopt;
    return read_resource(row);
}

void lesson_store::remove_resource(std::string_view id)
{
    auto statement = db_.prepare("DELETE FROM course_resources WHERE id = ?");
    statement.bind(1, id).run();
}

std::vector<resource_record> lesson_store::resources(std::string_view course_id,
                                                     const std::optional<std::string>& lesson_id)
{
    // COALESCE maps a NULL lesson_id to '' and an absent lesson id is bound as '', so it selects
    // only the course's own resources; rowid orders uploads made in the same millisecond.
    auto rows = db_.prepare(std::string{resource_columns} +
                            "WHERE course_id = ? AND COALESCE(lesson_id, '') = ? ORDER BY created_at, rowid");
    rows.bind(1, course_id).bind(2, lesson_id.value_or(""));
    std::vector<resource_record> found;
    while (rows.step()) found.push_back(read_resource(rows));
    return found;
}

void lesson_store::complete(std::string_view lesson_id, std::string_view user_id, std::int64_t now_ms)
{
    // OR IGNORE skips the insert instead of failing when it would break a table constraint, so a
    // repeat keeps the first completed_at.
    auto insert =
        db_.prepare("INSERT OR IGNORE INTO lesson_completions (lesson_id, user_id, completed_at) VALUES (?, ?, ?)");
    insert.bind(1, lesson_id).bind(2, user_id).bind(3, now_ms).run();
}

void lesson_store::uncomplete(std::string_view lesson_id, std::string_view user_id)
{
    // Removing a flag that does not exist changes nothing.
    auto statement = db_.prepare("DELETE FROM lesson_completions WHERE lesson_id = ? AND user_id = ?");
    statement.bind(1, lesson_id).bind(2, user_id).run();
}

std::map<std::string, std::int64_t, std::less<>> lesson_store::completions(std::string_view course_id,
                                                                           std::string_view user_id)
{
    // The join limits flags to lessons still in the course, drafts included.
    auto rows = db_.prepare(
        "SELECT p.lesson_id, p.completed_at FROM lesson_completions p JOIN lessons l ON l.id = p.lesson_id "
        "WHERE l.course_id = ? AND p.user_id = ?");
    rows.bind(1, course_id).bind(2, user_id);
    std::map<std::string, std::int64_t, std::less<>> found;
    while (rows.step()) found.emplace(rows.text(0), rows.integer(1));
    return found;
}

std::vector<std::string> lesson_store::courses_in_progress(std::string_view user_id)
{
    // DISTINCT gives one id per course however many of its lessons are flagged.
    auto rows = db_.prepare(
        "SELECT DISTINCT l.course_id FROM lesson_completions p JOIN lessons l ON l.id = p.lesson_id "
        "WHERE p.user_id = ?");
    rows.bind(1, user_id);
    std::vector<std::string> found;
    while (rows.step()) found.push_back(rows.text(0));
    return found;
}

}  // namespace cloverhub::store
