/*
 * Builds the JSON responses for courses and lessons in two shapes. The stored shapes give editors
 * every lesson whatever its status. The member shapes use progress_of, which keeps only published
 * lessons and adds the user's completions, percentage and lock state from course_permission_for.
 * add_outline splits whichever lesson list it gets into ordered sections plus lessons outside any
 * section, building each entry with the view's own function. Lessons, sections, resources and
 * completions are read from the database on each call.
 */
#include "learning/course_views.hpp"

#include "common/views.hpp"
#include "learning/course_access.hpp"
#include "video/video_store.hpp"

#include <algorithm>
#include <ranges>

namespace cloverhub::api {

namespace {

nlohmann::json text_or_null(const std::optional<std::string>& text)
{
    return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

// The playback id only of a ready video: a playback address needs no sign-in.
nlohmann::json playback_of(const store::lesson_record& lesson)
{
    // A playback id stored for a video that is not yet ready is still sent as null.
    const bool ready = lesson.video_status == static_cast<std::int64_t>(store::video_state::ready);
    return ready ? text_or_null(lesson.playback_id) : nlohmann::json(nullptr);
}

// Course views pass no lesson id and lesson views pass the lesson's id.
nlohmann::json resources_json(service_context& context, const std::string& course_id,
                              const std::optional<std::string>& lesson_id)
{
    auto list = nlohmann::json::array();
    for (const auto& resource : store::lesson_store{context.db()}.resources(course_id, lesson_id)) {
        list.push_back(resource_json(resource));
    }
    return list;
}

nlohmann::json price_json(const store::course_record& course)
{
    const auto& cents = course.fields.access.price_cents;
    // Cents become a decimal amount, so 1999 is sent as 19.99. No price is sent as null.
    return cents ? nlohmann::json(static_cast<double>(*cents) / 100.0) : nlohmann::json(nullptr);
}

// Sections first, in their order, each with its lessons; then the lessons outside any section.
template <typename Entry>
void add_outline(nlohmann::json& out, service_context& context, const store::course_record& course,
                 const std::vector<store::lesson_record>& lessons, Entry entry)
{
    // Each section scans the whole lesson list, keeping the list's order within the section.
    auto groups = nlohmann::json::array();
    for (const auto& group : store::course_store{context.db()}.groups(course.id)) {
        auto members = nlohmann::json::array();
        for (const auto& lesson : lessons) {
            if (lesson.fields.group_id == group.id) members.push_back(entry(lesson));
        }
        groups.push_back({{"id", group.id},
                          {"title", group.title},
                          {"sortOrder", group.sort_order},
                          {"lessons", std::move(members)}});
    }
    auto loose = nlohmann::json::array();
    for (const auto& lesson : lessons) {
        // Only lessons with no group id land here. A lesson whose group id matches none of the
        // course's sections appears in neither list.
        if (!lesson.fields.group_id) loose.push_back(entry(lesson));
    }
    out["lessonGroups"] = std::move(groups);
    out["lessons"] = std::move(loose);
}

nlohmann::json video_fields(const store::lesson_record& lesson)
{
    return {{"videoStatus", lesson.video_status},
            {"muxPlaybackId", playback_of(lesson)},
            {"videoDuration", lesson.video_duration ? nlohmann::json(*lesson.video_duration) : nlohmann::json(nullptr)},
            {"videoThumbnailUrl", text_or_null(lesson.video_thumbnail_url)}};
}

}  // namespace

course_progress progress_of(service_context& context, const store::course_record& course,
                            const std::optional<std::string>& user_id)
{
    store::lesson_store lessons{context.db()};
    course_progress progress;
    // Unpublished lessons are dropped before completions are matched, so they count neither toward
    // the total nor as done.
    for (auto& lesson : lessons.for_course(course.id)) {
        if (lesson.is_published()) progress.lessons.push_back(std::move(lesson));
    }
    // Returning here for anonymous callers and for courses with no published lessons also keeps
    // total above zero for the division below.
    if (!user_id || progress.lessons.empty()) return progress;
    const auto all = lessons.completions(course.id, *user_id);
    for (const auto& lesson : progress.lessons) {
        if (const auto done = all.find(lesson.id); done != all.end())
            progress.completed.emplace(lesson.id, done->second);
    }
    const auto total = static_cast<int>(progress.lessons.size());
    const auto done = static_cast<int>(progress.completed.size());
    // Integer division rounds down, so 2 of 3 lessons gives 66, and 100 is reached only when every
    // published lesson is done.
    progress.percent = done * 100 / total;
    progress.is_completed = done == total;
    if (progress.is_completed) {
        // The completion time is the latest completion among the published lessons, and it is set
        // only once all of them are done.
        progress.completed_at = std::ranges::max(progress.completed | std::views::values);
    }
    return progress;
}

nlohmann::json resource_json(const store::resource_record& resource)
{
    return {{"id", resource.id},
            {"courseId", resource.course_id},
            {"lessonId", text_or_null(resource.lesson_id)},
            {"fileName", resource.file_name},
            {"fileUrl", resource.file_url},
            {"fileSize", resource.file_size},
            {"contentType", resource.content_type}};
}

nlohmann::json stored_course_json(service_context& context, const store::course_record& course, bool with_outline)
{
    const auto& fields = course.fields;
    // for_course is not filtered by status, so lessonCount and the outline include drafts and
    // archived lessons.
    const auto lessons = store::lesson_store{context.db()}.for_course(course.id);
    nlohmann::json out{{"id", course.id},
                       {"communityId", course.community_id},
                       {"title", fields.title},
                       {"description", fields.description},
                       {"thumbnailUrl", text_or_null(fields.thumbnail_url)},
                       {"heroColor", fields.hero_color},
                       {"isFree", fields.access.is_free},
                       {"planIds", fields.access.plan_ids},
                       {"oneTimePurchasePrice", price_json(course)},
                       {"status", static_cast<std::int64_t>(fields.status)},
                       {"instructorId", text_or_null(fields.instructor_id)},
                       {"instructorName", text_or_null(fields.instructor_name)},
                       {"createdByName", course.created_by_name},
                       {"lessonCount", lessons.size()},
                       {"createdAt", iso_time(course.created_at)},
                       {"updatedAt", iso_time(course.updated_at)},
                       {"resources", resources_json(context, course.id, std::nullopt)}};
    if (!with_outline) return out;
    // The editor's entry carries status and section id, which the member outline leaves out.
    add_outline(out, context, course, lessons, [](const store::lesson_record& lesson) {
        auto entry = video_fields(lesson);
        entry.update({{"id", lesson.id},
                      {"title", lesson.fields.title},
                      {"status", static_cast<std::int64_t>(lesson.fields.status)},
                      {"lessonGroupId", text_or_null(lesson.fields.group_id)},
                      {"sortOrder", lesson.sort_order}});
        return entry;
    });
    return out;
}

nlohmann::json stored_lesson_json(service_context& context, const store::lesson_record& lesson)
{
    auto out = video_fields(lesson);
    out.update({{"id", lesson.id},
                {"courseId", lesson.course_id},
                {"title", lesson.fields.title},
                {"content", lesson.fields.content},
                {"status", static_cast<std::int64_t>(lesson.fields.status)},
                {"lessonGroupId", text_or_null(lesson.fields.group_id)},
                {"sortOrder", lesson.sort_order},
                {"resources", resources_json(context, lesson.course_id, lesson.id)}});
    return out;
}

nlohmann::json course_summary_json(service_context& context, const store::course_record& course,
                                   const std::optional<std::string>& user_id, std::optional<store::community_role> role)
{
    const auto permission = course_permission_for(context, course, user_id, role);
    // A user with no role in the community gets no completions, so their counts show nothing done.
    const auto progress = progress_of(context, course, role ? user_id : std::nullopt);
    return {{"id", course.id},
            {"title", course.fields.title},
            {"description", course.fields.description},
            {"thumbnailUrl", text_or_null(course.fields.thumbnail_url)},
            {"heroColor", course.fields.hero_color},
            {"isFree", course.fields.access.is_free},
            {"isLocked", permission.locked},
            {"isCompleted", progress.is_completed},
            {"lessonCount", progress.lessons.size()},
            {"completedLessonCount", progress.completed.size()}};
}

nlohmann::json member_course_json(service_context& context, const store::course_record& course,
                                  const std::string& user_id, store::community_role role)
{
    const auto permission = course_permission_for(context, course, user_id, role);
    const auto progress = progress_of(context, course, user_id);
    // Completed ids follow the order of the published lessons, not the order they were completed.
    auto completed_ids = nlohmann::json::array();
    for (const auto& lesson : progress.lessons) {
        if (progress.completed.contains(lesson.id)) completed_ids.push_back(lesson.id);
    }
    nlohmann::json out{
        {"id", course.id},
        {"title", course.fields.title},
        {"description", course.fields.description},
        {"thumbnailUrl", text_or_null(course.fields.thumbnail_url)},
        {"heroColor", course.fields.hero_color},
        {"createdByName", course.created_by_name},
        {"instructorName", text_or_null(course.fields.instructor_name)},
        {"isFree", course.fields.access.is_free},
        {"isLocked", permission.locked},
        {"progressPercent", progress.percent},
        {"isCompleted", progress.is_completed},
        {"completedAt",
         progress.completed_at ? nlohmann::json(iso_time(*progress.completed_at)) : nlohmann::json(nullptr)},
        {"completedLessonIds", std::move(completed_ids)},
        // A locked course shows its outline as a teaser; its downloads stay closed.
        {"resources", permission.locked ? nlohmann::json::array() : resources_json(context, course.id, std::nullopt)}};
    // Outline entries carry video state and duration but no playback id, which is only sent in
    // video_fields by the lesson views.
    add_outline(out, context, course, progress.lessons, [&](const store::lesson_record& lesson) {
        return nlohmann::json{
            {"id", lesson.id},
            {"title", lesson.fields.title},
            {"sortOrder", lesson.sort_order},
            {"videoStatus", lesson.video_status},
            {"videoDuration", lesson.video_duration ? nlohmann::json(*lesson.video_duration) : nlohmann::json(nullptr)},
            {"isCompleted", progress.completed.contains(lesson.id)}};
    });
    return out;
}

nlohmann::json member_lesson_json(service_context& context, const store::lesson_record& lesson,
                                  const std::string& user_id)
{
    // All of the user's completions in the course are loaded just to test this one lesson.
    const auto done = store::lesson_store{context.db()}.completions(lesson.course_id, user_id);
    auto out = video_fields(lesson);
    out.update({{"id", lesson.id},
                {"courseId", lesson.course_id},
                {"title", lesson.fields.title},
                {"content", lesson.fields.content},
                {"isCompleted", done.contains(lesson.id)},
                {"resources", resources_json(context, lesson.course_id, lesson.id)}});
    return out;
}

}  // namespace cloverhub::api
