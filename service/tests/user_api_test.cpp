#include "api_fixture.hpp"

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;

constexpr auto get = http::verb::get;
constexpr auto put = http::verb::put;
constexpr auto post = http::verb::post;
// Named del because delete is a keyword.
constexpr auto del = http::verb::delete_;

class user_api : public api_server {
protected:
    void SetUp() override
    {
        api_server::SetUp();
        // The password is given explicitly so later logins and the account deletion can repeat it.
        session_ = register_user("me@example.com", "my password", "Me");
        token_ = session_["token"];
    }

    api_reply update(json body) { return call({put, "/api/user/profile", std::move(body), token_}); }

    json session_;
    std::string token_;
};

TEST_F(user_api, profile_update_is_partial_and_clears_with_empty_or_null)
{
    // Surrounding spaces are trimmed from names, so " Ada " is stored as "Ada".
    auto reply = update({{"firstName", " Ada "},
                         {"lastName", "Lovelace"},
                         {"bio", "Engines"},
                         {"location", "London"},
                         {"twitterHandle", "ada"},
                         {"username", "Ada_L"}});
    ASSERT_EQ(reply.status, 200u) << reply.body.dump();
    EXPECT_EQ(reply.body["user"]["firstName"], "Ada");
    EXPECT_EQ(reply.body["user"]["username"], "Ada_L");

    // Only the theme is sent, as the theme switch does: everything else stays.
    reply = update({{"themePreference", "light"}});
    EXPECT_EQ(reply.body["user"]["themePreference"], "light");
    EXPECT_EQ(reply.body["user"]["bio"], "Engines");
    EXPECT_EQ(reply.body["user"]["lastName"], "Lovelace");

    // An empty string or null clears an optional text field to null, while an empty profileColor
    // falls back to "#5865f2" instead of null.
    reply = update({{"bio", ""}, {"location", nullptr}, {"profileColor", ""}});
    EXPECT_EQ(reply.body["user"]["bio"], nullptr);
    EXPECT_EQ(reply.body["user"]["location"], nullptr);
    EXPECT_EQ(reply.body["user"]["profileColor"], "#5865f2");
    EXPECT_EQ(reply.body["user"]["twitterHandle"], "ada");

    const auto read = call({get, "/api/user/profile", {}, token_});
    // A fresh read must match the update's answer field for field.
    EXPECT_EQ(read.body["user"], reply.body["user"]);
}

TEST_F(user_api, profile_update_refuses_bad_values_and_changes_nothing)
{
    ASSERT_EQ(update({{"bio", "Kept"}}).status, 200u);
    const auto other = register_user("other@example.com");
    ASSERT_EQ(call({put, "/api/user/profile", json{{"username", "Taken_Name"}}, other["token"]}).status, 200u);

    // Each body has one invalid value: an empty or null name, a colour that is not a hex code, an
    // unknown theme, a username too short or with a space, and a bio that is not a string. The
    // first body also carries a valid bio, which must not be saved.
    for (const auto& body : {json{{"firstName", ""}, {"bio", "lost"}}, json{{"lastName", nullptr}},
                             json{{"profileColor", "red"}}, json{{"themePreference", "blue"}}, json{{"username", "ab"}},
                             json{{"username", "has space"}}, json{{"bio", 42}}}) {
        const auto reply = update(body);
        EXPECT_EQ(reply.status, 400u) << body.dump();
        EXPECT_EQ(reply.body["success"], false);
    }
    // Usernames are compared without regard to case, so another user's "Taken_Name" blocks
    // "taken_name" with 409.
    EXPECT_EQ(update({{"username", "taken_name"}}).status, 409u);
    // The bio from before the refused updates is still there, so each refusal changed nothing.
    EXPECT_EQ(call({get, "/api/user/profile", {}, token_}).body["user"]["bio"], "Kept");
}

TEST_F(user_api, injection_shaped_text_is_stored_and_returned_verbatim)
{
    const std::string hostile = "Robert'); DROP TABLE users; -- \"quoted\" \\ %s";
    const auto reply = update({{"lastName", hostile}, {"bio", hostile}});
    ASSERT_EQ(reply.status, 200u);
    EXPECT_EQ(reply.body["user"]["lastName"], hostile);
    EXPECT_EQ(call({get, "/api/user/profile", {}, token_}).body["user"]["bio"], hostile);
    // Logging in still works after the hostile text was stored, which needs the users table and
    // its row unchanged.
    EXPECT_EQ(call({post, "/api/auth/login", json{{"email", "me@example.com"}, {"password", "my password"}}}).status,
              200u)
        << "the users table is intact";
}

TEST_F(user_api, username_check_ignores_own_name_and_case)
{
    ASSERT_EQ(update({{"username", "Me_Myself"}}).status, 200u);
    register_user("other@example.com");
    const auto check = [&](const std::string& name) {
        return call({get, "/api/user/check-username/" + name, {}, token_}).body;
    };
    EXPECT_EQ(check("me_myself")["available"], true) << "one's own name is available";
    EXPECT_EQ(check("fresh_name")["available"], true);
    // The encoded space arrives as a space, which is not allowed in a username.
    EXPECT_EQ(check("no%20spaces")["available"], false);
    const auto other_token =
        call({post, "/api/auth/login", json{{"email", "other@example.com"}, {"password", "correct horse"}}})
            .body["token"];
    // For a different user, the first user's name in any case is taken.
    EXPECT_EQ(call({get, "/api/user/check-username/ME_MYSELF", {}, other_token}).body["available"], false);
    EXPECT_EQ(call({get, "/api/user/check-username/abc"}).status, 401u);
}

TEST_F(user_api, sessions_are_listed_and_signed_out)
{
    // A login with an iPhone Safari user agent, so its session has a recognisable system and
    // browser.
    const auto second = call({post,
                              "/api/auth/login",
                              json{{"email", "me@example.com"}, {"password", "my password"}},
                              {},
                              {{"User-Agent",
                                "Mozilla/5.0 (iPhone; CPU iPhone OS 17_0) AppleWebKit/605 "
                                "Version/17.0 Mobile Safari/604.1"}}});
    const auto third = call({post, "/api/auth/login", json{{"email", "me@example.com"}, {"password", "my password"}}});

    const auto listed =
        call({get, "/api/user/sessions", {}, token_, {{"X-Current-Token", second.body["refreshToken"]}}});
    ASSERT_EQ(listed.status, 200u);
    const auto& sessions = listed.body["sessions"];
    ASSERT_EQ(sessions.size(), 3u);
    int current = 0;
    for (const auto& session : sessions) {
        if (session["isCurrent"] == true) {
            ++current;
            EXPECT_EQ(session["operatingSystem"], "iOS");
            EXPECT_EQ(session["browser"], "Safari");
            EXPECT_EQ(session["ipAddress"], "127.0.0.1");
        }
    }
    EXPECT_EQ(current, 1);

    // Signing out one session by id; an unknown or someone else's id is 404.
    std::string third_id;
    // Asking with the third login's own token marks its session current, which reveals its id.
    const auto seen_by_third = call({get, "/api/user/sessions", {}, third.body["token"]});
    for (const auto& session : seen_by_third.body["sessions"]) {
        if (session["isCurrent"] == true) third_id = session["id"];
    }
    ASSERT_FALSE(third_id.empty()) << third.body.dump();
    EXPECT_EQ(call({del, "/api/user/sessions/" + third_id, {}, token_}).status, 200u);
    EXPECT_EQ(call({get, "/api/user/profile", {}, third.body["token"]}).status, 401u);
    // Signing out the same id again finds nothing, so the answer is 404.
    EXPECT_EQ(call({del, "/api/user/sessions/" + third_id, {}, token_}).status, 404u);

    // Without X-Current-Token the access token's own session is the current one.
    EXPECT_EQ(call({del, "/api/user/sessions", {}, token_}).status, 200u);
    EXPECT_EQ(call({get, "/api/user/profile", {}, second.body["token"]}).status, 401u);
    const auto left = call({get, "/api/user/sessions", {}, token_}).body["sessions"];
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]["isCurrent"], true);
}

TEST_F(user_api, account_deletion_needs_the_password)
{
    // Neither a missing password nor a wrong one deletes the account, and the profile is still
    // readable afterwards.
    EXPECT_EQ(call({del, "/api/user/account", json::object(), token_}).status, 400u);
    EXPECT_EQ(call({del, "/api/user/account", json{{"password", "wrong"}}, token_}).status, 400u);
    EXPECT_EQ(call({get, "/api/user/profile", {}, token_}).status, 200u);

    EXPECT_EQ(call({del, "/api/user/account", json{{"password", "my password"}}, token_}).status, 200u);
    EXPECT_EQ(call({get, "/api/user/profile", {}, token_}).status, 401u);
    EXPECT_EQ(call({post, "/api/auth/login", json{{"email", "me@example.com"}, {"password", "my password"}}}).status,
              401u);
    // The address is free again.
    register_user("me@example.com");
}

}  // namespace
}  // namespace cloverhub::testing
