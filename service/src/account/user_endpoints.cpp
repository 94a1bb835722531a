/*
 * Serves the signed-in user's own account over HTTP: reading and partly updating the profile,
 * checking whether a username is free, listing and signing out sessions, and deleting the account.
 * Every handler first resolves the caller with require_identity, then works through user_store or
 * session_store on the context's database. Session changes and account deletion also raise a
 * sessions_ended event for the user. add_user_routes binds each handler to the shared service
 * context and registers it under /api/user.
 */
#include "account/account_rules.hpp"
#include "account/routes.hpp"
#include "account/password_checks.hpp"
#include "account/profile_input.hpp"
#include "common/api_error.hpp"
#include "common/authentication.hpp"
#include "common/json_input.hpp"
#include "common/request_info.hpp"
#include "common/validation.hpp"
#include "common/views.hpp"
#include "security/password_hasher.hpp"
#include "store/text_fields.hpp"

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;

// Reloads the caller's stored record, so handlers answer with what is in the database rather than
// with what the token carried.
store::user_record current_user(service_context& context, const identity& caller)
{
    auto user = store::user_store{context.db()}.find_by_id(caller.user_id);
    if (!user) {
        // The account was deleted while a token for it was still valid.
        throw api_error{401, "Authentication required."};
    }
    return std::move(*user);
}

api_response get_profile(service_context& context, const route_context& route)
{
    // The response is built from the stored record, never from the request.
    const auto user = current_user(context, require_identity(context, route.request));
    return json_response(200, {{"success", true}, {"user", user_json(user)}});
}

// PUT is partial: a member left out stays as it is (see read_profile_update).
api_response update_profile(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    const auto update = read_profile_update(json_input{route.request});
    // The username is checked only when the body sets it to a value; an entry with no value clears
    // the username, which cannot collide with anyone.
    if (const auto username = update.texts.find("username"); username != update.texts.end() && username->second) {
        // The caller's own id is excluded, so resending one's current username passes.
        if (store::user_store{context.db()}.username_taken(*username->second, caller.user_id)) {
            throw api_error{409, "Username is already taken."};
        }
    }
    store::user_store{context.db()}.update_profile(caller.user_id, update);
    // Read back after the update so the response shows every stored field, including those the
    // request left unchanged.
    const auto user = current_user(context, caller);
    return json_response(200,
                         {{"success", true}, {"message", "Profile updated successfully."}, {"user", user_json(user)}});
}

api_response check_username(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    const auto username = decode_segment(route.params.at("username"));
    // A name that cannot be decoded or breaks the username rules is still a 200 answer, just with
    // available false and a hint, not an error.
    if (!username || !is_valid_username(*username)) {
        return json_response(200, {{"success", true},
                                   {"available", false},
                                   {"message",
                                    "Username must be 3-30 characters: letters, "
                                    "numbers, or underscores."}});
    }
    // Excluding the caller means the caller's own current username is reported as available.
    const bool available = !store::user_store{context.db()}.username_taken(*username, caller.user_id);
    return json_response(200, {{"success", true}, {"available", available}});
}

// The current session is the one of the refresh token the client holds, when
// it sends it, else the one the access token was issued for.
std::string current_session(service_context& context, const api_request& request, const identity& caller)
{
    // A header naming an unknown token falls through to the access token's session rather than
    // failing.
    if (const auto token = request.header("X-Current-Token")) {
        if (auto session = store::session_store{context.db()}.session_of(*token)) {
            return std::move(*session);
        }
    }
    return caller.session_id;
}

api_response list_sessions(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    const auto current = current_session(context, route.request, caller);
    auto sessions = nlohmann::json::array();
    // Only sessions active at the context's current time are listed; each one is flagged when its
    // id matches the current session.
    for (const auto& session : store::session_store{context.db()}.active_for_user(caller.user_id, context.now_ms())) {
        sessions.push_back(session_json(session, session.id == current));
    }
    return json_response(200, {{"success", true}, {"sessions", sessions}});
}

api_response revoke_session(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    const auto id = decode_segment(route.params.at("sessionId"));
    // An undecodable id and a false result from revoke both give the same 404.
    if (!id || !store::session_store{context.db()}.revoke(*id, caller.user_id, context.now_ms())) {
        throw api_error{404, "Session not found."};
    }
    context.events().sessions_ended(caller.user_id);
    return json_response(200, {{"success", true}, {"message", "Session signed out."}});
}

api_response revoke_other_sessions(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    const auto current = current_session(context, route.request, caller);
    // The current session is kept, so the request's own device stays signed in.
    const auto count = store::session_store{context.db()}.revoke_all_except(caller.user_id, current, context.now_ms());
    context.events().sessions_ended(caller.user_id);
    // The event fires even when nothing was revoked. With count 1 the message reads "Signed out of
    // 1 other session."; with 0 or 2 it says "sessions".
    return json_response(200, {{"success", true},
                               {"message", "Signed out of " + std::to_string(count) +
                                               (count == 1 ? " other session." : " other sessions.")}});
}

route_result delete_account(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    const json_input body{route.request};
    auto password = body.optional_string("password");
    // A missing member and an empty string both count as no password.
    if (!password || password->empty()) {
        throw api_error{400, "Password is required to delete your account."};
    }
    const auto user = current_user(context, caller);
    // An overlong password fails with the same message as a wrong one, without being passed to
    // check_password.
    if (password->size() > security::password_max_length) {
        throw api_error{400, "The password is incorrect."};
    }
    // check_password's result is returned as the route's result; the callback gets whether the
    // password matched. The user id is captured by value, so the callback does not refer to the
    // local user record.
    return check_password(context, user.password_hash, std::move(*password), [&context, id = user.id](bool matches) {
        if (!matches) {
            throw api_error{400, "The password is incorrect."};
        }
        // Removal comes before the event, so listeners reacting to sessions_ended find the account
        // already gone.
        store::user_store{context.db()}.remove(id);
        context.events().sessions_ended(id);
        return json_response(200, {{"success", true}, {"message", "Your account has been deleted."}});
    });
}

}  // namespace

void add_user_routes(router& routes, const context_ptr& context)
{
    // Each bound handler is called with the shared service context and the route.
    const auto bind = context_binder(context);
    routes.add("GET", "/api/user/profile", bind(get_profile));
    routes.add("PUT", "/api/user/profile", bind(update_profile));
    routes.add("GET", "/api/user/check-username/{username}", bind(check_username));
    routes.add("GET", "/api/user/sessions", bind(list_sessions));
    routes.add("DELETE", "/api/user/sessions", bind(revoke_other_sessions));
    routes.add("DELETE", "/api/user/sessions/{sessionId}", bind(revoke_session));
    routes.add("DELETE", "/api/user/account", bind(delete_account));
}

}  // namespace cloverhub::api
