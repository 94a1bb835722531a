/*
 * Drives the auth endpoints through the in-process service. The tests cover registration, email
 * verification through the development outbox, login and refresh-token rotation with its reuse
 * grace period, and logout. They also cover access-token expiry, password reset and change, and a
 * table of refusals with their status and message. Forged tokens and survival across a restart are
 * checked too, along with the signing key file's mode and the absence of secrets from the log. The
 * clock is moved with advance() instead of waiting.
 */
#include "api_fixture.hpp"
#include "limits.hpp"

#include <sys/stat.h>

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;

constexpr auto post = http::verb::post;
constexpr auto get = http::verb::get;

class auth_api : public api_server {};

TEST_F(auth_api, account_flow_from_registration_to_logout)
{
    // The mixed-case address comes back lowercased, and a later login in another case still
    // matches.
    const auto registered = register_user("Ada@Example.com", "first password");
    EXPECT_EQ(registered["success"], true);
    EXPECT_EQ(registered["user"]["email"], "ada@example.com");
    EXPECT_EQ(registered["user"]["emailConfirmed"], false);
    EXPECT_EQ(registered["user"]["themePreference"], "light");
    EXPECT_EQ(registered["user"]["profileColor"], "#5865f2");
    const std::string user_id = registered["user"]["id"];

    // Verification through the outbox link, which must fit the client's route.
    const auto mail = latest_mail("ada@example.com");
    const std::string link = mail["link"];
    // The link must use the client's route, and its userId must be the registered user.
    EXPECT_TRUE(link.starts_with("cloverhub-app://localhost/verify-email?token=")) << link;
    const auto token = link_parameter(link, "token");
    EXPECT_EQ(link_parameter(link, "userId"), user_id);

    // A well-formed token presented for a different user id is refused, so the token is bound to
    // its user.
    const auto wrong_user = call(
        {post, "/api/auth/verify-email", json{{"token", token}, {"userId", "00000000-0000-4000-8000-000000000000"}}});
    EXPECT_EQ(wrong_user.status, 400u);
    const auto verified = call({post, "/api/auth/verify-email", json{{"token", token}, {"userId", user_id}}});
    EXPECT_EQ(verified.status, 200u);
    EXPECT_EQ(verified.body["success"], true);
    // A second verification with the same link still reports success.
    const auto again = call({post, "/api/auth/verify-email", json{{"token", token}, {"userId", user_id}}});
    EXPECT_EQ(again.body["success"], true) << "opening the link twice is not a failure";

    const auto login =
        call({post, "/api/auth/login", json{{"email", "ADA@example.com"}, {"password", "first password"}}});
    ASSERT_EQ(login.status, 200u) << login.body.dump();
    EXPECT_EQ(login.body["user"]["emailConfirmed"], true);
    const std::string first_refresh = login.body["refreshToken"];

    // Every refresh hands out a new pair; the old refresh token is spent.
    const auto rotated = call({post, "/api/auth/refresh", json{{"refreshToken", first_refresh}}});
    ASSERT_EQ(rotated.status, 200u) << rotated.body.dump();
    EXPECT_EQ(rotated.body["success"], true);
    EXPECT_FALSE(rotated.body.contains("user"));
    const std::string second_refresh = rotated.body["refreshToken"];
    const std::string second_access = rotated.body["token"];
    EXPECT_NE(second_refresh, first_refresh);
    EXPECT_EQ(call({get, "/api/user/profile", {}, second_access}).status, 200u);

    // Presenting the spent token again, after the grace period, ends the whole session, newest
    // tokens included.
    advance(limits::refresh_reuse_grace + std::chrono::seconds{1});
    EXPECT_EQ(call({post, "/api/auth/refresh", json{{"refreshToken", first_refresh}}}).status, 401u);
    EXPECT_EQ(call({post, "/api/auth/refresh", json{{"refreshToken", second_refresh}}}).status, 401u);
    EXPECT_EQ(call({get, "/api/user/profile", {}, second_access}).status, 401u);

    // Logout ends the session of the refresh token it is given.
    const auto other =
        call({post, "/api/auth/login", json{{"email", "ada@example.com"}, {"password", "first password"}}});
    const std::string other_access = other.body["token"];
    const std::string other_refresh = other.body["refreshToken"];
    EXPECT_EQ(call({post, "/api/auth/logout", json{{"refreshToken", other_refresh}}}).status, 200u);
    EXPECT_EQ(call({get, "/api/user/profile", {}, other_access}).status, 401u);
    EXPECT_EQ(call({post, "/api/auth/refresh", json{{"refreshToken", other_refresh}}}).status, 401u);

    // The registration's own session was never touched.
    EXPECT_EQ(call({get, "/api/user/profile", {}, registered["token"]}).status, 200u);
}

TEST_F(auth_api, a_refresh_repeated_within_the_grace_period_gets_the_same_pair)
{
    const auto session = register_user("twice@example.com");
    const json spent{{"refreshToken", session["refreshToken"]}};
    const auto first = call({post, "/api/auth/refresh", spent});
    ASSERT_EQ(first.status, 200u) << first.body.dump();
    // One second before the grace period ends, repeating the spent token returns exactly the pair
    // from the first refresh.
    advance(limits::refresh_reuse_grace - std::chrono::seconds{1});

    const auto repeat = call({post, "/api/auth/refresh", spent});
    ASSERT_EQ(repeat.status, 200u) << repeat.body.dump();
    EXPECT_EQ(repeat.body["refreshToken"], first.body["refreshToken"]);
    EXPECT_EQ(repeat.body["token"], first.body["token"]);
    EXPECT_EQ(call({get, "/api/user/profile", {}, first.body["token"]}).status, 200u) << "the session lives on";

    // Once the successor has been used, a repeat is no longer the same client renewing twice.
    const auto next = call({post, "/api/auth/refresh", json{{"refreshToken", first.body["refreshToken"]}}});
    ASSERT_EQ(next.status, 200u);
    EXPECT_EQ(call({post, "/api/auth/refresh", spent}).status, 401u);
    EXPECT_EQ(call({get, "/api/user/profile", {}, next.body["token"]}).status, 401u);
}

TEST_F(auth_api, a_refresh_repeated_after_the_grace_period_ends_the_session)
{
    const auto session = register_user("late@example.com");
    const json spent{{"refreshToken", session["refreshToken"]}};
    const auto first = call({post, "/api/auth/refresh", spent});
    ASSERT_EQ(first.status, 200u);
    advance(limits::refresh_reuse_grace + std::chrono::seconds{1});

    const auto late = call({post, "/api/auth/refresh", spent});
    EXPECT_EQ(late.status, 401u);
    // The refusal names the reason, so the client can tell reuse apart from an unknown token.
    EXPECT_NE(late.body.value("message", "").find("used elsewhere"), std::string::npos) << late.body.dump();
    EXPECT_EQ(call({post, "/api/auth/refresh", json{{"refreshToken", first.body["refreshToken"]}}}).status, 401u);
    EXPECT_EQ(call({get, "/api/user/profile", {}, first.body["token"]}).status, 401u);
}

TEST_F(auth_api, a_token_counts_only_for_a_session_of_its_own_user)
{
    const auto ada = register_user("ada.session@example.com");
    const auto bob = register_user("bob.session@example.com");
    // Bob's token is verified to get its session id and expiry. A token with the same fields but
    // Ada's user id is then signed, so only the user and session mismatch remains.
    const auto bobs = context_->tokens().verify(bob["token"].get<std::string>(), context_->now_ms());
    ASSERT_TRUE(bobs.has_value());
    const auto crossed = context_->tokens().issue({ada["user"]["id"], bobs->session_id, bobs->expires_at_ms});
    EXPECT_EQ(call({get, "/api/user/profile", {}, crossed}).status, 401u);
    EXPECT_EQ(call({get, "/api/user/profile", {}, bob["token"]}).status, 200u);
}

TEST_F(auth_api, access_token_expires_and_is_renewed_with_the_refresh_token)
{
    const auto session = register_user("clock@example.com");
    // The access token still works after 14 minutes and is refused after 16, which places its
    // lifetime between the two.
    advance(std::chrono::minutes{14});
    EXPECT_EQ(call({get, "/api/user/profile", {}, session["token"]}).status, 200u);
    advance(std::chrono::minutes{2});
    const auto expired = call({get, "/api/user/profile", {}, session["token"]});
    EXPECT_EQ(expired.status, 401u);
    EXPECT_FALSE(expired.body.value("message", "").empty());

    const auto renewed = call({post, "/api/auth/refresh", json{{"refreshToken", session["refreshToken"]}}});
    ASSERT_EQ(renewed.status, 200u);
    EXPECT_EQ(call({get, "/api/user/profile", {}, renewed.body["token"]}).status, 200u);
}

TEST_F(auth_api, password_reset_through_the_outbox)
{
    const auto session = register_user("reset@example.com", "old password");
    // An unknown address gets a message and no mail. The known address must get the same message.
    const std::string generic_message =
        call({post, "/api/auth/forgot-password", json{{"email", "nobody@example.com"}}}).body["message"];
    EXPECT_EQ(call({get, "/api/dev/mail?email=nobody@example.com"}).status, 404u);

    const auto asked = call({post, "/api/auth/forgot-password", json{{"email", "reset@example.com"}}});
    EXPECT_EQ(asked.status, 200u);
    EXPECT_EQ(asked.body["message"], generic_message) << "the answer must not reveal accounts";
    const std::string link = latest_mail("reset@example.com")["link"];
    EXPECT_TRUE(link.starts_with("cloverhub-app://localhost/reset-password?token=")) << link;
    const auto token = link_parameter(link, "token");

    // A too-short new password is refused without spending the token, which then works on the next
    // call.
    EXPECT_EQ(call({post, "/api/auth/reset-password", json{{"token", token}, {"newPassword", "short"}}}).status, 400u);
    const auto reset =
        call({post, "/api/auth/reset-password", json{{"token", token}, {"newPassword", "new password"}}});
    EXPECT_EQ(reset.status, 200u) << reset.body.dump();
    // The token works only once, even with a valid password.
    EXPECT_EQ(
        call({post, "/api/auth/reset-password", json{{"token", token}, {"newPassword", "newer password"}}}).status,
        400u)
        << "a reset link works once";

    // The reset ends sessions opened before it, and the old password no longer signs in.
    EXPECT_EQ(call({get, "/api/user/profile", {}, session["token"]}).status, 401u)
        << "sessions from before the reset end";
    EXPECT_EQ(
        call({post, "/api/auth/login", json{{"email", "reset@example.com"}, {"password", "old password"}}}).status,
        401u);
    EXPECT_EQ(
        call({post, "/api/auth/login", json{{"email", "reset@example.com"}, {"password", "new password"}}}).status,
        200u);
}

TEST_F(auth_api, resend_and_change_password_need_a_signed_in_user)
{
    const auto session = register_user("change@example.com", "old password");
    // Without a token the resend is refused with 401; with the session token it succeeds.
    EXPECT_EQ(call({post, "/api/auth/resend-verification", json::object()}).status, 401u);
    EXPECT_EQ(call({post, "/api/auth/resend-verification", json::object(), session["token"]}).status, 200u);

    // Each attempt is sent with the session's access token.
    const auto change = [&](const char* current, const char* next, const char* confirm) {
        return call({post, "/api/auth/change-password",
                     json{{"currentPassword", current}, {"newPassword", next}, {"confirmPassword", confirm}},
                     session["token"]});
    };
    EXPECT_EQ(change("wrong password", "new pass", "new pass").status, 400u);
    EXPECT_EQ(change("old password", "new pass", "different").body["message"], "New passwords do not match.");
    // A new password of five characters is refused.
    EXPECT_EQ(change("old password", "five5", "five5").status, 400u);
    EXPECT_EQ(change("old password", "new pass", "new pass").status, 200u);
    EXPECT_EQ(call({post, "/api/auth/login", json{{"email", "change@example.com"}, {"password", "new pass"}}}).status,
              200u);
}

// One row of the refusal table: a target, a JSON or raw body, the expected status and a fragment
// the message must contain.
struct refusal_case {
    std::string name;
    std::string target;
    std::optional<json> body;
    std::optional<std::string> raw_body;
    unsigned status;
    // A fragment the message must contain.
    std::string message;
};

// Failure output prints only the case name instead of the struct's bytes.
void PrintTo(const refusal_case& c, std::ostream* out)
{
    *out << c.name;
}

// Parameterized over the table below, with the auth_api fixture's running service.
class auth_refusal : public auth_api, public ::testing::WithParamInterface<refusal_case> {};

TEST_P(auth_refusal, answers_status_and_names_the_problem)
{
    // This account gives the duplicate and wrong-password cases an existing address to clash with.
    register_user("taken@example.com", "taken password");
    const auto& c = GetParam();
    // Only one of body and raw_body is set per case; the token and headers are left empty.
    const auto reply = call({post, c.target, c.body, {}, {}, c.raw_body});
    EXPECT_EQ(reply.status, c.status) << reply.body.dump();
    EXPECT_EQ(reply.body["success"], false);
    EXPECT_NE(reply.body.value("message", "").find(c.message), std::string::npos) << reply.body.dump();
}

// Each registration case changes one field of this otherwise valid body.
const json valid_registration{
    {"email", "new@example.com"}, {"password", "long enough"}, {"firstName", "New"}, {"lastName", "User"}};

// The body is taken by value, so the shared base is never changed.
json with(json body, const std::string& name, json value)
{
    body[name] = std::move(value);
    return body;
}

// Test names come from each case's name field.
INSTANTIATE_TEST_SUITE_P(
    table, auth_refusal,
    ::testing::Values(
        refusal_case{"malformed_json", "/api/auth/register", {}, "{\"email\":", 400, "not valid JSON"},
        refusal_case{"array_body", "/api/auth/register", {}, "[1,2]", 400, "JSON object"},
        refusal_case{"missing_field", "/api/auth/register", json{{"email", "a@b.co"}}, {}, 400, "'password'"},
        refusal_case{"wrong_type",
                     "/api/auth/register",
                     with(valid_registration, "firstName", 5),
                     {},
                     400,
                     "'firstName' must be a string"},
        refusal_case{
            "blank_name", "/api/auth/register", with(valid_registration, "lastName", "  "), {}, 400, "'lastName'"},
        refusal_case{
            "bad_email", "/api/auth/register", with(valid_registration, "email", "a@b"), {}, 400, "valid email"},
        refusal_case{"short_password",
                     "/api/auth/register",
                     with(valid_registration, "password", "1234567"),
                     {},
                     400,
                     "at least 8"},
        refusal_case{"duplicate_email_any_case",
                     "/api/auth/register",
                     with(valid_registration, "email", "TAKEN@example.com"),
                     {},
                     409,
                     "already exists"},
        refusal_case{"wrong_password",
                     "/api/auth/login",
                     json{{"email", "taken@example.com"}, {"password", "not it"}},
                     {},
                     401,
                     "Invalid email"},
        refusal_case{"unknown_email",
                     "/api/auth/login",
                     json{{"email", "ghost@example.com"}, {"password", "whatever1"}},
                     {},
                     401,
                     "Invalid email"},
        refusal_case{"injection_shaped_login",
                     "/api/auth/login",
                     json{{"email", "' OR '1'='1' --"}, {"password", "' OR '1'='1' --"}},
                     {},
                     401,
                     "Invalid"},
        refusal_case{
            "unknown_refresh_token", "/api/auth/refresh", json{{"refreshToken", "made-up"}}, {}, 401, "refresh token"},
        refusal_case{"verify_without_user", "/api/auth/verify-email", json{{"token", "x"}}, {}, 400, "'userId'"}),
    [](const auto& info) { return info.param.name; });

TEST_F(auth_api, forged_or_missing_access_tokens_are_refused)
{
    const auto session = register_user("forge@example.com");
    // The middle character is flipped to B if it was A and to A otherwise, so the token always
    // changes.
    std::string tampered = session["token"];
    tampered[tampered.size() / 2] = tampered[tampered.size() / 2] == 'A' ? 'B' : 'A';
    // An empty token means call sends no Authorization header, so the missing-header case is
    // covered as well as bad tokens.
    for (const std::string& token : {std::string{}, std::string{"garbage"}, tampered, std::string{"v1.e30.e30"}}) {
        const auto reply = call({get, "/api/user/profile", {}, token});
        EXPECT_EQ(reply.status, 401u) << token;
        EXPECT_EQ(reply.body["success"], false);
    }
}

TEST_F(auth_api, accounts_and_tokens_survive_a_restart_and_the_key_is_private)
{
    const auto session = register_user("durable@example.com");
    // The restart reopens the same data folder, so tokens issued before it must still verify.
    restart();
    EXPECT_EQ(call({get, "/api/user/profile", {}, session["token"]}).status, 200u);
    EXPECT_EQ(call({post, "/api/auth/refresh", json{{"refreshToken", session["refreshToken"]}}}).status, 200u);

    struct stat info {};
    ASSERT_EQ(::stat((options_.data_dir / "token-signing.key").c_str(), &info), 0);
    // The signing key file must be readable and writable by its owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const auto log = log_.str();
    // Neither the tokens nor the default password that register_user used may appear in the
    // captured log.
    for (const std::string& secret : {session["token"].get<std::string>(), session["refreshToken"].get<std::string>(),
                                      std::string{"correct horse"}}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << "a secret reached the log";
    }
}

}  // namespace
}  // namespace cloverhub::testing
