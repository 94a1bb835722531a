/*
 * Exercises the profile and account endpoints through a community_server fixture that creates a
 * community named "Profile Club" and the users member_, owner_ and outsider_. Each test sends
 * requests with call({verb, path, body, token}) and checks the reply's status and JSON body. The
 * profile_api helpers wrap the two profile requests, so tests can save partial changes and read
 * back what was stored. The tests cover the shared password length rule, which link fields accept
 * which addresses, partial saves, what a public profile exposes, and how an account deletion
 * clears sessions, memberships and follows. One plain test checks api::is_web_address on its own.
 */
#include "community_fixture.hpp"

#include "account/profile_input.hpp"
#include "store/statement.hpp"

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;

// Short aliases for the Beast verbs, so each request reads as {verb, path, body, token}.
constexpr auto get = http::verb::get;
constexpr auto put = http::verb::put;
constexpr auto post = http::verb::post;
constexpr auto del = http::verb::delete_;

class profile_api : public community_server {
protected:
    // The public profile test later expects this exact community name in the member's community
    // list.
    profile_api() : community_server("Profile Club", "stranger@example.com", "Stella") {}

    // Sends the JSON body as a PUT to the caller's own profile, authenticated by who's token. It
    // returns the whole reply, so callers can check the status and the error message.
    api_reply update(const user& who, json body)
    {
        return call({put, "/api/user/profile", std::move(body), who.token});
    }
    // Reads back what the server now holds, keeping only the "user" object of the reply.
    json profile_of(const user& who) { return call({get, "/api/user/profile", {}, who.token}).body["user"]; }
};

// Every place a password is chosen takes the same shortest length.
TEST_F(profile_api, one_password_rule_for_registration_reset_and_change)
{
    const auto change = [&](const std::string& next) {
        return call({post, "/api/auth/change-password",
                     json{{"currentPassword", "correct horse"}, {"newPassword", next}, {"confirmPassword", next}},
                     member_.token});
    };
    // Each call first asks for a reset mail and takes the token parameter from the link in the
    // newest mail to that address. So every attempt uses a fresh token. The forgot-password
    // request must itself answer 200.
    const auto reset = [&](const std::string& next) {
        EXPECT_EQ(call({post, "/api/auth/forgot-password", json{{"email", "paid@example.com"}}}).status, 200u);
        const auto token = link_parameter(latest_mail("paid@example.com")["link"], "token");
        return call({post, "/api/auth/reset-password", json{{"token", token}, {"newPassword", next}}});
    };
    const auto registration = [&](const std::string& next) {
        return call({post, "/api/auth/register",
                     json{{"email", "fresh" + std::to_string(next.size()) + "@example.com"},
                          {"password", next},
                          {"firstName", "Fresh"},
                          {"lastName", "Face"}}});
    };
    // The change path words its error differently ("New password ..."), so each row carries its
    // own expected message.
    const struct {
        const char* name;
        std::function<api_reply(const std::string&)> choose;
        const char* too_short;
    } cases[] = {
        {"change", change, "New password must be at least 8 characters."},
        {"reset", reset, "Password must be at least 8 characters."},
        {"registration", registration, "Password must be at least 8 characters."},
    };
    // Every path refuses a 7-character password and accepts an 8-character one, which pins the
    // shortest allowed length at exactly 8.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto refused = c.choose("seven77");
        EXPECT_EQ(refused.status, 400u);
        EXPECT_EQ(refused.body["message"], c.too_short);
        EXPECT_EQ(c.choose("eight888").status, 200u);
    }
    // The change case ran first, under member_'s token. Logging in as that member with "eight888"
    // shows the change was really stored, not just answered with 200.
    EXPECT_EQ(call({post, "/api/auth/login", json{{"email", "member@example.com"}, {"password", "eight888"}}}).status,
              200u);
}

TEST(web_address, only_absolute_http_and_https_addresses_with_a_host)
{
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        {"https://example.com", true},
        {"HTTP://Example.com/path?q=1#top", true},
        {"https://www.linkedin.com/in/ada", true},
        {"javascript:alert(1)", false},
        {"JavaScript://example.com/%0Aalert(1)", false},
        {"ftp://example.com", false},
        {"mailto:ada@example.com", false},
        {"example.com", false},
        {"//example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.com", false},
        {"https://example.com/\n", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(api::is_web_address(c.text), c.accepted) << c.text;
    }
}

TEST_F(profile_api, addresses_other_than_web_ones_are_refused_naming_the_field_and_nothing_is_stored)
{
    // A known bio and website are stored first. The final read can then show that no refused save
    // touched them, even though each refused save also sent a new bio.
    ASSERT_EQ(update(member_, {{"bio", "Kept"}, {"website", "https://milo.example"}}).status, 200u);
    // 5 fields × 3 non-web values gives 15 saves. Each is refused with 400 and a message that
    // names the offending field.
    for (const auto* field : {"website", "linkedInUrl", "youTubeUrl", "facebookUrl", "discordUrl"}) {
        for (const auto* address : {"javascript:alert(1)", "file:///etc/passwd", "milo.example"}) {
            const auto reply = update(member_, {{"bio", "Lost"}, {field, address}});
            EXPECT_EQ(reply.status, 400u) << field << " " << address;
            EXPECT_EQ(reply.body["message"], "The field '" + std::string{field} +
                                                 "' must be a web address starting with http:// or https://.");
        }
    }
    const auto stored = profile_of(member_);
    // "Kept" survives although every refused body carried a valid "Lost" bio. A save with one bad
    // field stores none of its fields.
    EXPECT_EQ(stored["bio"], "Kept");
    EXPECT_EQ(stored["website"], "https://milo.example");
    // Handles are names, not addresses; the client builds their links.
    EXPECT_EQ(update(member_, {{"twitterHandle", "@milo"}, {"discordUrl", "https://discord.gg/milo"}}).status, 200u);
}

// A form that sends only what its user changed must not undo what another device saved meanwhile.
TEST_F(profile_api, a_save_changes_only_the_members_it_names_and_clears_with_an_empty_text)
{
    // This sets the starting state that the partial save below must partly keep.
    ASSERT_EQ(update(member_, {{"bio", "Old bio"}, {"website", "https://old.example"}, {"location", "Oslo"}}).status,
              200u);
    // Another device changes the location; this one then clears the website and edits the bio.
    ASSERT_EQ(update(member_, {{"location", "Bergen"}}).status, 200u);
    // Only bio and website are named. The empty text clears website to null, while the location
    // saved in between ("Bergen") and the fixture's first name stay as they were.
    const auto saved = update(member_, {{"bio", "New bio"}, {"website", ""}});
    ASSERT_EQ(saved.status, 200u) << saved.body.dump();
    EXPECT_EQ(saved.body["user"]["bio"], "New bio");
    EXPECT_EQ(saved.body["user"]["website"], nullptr);
    EXPECT_EQ(saved.body["user"]["location"], "Bergen");
    EXPECT_EQ(saved.body["user"]["firstName"], "Milo");
}

TEST_F(profile_api, the_public_profile_lists_communities_and_details_but_no_account_settings)
{
    ASSERT_EQ(
        update(member_, {{"username", "milo_m"}, {"location", "Oslo"}, {"website", "https://milo.example"}}).status,
        200u);
    // Eleven posts: one more than the page of 10 that the public profile returns, so totalCount
    // and the page size differ.
    for (int index = 0; index < 11; ++index) {
        ASSERT_EQ(
            call({post, "/api/status-posts", json{{"content", "Post " + std::to_string(index)}}, member_.token}).status,
            200u);
    }
    // The username was saved as "milo_m" and is looked up as "MILO_M", so this lookup must ignore
    // case.
    const auto answer = call({get, "/api/public/profiles/MILO_M"});
    ASSERT_EQ(answer.status, 200u) << answer.body.dump();
    const auto& profile = answer.body["profile"];
    EXPECT_EQ(profile["userId"], member_.id);
    EXPECT_EQ(profile["website"], "https://milo.example");
    EXPECT_EQ(profile["statusPosts"]["totalCount"], 11);
    // The page holds 10 posts while totalCount still counts all 11. The first post is the last one
    // created, at index 10.
    ASSERT_EQ(profile["statusPosts"]["posts"].size(), 10u);
    EXPECT_EQ(profile["statusPosts"]["posts"][0]["content"], "Post 10") << "newest first";
    // Account settings such as email and theme must not appear on the public view.
    EXPECT_FALSE(profile.contains("email"));
    EXPECT_FALSE(profile.contains("themePreference"));
    ASSERT_EQ(profile["communities"].size(), 1u);
    EXPECT_EQ(profile["communities"][0]["id"], community_);
    EXPECT_EQ(profile["communities"][0]["name"], "Profile Club");
    EXPECT_TRUE(profile["communities"][0].contains("slug"));
    // outsider_ is expected to have an empty list here, returned as an array rather than omitted.
    EXPECT_EQ(call({get, "/api/public/profiles/by-id/" + outsider_.id}).body["profile"]["communities"], json::array());
}

TEST_F(profile_api, a_refused_deletion_changes_nothing_and_a_deletion_leaves_no_session_or_membership)
{
    const auto second_device =
        call({post, "/api/auth/login", json{{"email", "member@example.com"}, {"password", "correct horse"}}}).body;
    ASSERT_EQ(call({post, "/api/follows/" + owner_.id, json::object(), member_.token}).status, 200u);
    // This reads the sessions table directly rather than through the API, because after the
    // deletion the API answers member_'s token with 401.
    const auto sessions_of_member = [&] {
        auto count = context_->db().prepare("SELECT COUNT(*) FROM sessions WHERE user_id = ?");
        count.bind(1, member_.id);
        count.step();
        return count.integer(0);
    };
    // This dumps the whole member list as text, so a search for the id finds the member anywhere
    // in the reply.
    const auto members_listed = [&] {
        return call({get, "/api/community/" + community_ + "/members", {}, owner_.token}).body.dump();
    };
    ASSERT_EQ(sessions_of_member(), 2);

    // A wrong password must be refused with 400 before anything is removed: both sessions, the
    // membership and the second device's refresh all still work afterwards.
    const auto refused = call({del, "/api/user/account", json{{"password", "wrong horse"}}, member_.token});
    EXPECT_EQ(refused.status, 400u);
    EXPECT_EQ(refused.body["message"], "The password is incorrect.");
    EXPECT_EQ(sessions_of_member(), 2);
    EXPECT_EQ(call({get, "/api/community/mine", {}, member_.token}).body["communities"].size(), 1u);
    EXPECT_NE(members_listed().find(member_.id), std::string::npos);
    EXPECT_EQ(call({post, "/api/auth/refresh", json{{"refreshToken", second_device["refreshToken"]}}}).status, 200u);

    // With the right password, every trace goes: both sessions, token access, the membership, the
    // follow and the ability to log in.
    ASSERT_EQ(call({del, "/api/user/account", json{{"password", "correct horse"}}, member_.token}).status, 200u);
    EXPECT_EQ(sessions_of_member(), 0);
    EXPECT_EQ(call({get, "/api/community/mine", {}, member_.token}).status, 401u);
    EXPECT_EQ(members_listed().find(member_.id), std::string::npos);
    EXPECT_EQ(call({get, "/api/public/profiles/by-id/" + owner_.id}).body["profile"]["followerCount"], 0);
    EXPECT_EQ(
        call({post, "/api/auth/login", json{{"email", "member@example.com"}, {"password", "correct horse"}}}).status,
        401u);
}

}  // namespace
}  // namespace cloverhub::testing
