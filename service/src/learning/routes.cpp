/*
 * Registers the course, lesson and member-course endpoints on one router and subscribes the lesson
 * video handler to video state changes.
 */
#include "learning/routes.hpp"

#include "learning/lesson_video.hpp"
#include "video/video_host.hpp"

namespace cloverhub::learning {

void register_routes(router& routes, const std::shared_ptr<service_context>& context)
{
    api::add_course_routes(routes, context);
    api::add_lesson_routes(routes, context);
    api::add_member_course_routes(routes, context);
    video::on_state_change(api::lesson_video_kind, api::lesson_video_changed);
}

}  // namespace cloverhub::learning
