/*
 * Turns a request's path into the community, course or lesson it names, and decides what the
 * caller may do with it. require_learner and require_course_admin establish who is asking. The
 * path_ functions load records and answer 404 for anything outside the caller's community.
 * open_lesson combines path_lesson with course_permission_for to apply the draft and plan rules,
 * and every refusal is thrown as an api_error carrying its status and message.
 */
#include "learning/course_access.hpp"

#include "common/api_error.hpp"
#include "common/content_gate.hpp"
#include "common/request_info.hpp"
#include "posts/post_access.hpp"

namespace cloverhub::api {

learner require_learner(service_context& context, const route_context& route)
{
    auto caller = require_identity(context, route.request);
    auto community = path_community(context, route);
    const auto role = store::community_store{context.db()}.role_of(community.id, caller.user_id);
    // Any role counts as membership; only a missing role is refused.
    if (!role) {
        throw api_error{403, "Join the community to take its courses."};
    }
    return {std::move(caller), std::move(community), *role};
}

learner require_course_admin(service_context& context, const route_context& route)
{
    auto who = require_learner(context, route);
    if (!who.is_admin()) {
        throw api_error{403, "Only the community's administrators can change its courses."};
    }
    return who;
}

course_permission course_permission_for(service_context& context, const store::course_record& course,
                                        const std::optional<std::string>& user_id,
                                        std::optional<store::community_role> role)
{
    // A user id without a role, or a role without a user id, is treated as a visitor.
    const bool member = user_id && role;
    const bool admin = member && *role >= store::community_role::admin;
    course_permission permission;
    permission.visible = admin || course.is_published();
    // A course is locked unless the viewer is an admin, the course is free, or the viewer is a
    // member holding one of its plans; for example, a visitor to a published paid course sees it
    // but finds it locked.
    permission.locked =
        !admin && !course.fields.access.is_free &&
        !(member && holds_one_of(context, course.community_id, *user_id, course.fields.access.plan_ids));
    return permission;
}

store::course_record path_course(service_context& context, const route_context& route, const learner& who)
{
    const auto key = decode_segment(route.params.at("courseId"));
    // A segment that fails to decode is treated as an unknown course.
    auto course = key ? store::course_store{context.db()}.find(*key) : std::nullopt;
    // A course of another community answers the same 404 as an unknown one.
    if (!course || course->community_id != who.community.id) {
        throw api_error{404, "Course not found."};
    }
    return std::move(*course);
}

course_lesson path_lesson(service_context& context, const route_context& route, const learner& who)
{
    const auto key = decode_segment(route.params.at("lessonId"));
    auto lesson = key ? store::lesson_store{context.db()}.find(*key) : std::nullopt;
    auto course = lesson ? store::course_store{context.db()}.find(lesson->course_id) : std::nullopt;
    const auto named = route.params.find("courseId");
    // courseId is optional in this path; when it is present, it must decode to the lesson's own
    // course, or the lesson is reported missing.
    if (!lesson || !course || course->community_id != who.community.id ||
        (named != route.params.end() && decode_segment(named->second) != course->id)) {
        throw api_error{404, "Lesson not found."};
    }
    return {std::move(*course), std::move(*lesson)};
}

course_lesson open_lesson(service_context& context, const route_context& route, const learner& who)
{
    auto found = path_lesson(context, route, who);
    const auto permission = course_permission_for(context, found.course, who.caller.user_id, who.role);
    // Drafts answer as if they did not exist, so unfinished work stays unannounced.
    if (!permission.visible || (!who.is_admin() && !found.lesson.is_published())) {
        throw api_error{404, "Lesson not found."};
    }
    if (permission.locked) {
        throw api_error{403, "This course is for members of its plans. Upgrade your membership to open it."};
    }
    return found;
}

}  // namespace cloverhub::api
