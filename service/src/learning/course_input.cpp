/*
 * Turns a JSON request body into course fields, lesson fields or a section title, throwing
 * api_error at the first field that fails. read_course_input and read_lesson_input start from a
 * copy of the current record's fields, or from defaults when creating, and overwrite only the
 * fields the body carries. Each field is read and checked in a fixed order. Checks that need
 * stored data, such as attachment addresses, the community's instructors and a lesson's section,
 * go through the service_context's database.
 */
#include "learning/course_input.hpp"

#include "common/api_error.hpp"
#include "common/content_gate.hpp"
#include "common/json_input.hpp"
#include "common/text_checks.hpp"
#include "learning/learning_limits.hpp"
#include "messaging/attachment_addresses.hpp"
#include "messaging/message_views.hpp"

#include <algorithm>
#include <cctype>

namespace cloverhub::api {

namespace {

namespace limits = learning::limits;

// Length is measured with character_count, not size(), while lesson content at read_lesson_input
// is limited by size() in bytes.
void check_length(const std::string& text, std::size_t max_characters, std::string_view what)
{
    if (character_count(text) > max_characters) {
        throw api_error{400, "The " + std::string{what} + " is too long: at most " + std::to_string(max_characters) +
                                 " characters."};
    }
}

// A missing "title" key and a JSON null both raise 400 with the caller's message, so an update
// that sends "title" cannot clear it.
std::string required_title(const json_input& body, std::string_view missing)
{
    auto title = body.text("title");
    if (!title || !*title) {
        throw api_error{400, std::string{missing}};
    }
    check_length(**title, limits::max_title_characters, "title");
    return std::move(**title);
}

// No key or null returns nullopt, and callers then keep the current status. Any non-integer value,
// or an integer outside 0..2, is rejected. The cast relies on 0, 1 and 2 being the enum's values,
// so 1 becomes published.
std::optional<store::content_status> read_status(const json_input& body)
{
    const auto& object = body.object();
    const auto status = object.find("status");
    if (status == object.end() || status->is_null()) return std::nullopt;
    if (!status->is_number_integer() || status->get<std::int64_t>() < 0 || status->get<std::int64_t>() > 2) {
        throw api_error{400, "The field 'status' must be 0 (draft), 1 (published) or 2 (archived)."};
    }
    return static_cast<store::content_status>(status->get<std::int64_t>());
}

// For example, "#5865f2" and "#5865F2" pass, while "#5865f" fails the size test. Each character is
// taken as unsigned char before std::isxdigit, which needs a value an unsigned char can hold.
bool is_hex_colour(std::string_view colour)
{
    return colour.size() == 7 && colour.front() == '#' &&
           std::ranges::all_of(colour.substr(1), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// A thumbnail must be one of this service's images that the writer uploaded, as a post's cover:
// every member's client loads it. One kept unchanged is not asked again.
void read_looks(service_context& context, const json_input& body, store::course_fields& fields,
                std::string_view writer_id, const std::optional<store::course_record>& current)
{
    // The outer optional is whether the key is present and the inner one is whether it is
    // non-null. A null clears the thumbnail without any check. Only a non-null address that
    // differs from the stored one goes through check_attachment_address.
    if (auto image = body.text("thumbnailUrl")) {
        const bool unchanged = current && *image == current->fields.thumbnail_url;
        if (*image && !unchanged) {
            check_attachment_address(context, **image, writer_id, attachment_kind::image, "thumbnailUrl");
        }
        fields.thumbnail_url = std::move(*image);
    }
    if (auto colour = body.text("heroColor")) {
        if (*colour && !is_hex_colour(**colour)) {
            throw api_error{400, "The field 'heroColor' must be a colour: # and six hexadecimal digits."};
        }
        // A null heroColor resets the colour to the same default course_fields starts with.
        fields.hero_color = colour->value_or("#5865f2");
    }
}

// An instructor kept unchanged is not asked again, so a course whose instructor stepped down as
// an administrator can still be saved.
void read_instructor(service_context& context, const json_input& body, store::course_fields& fields,
                     std::string_view community_id)
{
    if (auto instructor = body.text("instructorId")) {
        // fields already holds the stored instructor on an update, so only a new id is checked
        // against instructors(). On create fields.instructor_id is empty, so any id given is
        // checked. A null clears the instructor.
        if (*instructor && *instructor != fields.instructor_id) {
            const auto candidates = store::course_store{context.db()}.instructors(community_id);
            if (std::ranges::none_of(candidates, [&](const auto& each) { return each.id == **instructor; })) {
                throw api_error{400, "The instructor must be one of the community's administrators."};
            }
        }
        fields.instructor_id = std::move(*instructor);
    }
    if (auto name = body.text("instructorName")) {
        // A null name skips the length check and clears the stored name.
        if (*name) check_length(**name, limits::max_name_characters, "instructor's name");
        fields.instructor_name = std::move(*name);
    }
}

}  // namespace

store::course_fields read_course_input(service_context& context, const api_request& request,
                                       std::string_view community_id, std::string_view writer_id,
                                       const std::optional<store::course_record>& current)
{
    const json_input body{request};
    const bool creating = !current;
    // An update begins from a full copy of the current fields, so any key absent from the body
    // keeps its stored value.
    auto fields = current ? current->fields : store::course_fields{};
    // The title is required on create. On an update it is only re-read when the key is sent.
    if (creating || body.has("title")) fields.title = required_title(body, "Course title is required");
    if (auto description = body.text("description")) {
        // A null description is stored as an empty string, not left unchanged.
        fields.description = description->value_or("");
        check_length(fields.description, limits::max_description_characters, "description");
    }
    // current is passed on so an unchanged thumbnail skips the attachment check.
    read_looks(context, body, fields, writer_id, current);
    read_access_fields(context, body, fields.access, community_id, creating);
    fields.status = read_status(body).value_or(fields.status);
    // This runs after fields was copied from current, which is what lets an unchanged instructor
    // pass without the administrator check.
    read_instructor(context, body, fields, community_id);
    return fields;
}

store::lesson_fields read_lesson_input(service_context& context, const api_request& request,
                                       const store::course_record& course,
                                       const std::optional<store::lesson_record>& current)
{
    const json_input body{request};
    auto fields = current ? current->fields : store::lesson_fields{};
    if (!current || body.has("title")) fields.title = required_title(body, "Lesson title is required");
    // A null "content" empties the lesson. The limit is in bytes and fails with 413 rather than
    // 400, and the message states it in whole KiB by integer division.
    if (body.has("content")) {
        fields.content = body.optional_string("content").value_or("");
        if (fields.content.size() > limits::max_content_bytes) {
            throw api_error{413, "The lesson's content is too large: at most " +
                                     std::to_string(limits::max_content_bytes / 1024) + " KiB."};
        }
    }
    fields.status = read_status(body).value_or(fields.status);
    if (auto group = body.text("lessonGroupId")) {
        // A null lessonGroupId moves the lesson outside any section. A non-null one must name an
        // existing section of this same course.
        if (*group) {
            const auto found = store::course_store{context.db()}.find_group(**group);
            if (!found || found->course_id != course.id) {
                throw api_error{400, "The section does not belong to this course."};
            }
        }
        fields.group_id = std::move(*group);
    }
    return fields;
}

std::string read_group_title(const api_request& request)
{
    return required_title(json_input{request}, "Section title is required");
}

}  // namespace cloverhub::api
