/*
 * Serves the account endpoints: sign-up, sign-in, token refresh, sign-out, password reset and
 * change, and e-mail verification, each bound to a POST route by add_auth_routes. Handlers read
 * the JSON body through json_input, refuse input by throwing api_error with a status, and answer
 * with json_response. Password work goes through hash_password, check_password or
 * replace_password, each given a continuation that rereads the user, because the database may have
 * changed while the password was processed. Writes that belong together run in a
 * store::transaction committed as the last step, and sessions_ended events tell listeners which
 * user's sessions were ended.
 */
#include "account/account_rules.hpp"
#include "account/email_token_store.hpp"
#include "account/mailer.hpp"
#include "account/routes.hpp"
#include "account/password_checks.hpp"
#include "common/api_error.hpp"
#include "common/authentication.hpp"
#include "common/json_input.hpp"
#include "common/request_info.hpp"
#include "common/validation.hpp"
#include "common/views.hpp"
#include "limits.hpp"
#include "security/password_hasher.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;

std::string lower(std::string text)
{
    // Converts through unsigned char so bytes above 127 are not passed to tolower as negative
    // values; in the default C locale only ASCII letters change.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Addresses are stored trimmed and in lower case so that one mailbox is one account.
std::string read_email(const json_input& body)
{
    auto email = lower(trim(body.required_string("email")));
    if (!is_valid_email(email)) {
        throw api_error{400, "Please enter a valid email address."};
    }
    return email;
}

// The lower bound and its message come from the caller, while the upper bound is the hasher's
// limit for every password; size() counts bytes, not characters.
std::string read_password(const json_input& body, std::string_view field, std::size_t min_length,
                          std::string_view too_short)
{
    auto password = body.required_string(field);
    if (password.size() < min_length) {
        throw api_error{400, std::string{too_short}};
    }
    if (password.size() > security::password_max_length) {
        throw api_error{400,
                        "Passwords can have at most " + std::to_string(security::password_max_length) + " characters."};
    }
    return password;
}

std::string read_name(const json_input& body, std::string_view field)
{
    // Trimmed before the length check, so surrounding spaces do not count toward name_max_length.
    auto name = trim(body.required_string(field));
    if (name.size() > account_rules::name_max_length) {
        throw api_error{400, "The field '" + std::string{field} + "' is too long."};
    }
    return name;
}

constexpr std::string_view email_taken = "An account with this email already exists.";
// One message for an unknown address, a wrong password and an over-long password, so a refusal
// does not reveal which of them failed.
constexpr std::string_view wrong_sign_in = "Invalid email or password.";

// Joining through a community's sign-in page; an unknown slug is not an error
// for signing in, it only means there is nothing to join.
void join_from_slug(service_context& context, const std::optional<std::string>& slug, std::string_view user_id)
{
    // A missing slug, or one made only of spaces, means nothing to join.
    if (!slug || trim(*slug).empty()) {
        return;
    }
    // An unknown slug is skipped quietly; when called from sign-up or sign-in, the join is part of
    // that handler's transaction.
    if (const auto community = store::community_store{context.db()}.find(trim(*slug))) {
        store::community_store{context.db()}.join(community->id, user_id, std::nullopt, context.now_ms());
    }
}

// The access token's lifetime counts from the refresh token's issue, so a repeated exchange
// within the grace period answers the very same pair.
nlohmann::json token_pair(service_context& context, const store::issued_refresh_token& refresh)
{
    // The expiry is refresh.issued_at_ms + access_token_ms(): a refresh token issued at 1,000,000
    // ms with a 900,000 ms access lifetime gives an access token that expires at 1,900,000 ms,
    // however late it is built.
    const auto access =
        context.tokens().issue({refresh.user_id, refresh.session_id, refresh.issued_at_ms + context.access_token_ms()});
    return {{"success", true}, {"token", access}, {"refreshToken", refresh.token}};
}

nlohmann::json signed_in(service_context& context, const store::session_origin& origin, const store::user_record& user,
                         std::string_view message)
{
    // Each sign-in starts a new session for the request's origin; the refresh token it returns is
    // what token_pair pairs with an access token.
    const auto refresh =
        store::session_store{context.db()}.start(user.id, origin, context.now_ms(), context.refresh_token_ms());
    auto answer = token_pair(context, refresh);
    answer["message"] = message;
    answer["user"] = user_json(user);
    return answer;
}

route_result register_account(service_context& context, const route_context& route)
{
    const json_input body{route.request};
    const auto email = read_email(body);
    auto password = read_password(body, "password", account_rules::new_password_min_length,
                                  "Password must be at least 8 characters.");
    store::new_user user;
    user.email = email;
    user.first_name = read_name(body, "firstName");
    user.last_name = read_name(body, "lastName");
    // Any theme other than "light", including none at all, is stored as "dark".
    user.theme_preference = body.optional_string("themePreference") == "light" ? "light" : "dark";
    // This early check spares the hashing for an address that is already taken; the continuation
    // checks again.
    if (store::user_store{context.db()}.find_by_email(email)) {
        throw api_error{409, std::string{email_taken}};
    }
    return hash_password(context, std::move(password),
                         [&context, user, slug = body.optional_string("communitySlug"),
                          origin = describe_origin(route.request)](std::string hash) {
                             // The same address may have been registered while this one was hashing.
                             if (store::user_store{context.db()}.find_by_email(user.email)) {
                                 throw api_error{409, std::string{email_taken}};
                             }
                             auto account = user;
                             account.password_hash = std::move(hash);
                             // The new user, the queued verification mail, the community join and
                             // the new session are committed together by work.commit().
                             store::transaction work{context.db()};
                             const auto created = store::user_store{context.db()}.create(account, context.now_ms());
                             queue_verification_mail(context, created);
                             join_from_slug(context, slug, created.id);
                             auto answer = signed_in(context, origin, created,
                                                     "Account created. Check your email to verify your address.");
                             work.commit();
                             return json_response(200, answer);
                         });
}

// Sign-in. An unknown address still goes through check_password, with no stored hash, and the
// continuation refuses it because user is empty.
route_result login(service_context& context, const route_context& route)
{
    const json_input body{route.request};
    const auto email = lower(trim(body.required_string("email")));
    auto password = body.required_string("password");
    // An over-long password is refused with the ordinary sign-in error before any hashing.
    if (password.size() > security::password_max_length) {
        throw api_error{401, std::string{wrong_sign_in}};
    }
    const auto user = store::user_store{context.db()}.find_by_email(email);
    auto stored_hash = user ? std::optional{user->password_hash} : std::nullopt;
    return check_password(context, stored_hash, std::move(password),
                          [&context, user, stored_hash, slug = body.optional_string("communitySlug"),
                           origin = describe_origin(route.request)](bool matches) {
                              // The account may have been deleted, or its password changed, while the check ran.
                              const auto current =
                                  user ? store::user_store{context.db()}.find_by_id(user->id) : std::nullopt;
                              // Three refusals share one message: the password does not match, the
                              // account is gone, or its hash changed after it was read.
                              if (!matches || !current || current->password_hash != stored_hash) {
                                  throw api_error{401, std::string{wrong_sign_in}};
                              }
                              store::transaction work{context.db()};
                              join_from_slug(context, slug, current->id);
                              auto answer = signed_in(context, origin, *current, "Logged in.");
                              work.commit();
                              return json_response(200, answer);
                          });
}

api_response refresh(service_context& context, const route_context& route)
{
    const json_input body{route.request};
    const auto token = body.required_string("refreshToken");
    // rotate receives the presented token, the successor refresh_successors already knows for it,
    // the time, the new token's lifetime, and the reuse grace as a count of milliseconds.
    const auto rotated = store::session_store{context.db()}.rotate(
        token, context.refresh_successors().of(token), context.now_ms(), context.refresh_token_ms(),
        std::chrono::milliseconds{limits::refresh_reuse_grace}.count());
    // On reuse, the token's owner, if still found, gets a sessions_ended event. Ended and reused
    // tokens have their own messages; unknown falls out of the switch to the generic invalid-token
    // error.
    if (!rotated) {
        switch (rotated.error()) {
            case store::refresh_refusal::reused:
                if (const auto owner = store::session_store{context.db()}.user_of_token(token))
                    context.events().sessions_ended(*owner);
                throw api_error{401, "This sign-in was used elsewhere and has been ended. Please log in again."};
            case store::refresh_refusal::ended: throw api_error{401, "Your session has ended. Please log in again."};
            case store::refresh_refusal::unknown: break;
        }
        throw api_error{401, "Invalid refresh token."};
    }
    auto answer = token_pair(context, *rotated);
    answer["message"] = "Token refreshed.";
    return json_response(200, answer);
}

api_response logout(service_context& context, const route_context& route)
{
    const json_input body{route.request};
    // Neither token is required, and each one present ends its session on its own; the answer is
    // 200 either way.
    const auto now = context.now_ms();
    // Signing out always succeeds for the caller; it ends whichever session the
    // refresh token or the access token names.
    if (const auto token = body.optional_string("refreshToken")) {
        store::session_store{context.db()}.end_by_token(*token, now);
        if (const auto owner = store::session_store{context.db()}.user_of_token(*token))
            context.events().sessions_ended(*owner);
    }
    if (const auto caller = optional_identity(context, route.request)) {
        store::session_store{context.db()}.revoke(caller->session_id, caller->user_id, now);
        context.events().sessions_ended(caller->user_id);
    }
    return json_response(200, {{"success", true}, {"message", "Logged out."}});
}

api_response forgot_password(service_context& context, const route_context& route)
{
    const json_input body{route.request};
    // A malformed address is still refused with 400 by read_email; only the existence of an
    // account is hidden.
    const auto email = read_email(body);
    // The answer is the same whether or not the address has an account, so the
    // form cannot be used to find out who is registered.
    if (const auto user = store::user_store{context.db()}.find_by_email(email)) {
        queue_reset_mail(context, *user);
    }
    return json_response(200, {{"success", true},
                               {"message",
                                "If an account exists for that email, we've sent a "
                                "password reset link."}});
}

route_result reset_password(service_context& context, const route_context& route)
{
    const json_input body{route.request};
    auto token = body.required_string("token");
    auto password = read_password(body, "newPassword", account_rules::new_password_min_length,
                                  "Password must be at least 8 characters.");
    // The link is checked only after hashing, so a wrong link takes as long as a good one.
    return hash_password(context, std::move(password), [&context, token](std::string hash) {
        const auto now = context.now_ms();
        store::transaction work{context.db()};
        const auto user_id = store::email_token_store{context.db()}.consume(token, account_rules::reset_purpose, now);
        if (!user_id) {
            throw api_error{400, "This reset link is invalid or has expired. Please request a new one."};
        }
        store::user_store{context.db()}.set_password(*user_id, hash);
        // Any other reset links still open for the user stop working once one has been used.
        store::email_token_store{context.db()}.retire_all(*user_id, account_rules::reset_purpose, now);
        // Whoever knew the old password is signed out everywhere.
        store::session_store{context.db()}.revoke_all_except(*user_id, "", now);
        work.commit();
        // Sent only after the commit, so a reset that fails to commit sends no event.
        context.events().sessions_ended(*user_id);
        return json_response(200,
                             {{"success", true}, {"message", "Your password has been reset. You can now log in."}});
    });
}

api_response verify_email(service_context& context, const route_context& route)
{
    const json_input body{route.request};
    const auto token = body.required_string("token");
    const auto user_id = body.required_string("userId");
    store::transaction work{context.db()};
    const auto confirmed =
        store::email_token_store{context.db()}.consume(token, account_rules::verify_purpose, context.now_ms(), user_id);
    if (confirmed) {
        store::user_store{context.db()}.confirm_email(*confirmed);
        work.commit();
        return json_response(200,
                             {{"success", true}, {"message", "Your email has been verified. You can now log in."}});
    }
    // Opening the link twice is not a failure for the user.
    const auto user = store::user_store{context.db()}.find_by_id(lower(user_id));
    if (user && user->email_confirmed) {
        return json_response(200, {{"success", true}, {"message", "Your email address is already verified."}});
    }
    return json_response(400, {{"success", false},
                               {"message",
                                "This verification link is invalid or has expired. "
                                "Please request a new one."}});
}

api_response resend_verification(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    const auto user = store::user_store{context.db()}.find_by_id(caller.user_id);
    if (!user) {
        // A valid access token whose user no longer exists is treated as signed out.
        throw api_error{401, "Authentication required."};
    }
    if (user->email_confirmed) {
        return json_response(200, {{"success", true}, {"message", "Your email address is already verified."}});
    }
    queue_verification_mail(context, *user);
    return json_response(200, {{"success", true}, {"message", "Verification email sent."}});
}

route_result change_password(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    const json_input body{route.request};
    auto current = body.required_string("currentPassword");
    auto next = read_password(body, "newPassword", account_rules::new_password_min_length,
                              "New password must be at least 8 characters.");
    // The confirmation is compared before the user is loaded or any hashing starts.
    if (body.required_string("confirmPassword") != next) {
        throw api_error{400, "New passwords do not match."};
    }
    const auto user = store::user_store{context.db()}.find_by_id(caller.user_id);
    // A missing user and an over-long current password both get the same answer as a wrong
    // password.
    if (!user || current.size() > security::password_max_length) {
        throw api_error{400, "Current password is incorrect."};
    }
    return replace_password(
        context, user->password_hash, std::move(current), std::move(next),
        [&context, user](std::optional<std::string> hash) {
            // A change that raced another one must not overwrite it unseen.
            const auto latest = store::user_store{context.db()}.find_by_id(user->id);
            // replace_password hands over no hash when the current password did not match; a
            // stored hash that changed since it was read is refused the same way.
            if (!hash || !latest || latest->password_hash != user->password_hash) {
                throw api_error{400, "Current password is incorrect."};
            }
            // Unlike reset_password, this does not revoke other sessions or send sessions_ended.
            store::user_store{context.db()}.set_password(user->id, *hash);
            return json_response(200, {{"success", true}, {"message", "Password changed successfully."}});
        });
}

}  // namespace

void add_auth_routes(router& routes, const context_ptr& context)
{
    // The binder gives each handler the shared service context; every account route is a POST.
    const auto bind = context_binder(context);
    routes.add("POST", "/api/auth/register", bind(register_account));
    routes.add("POST", "/api/auth/login", bind(login));
    routes.add("POST", "/api/auth/refresh", bind(refresh));
    routes.add("POST", "/api/auth/logout", bind(logout));
    routes.add("POST", "/api/auth/forgot-password", bind(forgot_password));
    routes.add("POST", "/api/auth/reset-password", bind(reset_password));
    routes.add("POST", "/api/auth/verify-email", bind(verify_email));
    routes.add("POST", "/api/auth/resend-verification", bind(resend_verification));
    routes.add("POST", "/api/auth/change-password", bind(change_password));
}

}  // namespace cloverhub::api
