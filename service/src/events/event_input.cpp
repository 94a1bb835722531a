/*
 * Reads and validates JSON bodies for creating and changing events. read_common is shared by both:
 * it reads the title and description, the event date and the access fields, and checks the type of
 * sendEmailNotification. A create requires the title and date, then checks the recurrence and
 * expands it into occurrence starts. An update begins from the current occurrence's fields, so
 * only the members the body names change. whole_series interprets the scope text for both changes
 * and deletions.
 */
#include "events/event_input.hpp"

#include "common/api_error.hpp"
#include "common/content_gate.hpp"
#include "common/json_input.hpp"
#include "events/event_limits.hpp"
#include "events/recurrence.hpp"
#include "messaging/message_views.hpp"

namespace cloverhub::api {

namespace {

namespace limits = events::limits;

// On a create the title is always required. On an update it is checked only when the body names
// it.
void read_texts(const json_input& body, store::event_fields& fields, bool creating)
{
    if (creating || body.has("title")) {
        auto title = body.text("title");
        // The title is refused when it is missing from the body or given without a string value.
        if (!title || !*title) {
            throw api_error{400, "Title is required"};
        }
        // The limit counts characters rather than bytes, so 200 multi-byte characters still pass.
        if (character_count(**title) > limits::max_title_characters) {
            throw api_error{
                400, "The title is too long: at most " + std::to_string(limits::max_title_characters) + " characters."};
        }
        fields.title = std::move(**title);
    }
    if (body.has("description")) {
        // A description given as null is stored as an empty string. The size check is in bytes,
        // and an oversized description gives 413 rather than 400; 65,536 bytes is reported as 64
        // KiB.
        fields.description = body.optional_string("description").value_or("");
        if (fields.description.size() > limits::max_description_bytes) {
            throw api_error{413, "The event's description is too large: at most " +
                                     std::to_string(limits::max_description_bytes / 1024) + " KiB."};
        }
    }
}

// A missing or empty time is an error only when required; otherwise it returns nullopt. A
// non-empty value that does not parse as ISO 8601 is always a 400.
std::optional<std::int64_t> read_time(const json_input& body, std::string_view name, std::string_view missing,
                                      bool required)
{
    const auto text = body.optional_string(name);
    if (!text || text->empty()) {
        if (required) throw api_error{400, std::string{missing}};
        return std::nullopt;
    }
    const auto time = parse_iso_time(*text);
    if (!time) {
        throw api_error{400, "The field '" + std::string{name} + "' must be an ISO 8601 time."};
    }
    return time;
}

void read_common(service_context& context, const json_input& body, store::event_fields& fields,
                 std::string_view community_id, bool creating)
{
    read_texts(body, fields, creating);
    // On an update, a missing date leaves the current occurrence's date in place.
    if (const auto date = read_time(body, "eventDateUtc", "Event date is required", creating)) {
        fields.event_date = *date;
    }
    read_access_fields(context, body, fields.access, community_id, creating);
    // Nothing is e-mailed, but a wrong type is still a wrong request.
    (void)body.optional_bool("sendEmailNotification");
}

}  // namespace

new_event read_new_event(service_context& context, const api_request& request, std::string_view community_id)
{
    const json_input body{request};
    new_event created;
    read_common(context, body, created.fields, community_id, true);
    const auto& object = body.object();
    // A missing or null recurrenceType leaves the default held in event_fields. Only integers 0 to
    // 4 are accepted, so 2.5, "2" and 5 are all refused.
    if (const auto type = object.find("recurrenceType"); type != object.end() && !type->is_null()) {
        if (!type->is_number_integer() || type->get<std::int64_t>() < 0 || type->get<std::int64_t>() > 4) {
            throw api_error{400,
                            "The field 'recurrenceType' must be 0 (none), 1 (daily), 2 (weekly), 3 (monthly) "
                            "or 4 (yearly)."};
        }
        created.fields.recurrence_type = type->get<std::int64_t>();
    }
    // The cast is only reached with a value already checked to be in range.
    const auto kind = static_cast<events::recurrence>(created.fields.recurrence_type);
    // A non-repeating event ends where it starts, so occurrences should return the single start.
    std::int64_t end = created.fields.event_date;
    if (kind != events::recurrence::none) {
        // Dereferencing is sound here because required = true throws instead of returning nullopt.
        end = *read_time(body, "recurrenceEndDateUtc", "End date is required for recurring events", true);
        // The end must be strictly later; an end equal to the start is refused.
        if (end <= created.fields.event_date) {
            throw api_error{400, "Recurrence end date must be after the event date"};
        }
    }
    // Any error from occurrences, such as exceeding max_occurrences, is sent to the client as a
    // 400 with its message.
    auto starts = events::occurrences(created.fields.event_date, kind, end, limits::max_occurrences);
    if (!starts) {
        throw api_error{400, starts.error()};
    }
    created.starts = std::move(*starts);
    return created;
}

event_change read_event_change(service_context& context, const api_request& request, const store::event_record& current)
{
    const json_input body{request};
    // Starting from the current fields is what lets omitted members keep their values. The update
    // scope is read from the body's updateScope.
    event_change change{current.fields, whole_series(body.optional_string("updateScope"))};
    read_common(context, body, change.fields, current.community_id, false);
    return change;
}

// A missing or empty scope, or "single", means one occurrence; "series" means all of them. Any
// other text is a 400.
bool whole_series(const std::optional<std::string>& scope)
{
    if (!scope || scope->empty() || *scope == "single") return false;
    if (*scope == "series") return true;
    throw api_error{400, "The scope must be \"single\" or \"series\"."};
}

}  // namespace cloverhub::api
