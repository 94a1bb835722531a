/*
 * Serves a community's course administration over HTTP: listing, reading, creating, saving and
 * deleting courses, listing instructors, managing sections, and reordering lessons and sections.
 * Every handler first calls require_course_admin, so only the community's administrators reach the
 * stores. Path ids then go through path_course and path_group, so records of another course or
 * community answer 404. The reorder handlers validate the whole body before writing, checking that
 * each id belongs to the course and appears once, and add_course_routes binds every handler to the
 * shared context and registers its route.
 */
#include "common/api_error.hpp"
#include "common/json_input.hpp"
#include "common/request_info.hpp"
#include "learning/course_access.hpp"
#include "learning/course_input.hpp"
#include "learning/course_views.hpp"
#include "learning/learning_limits.hpp"
#include "learning/routes.hpp"

#include <limits>
#include <set>

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;
namespace limits = learning::limits;

// Pages are numbered from 1; any number fits, since a page past the end is merely empty.
constexpr int max_page_number = std::numeric_limits<int>::max() / limits::max_page_size;

// Shared by get_one and create; the message is empty for get_one.
api_response course_answer(service_context& context, const store::course_record& course, std::string_view message)
{
    return json_response(200,
                         {{"success", true}, {"message", message}, {"course", stored_course_json(context, course)}});
}

api_response list(service_context& context, const route_context& route)
{
    const auto who = require_course_admin(context, route);
    // page runs from 1 to max_page_number, defaulting to 1, so page times the largest page size
    // still fits in an int.
    const auto page = positive_query_parameter(route.request, "page", 1, max_page_number);
    const auto size =
        positive_query_parameter(route.request, "pageSize", limits::default_page_size, limits::max_page_size);
    // The offset is (page - 1) * size, computed in 64 bits; for example, page 3 with pageSize 20
    // skips 40 courses.
    const auto found = store::course_store{context.db()}.list(who.community.id, std::int64_t{page - 1} * size, size);
    auto courses = nlohmann::json::array();
    // List entries pass false as the third argument of stored_course_json, unlike the
    // single-course answers.
    for (const auto& course : found.courses) courses.push_back(stored_course_json(context, course, false));
    return json_response(200, {{"success", true}, {"courses", std::move(courses)}, {"totalCount", found.total_count}});
}

api_response get_one(service_context& context, const route_context& route)
{
    const auto who = require_course_admin(context, route);
    return course_answer(context, path_course(context, route, who), "");
}

api_response create(service_context& context, const route_context& route)
{
    const auto who = require_course_admin(context, route);
    // No current record is passed for a new course, whereas update passes the stored one.
    const auto fields = read_course_input(context, route.request, who.community.id, who.caller.user_id, std::nullopt);
    const auto course =
        store::course_store{context.db()}.create(who.community.id, who.caller.user_id, fields, context.now_ms());
    return course_answer(context, course, "Course created.");
}

api_response update(service_context& context, const route_context& route)
{
    const auto who = require_course_admin(context, route);
    const auto current = path_course(context, route, who);
    const auto fields = read_course_input(context, route.request, who.community.id, who.caller.user_id, current);
    // The answer carries only a message, not the saved course.
    store::course_store{context.db()}.update(current.id, fields, context.now_ms());
    return json_response(200, {{"success", true}, {"message", "Course saved."}});
}

api_response remove(service_context& context, const route_context& route)
{
    const auto who = require_course_admin(context, route);
    // path_course runs first, so a course outside the community answers 404 and nothing is
    // removed.
    store::course_store{context.db()}.remove(path_course(context, route, who).id);
    return json_response(200, {{"success", true}, {"message", "Course deleted."}});
}

api_response instructors(service_context& context, const route_context& route)
{
    const auto who = require_course_admin(context, route);
    auto list = nlohmann::json::array();
    for (const auto& each : store::course_store{context.db()}.instructors(who.community.id)) {
        list.push_back({{"id", each.id},
                        {"name", each.name},
                        {"profileImageUrl",
                         each.profile_image_url ? nlohmann::json(*each.profile_image_url) : nlohmann::json(nullptr)}});
    }
    return json_response(200, {{"success", true}, {"instructors", std::move(list)}});
}

store::lesson_group_record path_group(service_context& context, const route_context& route,
                                      const store::course_record& course)
{
    const auto key = decode_segment(route.params.at("groupId"));
    auto group = key ? store::course_store{context.db()}.find_group(*key) : std::nullopt;
    // A section of another course answers 404 even when its id exists.
    if (!group || group->course_id != course.id) {
        throw api_error{404, "Section not found."};
    }
    return std::move(*group);
}

api_response create_group(service_context& context, const route_context& route)
{
    const auto who = require_course_admin(context, route);
    const auto course = path_course(context, route, who);
    const auto title = read_group_title(route.request);
    store::course_store courses{context.db()};
    // The count is taken before the add, so a course already holding max_groups sections is
    // refused with 400.
    if (courses.groups(course.id).size() >= limits::max_groups) {
        throw api_error{400, "A course holds at most " + std::to_string(limits::max_groups) + " sections."};
    }
    // The new section's sort order comes from add_group and is echoed back to the caller.
    const auto group = courses.add_group(course.id, title);
    return json_response(200, {{"success", true},
                               {"message", "Section created."},
                               {"group", {{"id", group.id}, {"title", group.title}, {"sortOrder", group.sort_order}}}});
}

api_response update_group(service_context& context, const route_context& route)
{
    const auto who = require_course_admin(context, route);
    const auto group = path_group(context, route, path_course(context, route, who));
    store::course_store{context.db()}.rename_group(group.id, read_group_title(route.request));
    return json_response(200, {{"success", true}, {"message", "Section saved."}});
}

api_response remove_group(service_context& context, const route_context& route)
{
    const auto who = require_course_admin(context, route);
    const auto group = path_group(context, route, path_course(context, route, who));
    store::course_store{context.db()}.remove_group(group.id);
    return json_response(200, {{"success", true}, {"message", "Section deleted."}});
}

// Ids of a list that must all name the course's own lessons (or sections), each once.
std::vector<std::string> owned_ids(const nlohmann::json& list, const std::set<std::string, std::less<>>& owned,
                                   std::set<std::string, std::less<>>& seen, std::string_view field)
{
    // A missing field arrives as JSON null and fails here, as does any value that is not a list.
    if (!list.is_array()) {
        throw api_error{400, "The field '" + std::string{field} + "' must be a list of ids."};
    }
    std::vector<std::string> ids;
    for (const auto& id : list) {
        // A non-string entry and an id outside owned both give this same 400.
        if (!id.is_string() || !owned.contains(id.get<std::string>())) {
            throw api_error{400, "The field '" + std::string{field} + "' names something outside this course."};
        }
        // seen belongs to the caller and may span several calls, so an id repeated across two
        // lists is caught as well.
        if (!seen.insert(id.get<std::string>()).second) {
            throw api_error{400, "The field '" + std::string{field} + "' names the same item twice."};
        }
        ids.push_back(id.get<std::string>());
    }
    return ids;
}

std::set<std::string, std::less<>> lesson_ids_of(service_context& context, const store::course_record& course)
{
    std::set<std::string, std::less<>> ids;
    // Every lesson id of the course, so ownership takes one set lookup per id.
    for (const auto& lesson : store::lesson_store{context.db()}.for_course(course.id)) ids.insert(lesson.id);
    return ids;
}

api_response reorder_lessons(service_context& context, const route_context& route)
{
    const auto who = require_course_admin(context, route);
    const auto course = path_course(context, route, who);
    const json_input body{route.request};
    std::set<std::string, std::less<>> seen;
    // lessonIds need not name every lesson; only the listed ones are placed, and the others keep
    // their positions.
    const auto ids = owned_ids(body.object().value("lessonIds", nlohmann::json()), lesson_ids_of(context, course), seen,
                               "lessonIds");
    store::lesson_store lessons{context.db()};
    std::vector<store::lesson_place> places;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Each lesson keeps its current section and gets its index in the list as its position, so
        // the third id gets 2; owned_ids has already confirmed that each id is one of the course's
        // lessons.
        places.push_back({ids[i], lessons.find(ids[i])->fields.group_id, static_cast<std::int64_t>(i)});
    }
    lessons.place(places);
    return json_response(200, {{"success", true}, {"message", "Lesson order saved."}});
}

// The whole outline at once: sections in order, each with its lessons, then the loose lessons.
api_response reorder_structure(service_context& context, const route_context& route)
{
    const auto who = require_course_admin(context, route);
    const auto course = path_course(context, route, who);
    const json_input body{route.request};
    const auto& items = body.object().value("items", nlohmann::json());
    if (!items.is_array()) {
        throw api_error{400, "The field 'items' must be a list."};
    }
    // Sections and lessons that items leaves out are not written.
    const auto lesson_ids = lesson_ids_of(context, course);
    std::set<std::string, std::less<>> group_ids;
    for (const auto& group : store::course_store{context.db()}.groups(course.id)) group_ids.insert(group.id);
    std::set<std::string, std::less<>> seen_lessons;
    std::set<std::string, std::less<>> seen_groups;
    std::vector<store::lesson_place> places;
    std::vector<std::string> group_order;
    std::int64_t loose_position = 0;
    // Positions restart at 0 inside each section, while loose lessons share one counter across the
    // whole list; for example, items [section A with L1, L2; lesson L3; lesson L4] give L1 0 and
    // L2 1 in A, and L3 0 and L4 1 outside any section.
    for (const auto& item : items) {
        // A non-object item gets a null type and falls through to the 400 below.
        const auto type = item.is_object() ? item.value("type", nlohmann::json()) : nlohmann::json();
        if (type == "group") {
            // A lone id is wrapped in a one-element array so that owned_ids applies the same
            // ownership and once-only checks, reporting under 'items'.
            const auto group =
                owned_ids(nlohmann::json::array({item.value("id", nlohmann::json())}), group_ids, seen_groups, "items");
            const auto members =
                owned_ids(item.value("lessonIds", nlohmann::json::array()), lesson_ids, seen_lessons, "lessonIds");
            for (std::size_t i = 0; i < members.size(); ++i) {
                places.push_back({members[i], group.front(), static_cast<std::int64_t>(i)});
            }
            // Section order follows the order of the section items alone; loose lessons between
            // them do not count.
            group_order.push_back(group.front());
        } else if (type == "lesson") {
            const auto lesson = owned_ids(nlohmann::json::array({item.value("id", nlohmann::json())}), lesson_ids,
                                          seen_lessons, "items");
            // A loose lesson is placed with no section.
            places.push_back({lesson.front(), std::nullopt, loose_position++});
        } else {
            throw api_error{400, "Each item must have the type \"group\" or \"lesson\"."};
        }
    }
    // Writing starts only after every item has passed validation, so a bad body writes nothing;
    // the positions and the section order go into one transaction.
    store::transaction work{context.db()};
    store::lesson_store{context.db()}.place(places);
    store::course_store courses{context.db()};
    for (std::size_t i = 0; i < group_order.size(); ++i) {
        courses.set_group_order(group_order[i], static_cast<std::int64_t>(i));
    }
    work.commit();
    return json_response(200, {{"success", true}, {"message", "Lesson order saved."}});
}

}  // namespace

void add_course_routes(router& routes, const context_ptr& context)
{
    const auto bind = context_binder(context);
    // Every route hangs under the community's path, from which each handler's require_course_admin
    // resolves the community.
    const std::string base = "/api/community/{communityId}/courses";
    routes.add("GET", base, bind(list));
    routes.add("POST", base, bind(create));
    routes.add("GET", base + "/instructors", bind(instructors));
    routes.add("GET", base + "/{courseId}", bind(get_one));
    routes.add("PUT", base + "/{courseId}", bind(update));
    routes.add("DELETE", base + "/{courseId}", bind(remove));
    routes.add("POST", base + "/{courseId}/groups", bind(create_group));
    routes.add("PUT", base + "/{courseId}/groups/{groupId}", bind(update_group));
    routes.add("DELETE", base + "/{courseId}/groups/{groupId}", bind(remove_group));
    // The two reorder routes take their own body limit, reorder_body_limit, which the other routes
    // do not pass.
    routes.add("PUT", base + "/{courseId}/lessons/reorder", bind(reorder_lessons), limits::reorder_body_limit);
    routes.add("PUT", base + "/{courseId}/reorder", bind(reorder_structure), limits::reorder_body_limit);
}

}  // namespace cloverhub::api
