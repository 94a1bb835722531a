/*
 * Serves a community member's side of courses: the list of published courses, one course's
 * outline, single lessons, marking lessons done or not done, and the caller's certificates across
 * communities. Every handler except certificates first calls require_learner, whose result carries
 * the caller, their community and role. That result is passed on to the course and lesson lookups
 * and the JSON builders, so each view is built for that caller's access. Certificates needs only a
 * signed-in identity, because it spans every course the caller has progress in.
 * add_member_course_routes binds each handler to the shared service context and registers it on
 * the router.
 */
#include "common/api_error.hpp"
#include "common/authentication.hpp"
#include "common/views.hpp"
#include "learning/course_access.hpp"
#include "learning/course_views.hpp"
#include "learning/routes.hpp"

#include <algorithm>

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;

// Builds one summary per published course of the caller's community, passing the caller's id and
// role so each entry is built for this member; a community with no published course still answers
// 200 with an empty array.
api_response published(service_context& context, const route_context& route)
{
    const auto who = require_learner(context, route);
    auto list = nlohmann::json::array();
    for (const auto& course : store::course_store{context.db()}.published(who.community.id)) {
        list.push_back(course_summary_json(context, course, who.caller.user_id, who.role));
    }
    return json_response(200, {{"success", true}, {"courses", std::move(list)}});
}

// A locked course still shows its outline, so that members see what a plan would open.
api_response view(service_context& context, const route_context& route)
{
    const auto who = require_learner(context, route);
    const auto course = path_course(context, route, who);
    // A course the caller may not see answers 404, the same as a course that does not exist, so
    // the response does not reveal that it is there.
    if (!course_permission_for(context, course, who.caller.user_id, who.role).visible) {
        throw api_error{404, "Course not found."};
    }
    return json_response(
        200, {{"success", true}, {"course", member_course_json(context, course, who.caller.user_id, who.role)}});
}

api_response lesson_view(service_context& context, const route_context& route)
{
    const auto who = require_learner(context, route);
    // open_lesson resolves lessonId from the path and applies the learner's access check; the
    // lesson JSON is then built with the caller's id.
    const auto found = open_lesson(context, route, who);
    return json_response(
        200, {{"success", true}, {"lesson", member_lesson_json(context, found.lesson, who.caller.user_id)}});
}

api_response complete(service_context& context, const route_context& route)
{
    const auto who = require_learner(context, route);
    // The same open_lesson check as viewing runs first, so a member can only mark lessons they
    // could open.
    const auto found = open_lesson(context, route, who);
    // Completion is stored per lesson and user together with the current time in milliseconds.
    store::lesson_store{context.db()}.complete(found.lesson.id, who.caller.user_id, context.now_ms());
    return json_response(200, {{"success", true}, {"message", "Lesson completed."}});
}

api_response uncomplete(service_context& context, const route_context& route)
{
    const auto who = require_learner(context, route);
    const auto found = open_lesson(context, route, who);
    // Clearing a completion needs no time, as nothing new is recorded.
    store::lesson_store{context.db()}.uncomplete(found.lesson.id, who.caller.user_id);
    return json_response(200, {{"success", true}, {"message", "Lesson marked as not completed."}});
}

// A certificate stays earned while its course is published, even after the member leaves.
api_response certificates(service_context& context, const route_context& route)
{
    // Only an authenticated identity is required, not membership of a community, because the list
    // spans every community the caller has course progress in.
    const auto caller = require_identity(context, route.request);
    store::course_store courses{context.db()};
    store::community_store communities{context.db()};
    auto list = nlohmann::json::array();
    for (const auto& id : store::lesson_store{context.db()}.courses_in_progress(caller.user_id)) {
        const auto course = courses.find(id);
        // Courses that are gone or no longer published drop out here, which is what ties a
        // certificate's life to its course's publication rather than to membership.
        if (!course || !course->is_published()) continue;
        const auto progress = progress_of(context, *course, caller.user_id);
        const auto community = communities.find(course->community_id);
        // Both a completed course and a community that still exists are needed; completed_at is
        // dereferenced only once is_completed has passed.
        if (!progress.is_completed || !community) continue;
        list.push_back({{"courseId", course->id},
                        {"communityId", community->id},
                        {"courseTitle", course->fields.title},
                        {"communityName", community->name},
                        {"instructorName", course->fields.instructor_name.value_or(course->created_by_name)},
                        {"completedAt", iso_time(*progress.completed_at)}});
    }
    // Newest first, as earned.
    std::sort(list.begin(), list.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
        // Compares the completedAt strings from iso_time in descending order; std::sort is not
        // stable, so entries with equal times come out in no set order.
        return a["completedAt"].get<std::string>() > b["completedAt"].get<std::string>();
    });
    return json_response(200, {{"success", true}, {"certificates", std::move(list)}});
}

}  // namespace

void add_member_course_routes(router& routes, const context_ptr& context)
{
    const auto bind = context_binder(context);
    // All member course routes share this base; lesson routes carry only lessonId, and POST and
    // DELETE on one /complete path set and clear completion. Certificates are registered outside
    // the community base because they belong to the user.
    const std::string base = "/api/community/{communityId}/courses";
    routes.add("GET", base + "/published", bind(published));
    routes.add("GET", base + "/{courseId}/view", bind(view));
    routes.add("GET", base + "/lessons/{lessonId}/view", bind(lesson_view));
    routes.add("POST", base + "/lessons/{lessonId}/complete", bind(complete));
    routes.add("DELETE", base + "/lessons/{lessonId}/complete", bind(uncomplete));
    routes.add("GET", "/api/user/certificates", bind(certificates));
}

}  // namespace cloverhub::api
