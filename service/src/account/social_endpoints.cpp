/*
 * Serves the HTTP endpoints for public profiles, follows, blocks, reports and per-community e-mail
 * preferences. Each handler turns the service context and route into a JSON response, and
 * add_social_routes binds them to paths. The two profile reads accept an optional identity so
 * visitors can see them; the other handlers first require an identity or membership. Bad input or
 * an unknown target throws api_error with a status and message. Work is handed to social_store or
 * public_profile_json, and each success answer carries a success flag.
 */
#include "account/public_profile_view.hpp"
#include "account/routes.hpp"
#include "account/social_store.hpp"
#include "common/api_error.hpp"
#include "common/authentication.hpp"
#include "common/json_input.hpp"
#include "common/request_info.hpp"
#include "common/views.hpp"
#include "messaging/chat_access.hpp"

#include <array>

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;

// The only contentType values a report accepts; the comparison is an exact, case-sensitive string
// match.
constexpr std::array<std::string_view, 4> report_content_types{"post", "comment", "message", "user"};
// These limits are in bytes, as std::string::size counts them, not in characters.
constexpr std::size_t report_reason_max_bytes = 100;
constexpr std::size_t report_details_max_bytes = 2000;
constexpr std::size_t report_id_max_bytes = 128;

store::user_record target_user(service_context& context, const route_context& route)
{
    // A segment that fails to decode and an id with no user both end in the same 404.
    const auto id = decode_segment(route.params.at("userId"));
    auto user = id ? store::user_store{context.db()}.find_by_id(*id) : std::nullopt;
    if (!user) {
        throw api_error{404, "User not found."};
    }
    return std::move(*user);
}

api_response profile_by_username(service_context& context, const route_context& route)
{
    // optional_identity lets a visitor through; the viewer then stays empty and the profile
    // reports isFollowing false.
    const auto viewer = optional_identity(context, route.request);
    const auto username = decode_segment(route.params.at("username"));
    std::optional<std::string> id;
    if (username) {
        // Matched case-insensitively, so "Ada" finds a user stored as "ada"; only the id is read
        // here and the full record is loaded by find_by_id.
        auto row = context.db().prepare("SELECT id FROM users WHERE username = ? COLLATE NOCASE");
        row.bind(1, *username);
        if (row.step()) id = row.text(0);
    }
    const auto user = id ? store::user_store{context.db()}.find_by_id(*id) : std::nullopt;
    if (!user) {
        throw api_error{404, "Profile not found."};
    }
    return json_response(200, {{"success", true}, {"profile", public_profile_json(context, *user, viewer)}});
}

api_response profile_by_id(service_context& context, const route_context& route)
{
    const auto viewer = optional_identity(context, route.request);
    const auto user = target_user(context, route);
    return json_response(200, {{"success", true}, {"profile", public_profile_json(context, user, viewer)}});
}

api_response follow(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    const auto user = target_user(context, route);
    // Following oneself is refused before the store is touched; a repeated follow still answers
    // 200 because the store drops the duplicate insert.
    if (user.id == caller.user_id) {
        throw api_error{400, "You cannot follow yourself."};
    }
    store::social_store{context.db()}.follow(caller.user_id, user.id, context.now_ms());
    return json_response(200, {{"success", true}, {"message", "You now follow " + user.first_name + "."}});
}

api_response unfollow(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    const auto user = target_user(context, route);
    // Neither a self check nor a check for an existing follow is made, so unfollowing someone not
    // followed still answers 200.
    store::social_store{context.db()}.unfollow(caller.user_id, user.id);
    return json_response(200, {{"success", true}, {"message", "You no longer follow " + user.first_name + "."}});
}

api_response follow_status(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    const auto user = target_user(context, route);
    store::social_store social{context.db()};
    // One query per direction: isFollowedBy swaps the two ids.
    return json_response(200, {{"success", true},
                               {"isFollowing", social.is_following(caller.user_id, user.id)},
                               {"isFollowedBy", social.is_following(user.id, caller.user_id)}});
}

api_response block(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    const auto user = target_user(context, route);
    // Blocking oneself is refused before the store is touched, the same way as for follows.
    if (user.id == caller.user_id) {
        throw api_error{400, "You cannot block yourself."};
    }
    store::social_store{context.db()}.block(caller.user_id, user.id, context.now_ms());
    return json_response(200, {{"success", true}, {"message", "User blocked."}});
}

api_response unblock(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    const auto user = target_user(context, route);
    store::social_store{context.db()}.unblock(caller.user_id, user.id);
    return json_response(200, {{"success", true}, {"message", "User unblocked."}});
}

api_response blocked_users(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    auto users = nlohmann::json::array();
    // The store returns the list most recent first; a missing image URL becomes JSON null.
    for (const auto& blocked : store::social_store{context.db()}.blocked_by(caller.user_id)) {
        users.push_back({{"userId", blocked.user_id},
                         {"firstName", blocked.first_name},
                         {"lastName", blocked.last_name},
                         {"profileImageUrl", blocked.profile_image_url ? nlohmann::json(*blocked.profile_image_url)
                                                                       : nlohmann::json(nullptr)},
                         {"profileColor", blocked.profile_color},
                         {"blockedAt", iso_time(blocked.blocked_at)}});
    }
    return json_response(200, {{"success", true}, {"users", users}});
}

api_response block_status(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    const auto user = target_user(context, route);
    store::social_store social{context.db()};
    // isBlockedBy swaps the ids, so each direction is reported on its own.
    return json_response(200, {{"success", true},
                               {"isBlocked", social.is_blocked(caller.user_id, user.id)},
                               {"isBlockedBy", social.is_blocked(user.id, caller.user_id)}});
}

api_response submit_report(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    const json_input body{route.request};
    store::new_report report;
    report.reporter_id = caller.user_id;
    // contentType is validated before the other fields are read, so a bad type is reported ahead
    // of any other problem.
    report.content_type = body.required_string("contentType");
    if (std::ranges::find(report_content_types, report.content_type) == report_content_types.end()) {
        throw api_error{400, "The field 'contentType' must be \"post\", \"comment\", \"message\" or \"user\"."};
    }
    report.content_id = body.required_string("contentId");
    // The reason is trimmed before it is measured, so surrounding whitespace does not count toward
    // the 100-byte limit.
    report.reason = trim(body.required_string("reason"));
    // One test covers both the content id limit of 128 bytes and the reason limit of 100 bytes,
    // and either one being over throws the same 400.
    if (report.content_id.size() > report_id_max_bytes || report.reason.size() > report_reason_max_bytes) {
        throw api_error{400, "The field 'reason' is too long."};
    }
    // Both the outer and the inner optional must hold a value before details is checked and moved
    // in; otherwise the report is stored with no details.
    if (auto details = body.text("details"); details && *details) {
        if ((*details)->size() > report_details_max_bytes) {
            throw api_error{400, "The field 'details' is too long: at most 2000 characters."};
        }
        report.details = std::move(**details);
    }
    // communityId is taken as given and is not checked against any community here.
    report.community_id = body.optional_string("communityId");
    store::social_store{context.db()}.report(report, context.now_ms());
    return json_response(200, {{"success", true}, {"message", "Thank you. Our team will review your report."}});
}

api_response get_email_preferences(service_context& context, const route_context& route)
{
    const auto member = require_member(context, route);
    // With no stored row, preferences answers both switches on.
    const auto values = store::social_store{context.db()}.preferences(member.community.id, member.caller.user_id);
    return json_response(
        200,
        {{"success", true}, {"postEmailsEnabled", values.post_emails}, {"eventEmailsEnabled", values.event_emails}});
}

api_response update_email_preferences(service_context& context, const route_context& route)
{
    const auto member = require_member(context, route);
    store::social_store social{context.db()};
    // Read-modify-write: the current values load first, so a field absent from the body keeps its
    // value; a body with only postEmailsEnabled false leaves eventEmailsEnabled as it was.
    auto values = social.preferences(member.community.id, member.caller.user_id);
    const json_input body{route.request};
    values.post_emails = body.optional_bool("postEmailsEnabled").value_or(values.post_emails);
    values.event_emails = body.optional_bool("eventEmailsEnabled").value_or(values.event_emails);
    // The store upserts, so the first save creates the row.
    social.set_preferences(member.community.id, member.caller.user_id, values);
    return json_response(200, {{"success", true},
                               {"message", "Preferences saved."},
                               {"postEmailsEnabled", values.post_emails},
                               {"eventEmailsEnabled", values.event_emails}});
}

}  // namespace

void add_social_routes(router& routes, const context_ptr& context)
{
    // context_binder produces a wrapper that hands each handler the shared service context.
    const auto bind = context_binder(context);
    routes.add("GET", "/api/public/profiles/by-id/{userId}", bind(profile_by_id));
    routes.add("GET", "/api/public/profiles/{username}", bind(profile_by_username));
    routes.add("POST", "/api/follows/{userId}", bind(follow));
    routes.add("DELETE", "/api/follows/{userId}", bind(unfollow));
    routes.add("GET", "/api/follows/{userId}/status", bind(follow_status));
    routes.add("GET", "/api/blocks", bind(blocked_users));
    routes.add("POST", "/api/blocks/{userId}", bind(block));
    routes.add("DELETE", "/api/blocks/{userId}", bind(unblock));
    routes.add("GET", "/api/blocks/{userId}/status", bind(block_status));
    routes.add("POST", "/api/reports", bind(submit_report));
    routes.add("GET", "/api/community/{communityId}/email-preferences", bind(get_email_preferences));
    routes.add("PUT", "/api/community/{communityId}/email-preferences", bind(update_email_preferences));
}

}  // namespace cloverhub::api
