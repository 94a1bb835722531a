/*
 * HTTP handlers for course administrators' work on lessons, their resources and their videos, and
 * the registration of their routes. Each handler first calls require_course_admin, then resolves
 * the course or lesson from the path against that result before it reads input or touches a store.
 * Failures surface as thrown api_error values. A lesson's video is started by upload_url, which
 * opens an upload at the video host and marks the lesson as uploading. The host's later state
 * changes reach the lesson through lesson_video_changed.
 */
#include "common/api_error.hpp"
#include "common/request_info.hpp"
#include "learning/course_access.hpp"
#include "learning/course_input.hpp"
#include "learning/course_views.hpp"
#include "learning/learning_limits.hpp"
#include "learning/lesson_video.hpp"
#include "learning/routes.hpp"
#include "uploads/upload_helpers.hpp"
#include "video/video_host.hpp"

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;
namespace limits = learning::limits;

// Answers the stored form the editor wrote, not a member's view.
api_response get_one(service_context& context, const route_context& route)
{
    const auto who = require_course_admin(context, route);
    const auto found = path_lesson(context, route, who);
    return json_response(200, {{"success", true}, {"lesson", stored_lesson_json(context, found.lesson)}});
}

api_response create(service_context& context, const route_context& route)
{
    const auto who = require_course_admin(context, route);
    const auto course = path_course(context, route, who);
    // No existing lesson is passed, as the lesson is new.
    const auto fields = read_lesson_input(context, route.request, course, std::nullopt);
    store::lesson_store lessons{context.db()};
    // Counts every lesson of the course, drafts included: with 499 one more is allowed, with 500
    // the request is refused.
    if (lessons.for_course(course.id).size() >= limits::max_lessons) {
        throw api_error{400, "A course holds at most " + std::to_string(limits::max_lessons) + " lessons."};
    }
    const auto lesson = lessons.create(course.id, fields, context.now_ms());
    return json_response(
        200, {{"success", true}, {"message", "Lesson created."}, {"lesson", stored_lesson_json(context, lesson)}});
}

api_response update(service_context& context, const route_context& route)
{
    const auto who = require_course_admin(context, route);
    const auto found = path_lesson(context, route, who);
    const auto fields = read_lesson_input(context, route.request, found.course, found.lesson);
    // The reread record is not sent back; the client gets only the message.
    store::lesson_store{context.db()}.update(found.lesson.id, fields);
    return json_response(200, {{"success", true}, {"message", "Lesson saved."}});
}

api_response remove(service_context& context, const route_context& route)
{
    const auto who = require_course_admin(context, route);
    store::lesson_store{context.db()}.remove(path_lesson(context, route, who).lesson.id);
    return json_response(200, {{"success", true}, {"message", "Lesson deleted."}});
}

// The file is kept under a name of its own; what the uploader called it is only shown.
api_response add_resource(service_context& context, const route_context& route, const store::course_record& course,
                          const std::optional<std::string>& lesson_id, const std::string& owner_id)
{
    // The size limit and its message are handed to the staging step.
    auto file = stage_uploaded_file(context, route.request, owner_id, limits::max_resource_bytes,
                                    "File exceeds the 50MB size limit");
    // The empty id is filled in by the store; an absent lesson id makes it a course resource.
    const auto resource = store::lesson_store{context.db()}.add_resource(
        {{}, course.id, lesson_id, file.name, file.upload.url(), file.size, file.content_type}, context.now_ms());
    auto answer = json_response(
        200, {{"success", true}, {"message", "Resource uploaded."}, {"resource", resource_json(resource)}});
    // keep is reached only after the row and the answer exist, so an exception in either skips it.
    file.upload.keep();
    return answer;
}

api_response upload_course_resource(service_context& context, const route_context& route)
{
    const auto who = require_course_admin(context, route);
    return add_resource(context, route, path_course(context, route, who), std::nullopt, who.caller.user_id);
}

api_response upload_lesson_resource(service_context& context, const route_context& route)
{
    const auto who = require_course_admin(context, route);
    const auto found = path_lesson(context, route, who);
    return add_resource(context, route, found.course, found.lesson.id, who.caller.user_id);
}

api_response remove_resource(service_context& context, const route_context& route)
{
    const auto who = require_course_admin(context, route);
    const auto course = path_course(context, route, who);
    // An id that cannot be decoded is treated as a missing resource.
    const auto key = decode_segment(route.params.at("resourceId"));
    store::lesson_store lessons{context.db()};
    const auto resource = key ? lessons.find_resource(*key) : std::nullopt;
    // A resource of another course answers the same 404 as one that does not exist, so a course's
    // path reaches only its own resources.
    if (!resource || resource->course_id != course.id) {
        throw api_error{404, "Resource not found."};
    }
    lessons.remove_resource(resource->id);
    return json_response(200, {{"success", true}, {"message", "Resource deleted."}});
}

// A new address replaces any video the lesson had: it is gone from the lesson at once.
api_response upload_url(service_context& context, const route_context& route)
{
    const auto who = require_course_admin(context, route);
    const auto found = path_lesson(context, route, who);
    // The transaction spans opening the upload and recording it on the lesson, and commits only
    // after both return.
    store::transaction work{context.db()};
    const auto upload = video::open_upload(context, who.caller.user_id, lesson_video_kind, found.lesson.id);
    // The lesson now points at the new upload, in the uploading state, with no playback id.
    store::lesson_store{context.db()}.set_video(found.lesson.id, upload.video_id,
                                                static_cast<std::int64_t>(store::video_state::uploading), std::nullopt);
    work.commit();
    return json_response(200, {{"success", true}, {"uploadUrl", upload.upload_url}});
}

// The video host learns of the upload itself, so the client's word that it finished changes nothing.
api_response upload_complete(service_context& context, const route_context& route)
{
    const auto who = require_course_admin(context, route);
    (void)path_lesson(context, route, who);
    return json_response(200, {{"success", true}});
}

api_response reset_video(service_context& context, const route_context& route)
{
    const auto who = require_course_admin(context, route);
    const auto found = path_lesson(context, route, who);
    // Status 0 and no video id: a late notice from the host about the old upload no longer matches
    // and is ignored.
    store::lesson_store{context.db()}.set_video(found.lesson.id, std::nullopt, 0, std::nullopt);
    return json_response(200, {{"success", true}, {"message", "Video removed."}});
}

}  // namespace

void lesson_video_changed(service_context& context, const store::video_record& video)
{
    store::lesson_store lessons{context.db()};
    // The video's subject id is the lesson id given when the upload was opened.
    const auto lesson = lessons.find(video.subject_id);
    // A deleted lesson, or a video that was reset or replaced, leaves the lesson alone.
    if (!lesson || lesson->video_id != video.id) return;
    const bool ready = video.state == store::video_state::ready;
    // The playback id is kept only in the ready state; any other state stores none.
    lessons.set_video(lesson->id, video.id, static_cast<std::int64_t>(video.state),
                      ready ? video.playback_id : std::nullopt);
}

void add_lesson_routes(router& routes, const context_ptr& context)
{
    const auto bind = context_binder(context);
    const std::string base = "/api/community/{communityId}/courses";
    // 50 MB plus 64 KB of multipart framing: 52,494,336 bytes.
    const auto resource_limit = limits::max_resource_bytes + limits::form_overhead;
    routes.add("GET", base + "/lessons/{lessonId}", bind(get_one));
    // Lesson writes accept bodies of 2 MB, four times the content limit; routes given no limit
    // here take the router's own.
    routes.add("POST", base + "/{courseId}/lessons", bind(create), limits::lesson_body_limit);
    routes.add("PUT", base + "/{courseId}/lessons/{lessonId}", bind(update), limits::lesson_body_limit);
    routes.add("DELETE", base + "/lessons/{lessonId}", bind(remove));
    routes.add("POST", base + "/{courseId}/resources", bind(upload_course_resource), resource_limit);
    routes.add("POST", base + "/{courseId}/lessons/{lessonId}/resources", bind(upload_lesson_resource), resource_limit);
    routes.add("DELETE", base + "/{courseId}/resources/{resourceId}", bind(remove_resource));
    routes.add("POST", base + "/lessons/{lessonId}/upload-url", bind(upload_url));
    routes.add("POST", base + "/lessons/{lessonId}/upload-complete", bind(upload_complete));
    routes.add("POST", base + "/lessons/{lessonId}/reset-video", bind(reset_video));
}

}  // namespace cloverhub::api
