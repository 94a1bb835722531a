#pragma once

#include "common/authentication.hpp"
#include "community/community_store.hpp"
#include "learning/lesson_store.hpp"
#include "router.hpp"
#include "service_context.hpp"

#include <optional>
#include <string>

// Who may take, open and change a community's courses.
namespace cloverhub::api {

/// A signed-in member of the community named in the path.
struct learner {
    identity caller;
    store::community_record community;
    store::community_role role = store::community_role::member;

    [[nodiscard]] bool is_admin() const { return role >= store::community_role::admin; }
};

/// Resolves the path's community for a signed-in member; throws 401, 404, or 403 for a non-member.
[[nodiscard]] learner require_learner(service_context& context, const route_context& route);

/// As require_learner, and also requires an administrator or owner (403 otherwise).
[[nodiscard]] learner require_course_admin(service_context& context, const route_context& route);

/// What one viewer may do with one course.
struct course_permission {
    /// The viewer may learn that the course exists: it is published, or the viewer manages it.
    bool visible = false;
    /// The course is visible but closed to the viewer, who holds none of its plans.
    bool locked = true;
};

/// Decides one viewer's access to a course: administrators open everything; members and
/// visitors see published courses and open the free ones, members also those of a plan they hold.
[[nodiscard]] course_permission course_permission_for(service_context& context, const store::course_record& course,
                                                      const std::optional<std::string>& user_id,
                                                      std::optional<store::community_role> role);

/// The course named by the path's {courseId} in the learner's community, whatever its status;
/// throws 404 when it is unknown.
[[nodiscard]] store::course_record path_course(service_context& context, const route_context& route,
                                               const learner& who);

/// The lesson named by the path's {lessonId} and its course, in the learner's community; throws
/// 404 when unknown, or when the path also names a course that is not the lesson's.
struct course_lesson {
    store::course_record course;
    store::lesson_record lesson;
};
[[nodiscard]] course_lesson path_lesson(service_context& context, const route_context& route, const learner& who);

/// The lesson for a member's view: throws 404 when the member may not see it (a draft, or in a
/// course the member may not see) and 403 when its course is locked.
[[nodiscard]] course_lesson open_lesson(service_context& context, const route_context& route, const learner& who);

}  // namespace cloverhub::api
