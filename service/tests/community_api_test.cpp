/*
 * Exercises the community HTTP API end to end through a running test server, plus one test that
 * calls a request handler directly. The community_api fixture registers an owner and a member and
 * keeps their bearer tokens, and its create helper posts a new community as the owner. Each test
 * then chains calls, so later assertions depend on the state earlier calls stored. The areas
 * covered are creation and slug rules, browsing and categories, lookup by id or slug, joining,
 * partial settings updates, sign-up joins, one-time demo seeding, and refusals at the edge of the
 * router.
 */
#include "api_fixture.hpp"
#include "demo_communities.hpp"
#include "domains.hpp"
#include "request_handler.hpp"
#include "service_routes.hpp"
#include "test_client.hpp"

#include <map>

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;

// Short names for the verbs so that each request fits on one brace-initialised line.
constexpr auto get = http::verb::get;
constexpr auto put = http::verb::put;
constexpr auto post = http::verb::post;

// Every creation uses this text, and the settings tests check that it survives bodies that never
// name the description.
const std::string long_description =
    "A community about building small engines by hand, with weekly build logs, a parts exchange "
    "and friendly help for first-timers.";

class community_api : public api_server {
protected:
    // The base set-up runs first, so both accounts are registered against the server it prepares;
    // each test starts with these two users and no community.
    void SetUp() override
    {
        api_server::SetUp();
        owner_ = register_user("owner@example.com")["token"];
        member_ = register_user("member@example.com")["token"];
    }

    // Posts as the owner and returns the stored community object; a non-200 answer is recorded as
    // a test failure with the body printed.
    json create(const std::string& name, const std::string& category = "Technology")
    {
        const auto reply =
            call({post, "/api/community",
                  json{{"name", name}, {"description", long_description}, {"category", category}}, owner_});
        EXPECT_EQ(reply.status, 200u) << reply.body.dump();
        return reply.body["community"];
    }

    std::string owner_;
    std::string member_;
};

TEST_F(community_api, creation_validates_and_makes_the_creator_owner)
{
    // Each body breaks exactly one rule: a two-letter name, a short description, or a missing
    // category.
    for (const auto& body : {json{{"name", "ab"}, {"description", long_description}, {"category", "Music"}},
                             json{{"name", "Good name"}, {"description", "too short"}, {"category", "Music"}},
                             json{{"name", "Good name"}, {"description", long_description}}}) {
        EXPECT_EQ(call({post, "/api/community", body, owner_}).status, 400u) << body.dump();
    }
    // With no token even an empty body gets 401, not 400, so authentication is decided before
    // validation.
    EXPECT_EQ(call({post, "/api/community", json::object()}).status, 401u);

    // The slug is lowercased, drops the "!", and turns spaces into hyphens; the double space in
    // the next name collapses to the same slug, which is therefore suffixed "-2".
    const auto first = create("Engine Builders!");
    EXPECT_EQ(first["slug"], "engine-builders");
    EXPECT_EQ(create("Engine  Builders")["slug"], "engine-builders-2");
    EXPECT_EQ(create("Mine")["slug"], "mine-community") << "a slug must not hide /community/mine";

    const auto mine = call({get, "/api/community/mine", {}, owner_});
    // The creator sees all three communities with role 3 and is the only member of each.
    ASSERT_EQ(mine.body["communities"].size(), 3u);
    EXPECT_EQ(mine.body["communities"][0]["userRole"], 3);
    EXPECT_EQ(mine.body["communities"][0]["memberCount"], 1);
    EXPECT_TRUE(call({get, "/api/community/mine", {}, member_}).body["communities"].empty());
}

TEST_F(community_api, browse_lookup_join_and_home)
{
    const auto engines = create("Engines");
    create("Choir", "Music");
    create("Synths", "Music");

    // Browsing needs no token.
    const auto all = call({get, "/api/community/browse"});
    EXPECT_EQ(all.body["communities"].size(), 3u);
    // Every category the creation form offers is listed, in its order, empty ones too; names
    // outside it follow as stored.
    create("Stargazers", "Astronomy");
    // Astronomy is not a form category, so it is appended after the form's 23 entries, which end
    // with "Other" at index 22, giving 24 in all.
    const auto categories = call({get, "/api/community/browse"}).body["categories"];
    ASSERT_EQ(categories.size(), 24u);
    EXPECT_EQ(categories[0], (json{{"name", "Technology"}, {"communityCount", 1}}));
    EXPECT_EQ(categories[2], (json{{"name", "Fitness & Health"}, {"communityCount", 0}}));
    EXPECT_EQ(categories[3], (json{{"name", "Music"}, {"communityCount", 2}}));
    EXPECT_EQ(categories[22], (json{{"name", "Other"}, {"communityCount", 0}}));
    EXPECT_EQ(categories[23], (json{{"name", "Astronomy"}, {"communityCount", 1}}));
    // Music holds Choir and Synths, so the filter returns two.
    EXPECT_EQ(call({get, "/api/community/browse?category=Music"}).body["communities"].size(), 2u);

    // Ids and slugs both address a community; a GUID of no community is 404.
    const std::string id = engines["id"];
    EXPECT_EQ(call({get, "/api/community/" + id}).body["community"]["name"], "Engines");
    EXPECT_EQ(call({get, "/api/community/engines"}).body["community"]["id"], id);
    // A well-formed GUID that names no community answers 404, as does an unknown slug even for a
    // signed-in user.
    EXPECT_EQ(call({get, "/api/community/00000000-0000-4000-8000-000000000000"}).status, 404u);
    EXPECT_EQ(call({get, "/api/community/no-such-slug/home", {}, member_}).status, 404u);

    // The slug form of the home route serves visitors without a token, while the id form below
    // answers 401 without one.
    const auto visitor = call({get, "/api/community/slug/engines/home"});
    ASSERT_EQ(visitor.status, 200u);
    EXPECT_EQ(visitor.body["community"]["isMember"], false);
    EXPECT_TRUE(visitor.body["community"]["posts"].is_array());
    EXPECT_EQ(call({get, "/api/community/" + id + "/home"}).status, 401u);

    // The referral code is URL-encoded; joining twice still succeeds but with a different message,
    // so a repeat join is accepted rather than refused.
    const auto joined = call({post, "/api/community/" + id + "/join?ref_code=FRIEND%2010", json::object(), member_});
    EXPECT_EQ(joined.body["success"], true);
    const auto twice = call({post, "/api/community/engines/join", json::object(), member_});
    EXPECT_EQ(twice.body["success"], true);
    EXPECT_NE(twice.body["message"], joined.body["message"]);

    const auto home = call({get, "/api/community/" + id + "/home", {}, member_});
    EXPECT_EQ(home.body["community"]["isMember"], true);
    // A plain member has role 0, and both the owner and the member appear among the recent
    // members.
    EXPECT_EQ(home.body["community"]["userRole"], 0);
    EXPECT_EQ(home.body["community"]["memberCount"], 2);
    EXPECT_EQ(home.body["community"]["recentMembers"].size(), 2u);
    EXPECT_EQ(call({get, "/api/community/mine", {}, member_}).body["communities"][0]["userRole"], 0);
}

TEST_F(community_api, settings_are_partial_and_only_for_administrators)
{
    const auto community = create("Engines");
    const std::string path = "/api/community/" + community["id"].get<std::string>() + "/settings";
    call({post, "/api/community/engines/join", json::object(), member_});

    // A member without administrator rights gets 403 and a failure flag.
    const auto refused = call({put, path, json{{"name", "Taken over"}}, member_});
    EXPECT_EQ(refused.status, 403u);
    EXPECT_EQ(refused.body["success"], false);

    // The custom domain is sent padded and in mixed case, and the lookup below finds it in
    // lowercase, so it is trimmed and lowercased on save.
    const auto saved = call({put, path,
                             json{{"name", "Engines & Co"},
                                  {"commentsEnabled", false},
                                  {"customDomain", " Engines.Example.COM "},
                                  {"defaultTheme", "light"},
                                  {"twitterHandle", "engines"}},
                             owner_});
    ASSERT_EQ(saved.status, 200u) << saved.body.dump();
    EXPECT_EQ(saved.body["community"]["name"], "Engines & Co");
    // The description was not in the body, so it keeps its stored value.
    EXPECT_EQ(saved.body["community"]["description"], long_description);
    EXPECT_EQ(saved.body["community"]["commentsEnabled"], false);
    EXPECT_EQ(saved.body["community"]["userRole"], 3);

    const auto resolved = call({get, "/api/community/resolve-domain?domain=engines.example.com"});
    EXPECT_EQ(resolved.body["slug"], "engines");
    EXPECT_EQ(resolved.body["defaultTheme"], "light");
    EXPECT_EQ(call({get, "/api/community/resolve-domain?domain=other.example.com"}).status, 404u);

    // A null description makes the whole request fail with 400, so the empty twitter handle in the
    // same body is not applied either.
    const auto cleared = call({put, path, json{{"twitterHandle", ""}, {"description", nullptr}}, owner_});
    EXPECT_EQ(cleared.status, 400u) << "the description cannot be cleared";
    const auto social = call({put, path, json{{"twitterHandle", ""}}, owner_});
    // An empty string clears the handle to null, and the custom domain, not named, is kept.
    EXPECT_EQ(social.body["community"]["twitterHandle"], nullptr);
    EXPECT_EQ(social.body["community"]["customDomain"], "engines.example.com");

    const auto other = create("Second");
    // A domain already held by another community answers 409, and an unknown theme name answers
    // 400.
    EXPECT_EQ(
        call({put, "/api/community/second/settings", json{{"customDomain", "engines.example.com"}}, owner_}).status,
        409u);
    EXPECT_EQ(call({put, "/api/community/second/settings", json{{"defaultTheme", "blue"}}, owner_}).status, 400u);
}

TEST_F(community_api, inbox_settings_change_only_when_named)
{
    const std::string path = "/api/community/" + create("Engines")["id"].get<std::string>() + "/settings";
    // One step of the sequence: a label for failure messages, the body to send, and the inbox
    // state expected in the answer.
    struct step {
        const char* name;
        json body;
        bool enabled;
        json label;
    };
    // Each body is applied after the ones before it; the answer must hold the stated settings.
    const std::vector<step> steps{
        {"label set", json{{"supportInboxLabel", "  Ask the team "}}, true, "Ask the team"},
        {"switched off alone", json{{"supportInboxEnabled", false}}, false, "Ask the team"},
        {"other fields only", json{{"name", "Engines & Co"}, {"bannerColor", "#123456"}}, false, "Ask the team"},
        {"the form's full state",
         json{{"name", "Engines & Co"}, {"supportInboxEnabled", true}, {"supportInboxLabel", "Ask the team"}}, true,
         "Ask the team"},
        {"label emptied", json{{"supportInboxLabel", " "}}, true, nullptr},
        {"label set again", json{{"supportInboxLabel", "Help"}}, true, "Help"},
        {"label nulled", json{{"supportInboxLabel", nullptr}, {"supportInboxEnabled", nullptr}}, true, nullptr},
    };
    // Trace: the padded label is trimmed to "Ask the team"; switching the inbox off alone keeps
    // the label; a blank label becomes null; in the last step a null enabled flag leaves the inbox
    // on while a null label clears the label.
    for (const auto& s : steps) {
        const auto saved = call({put, path, s.body, owner_});
        ASSERT_EQ(saved.status, 200u) << s.name << ": " << saved.body.dump();
        EXPECT_EQ(saved.body["community"]["supportInboxEnabled"], s.enabled) << s.name;
        EXPECT_EQ(saved.body["community"]["supportInboxLabel"], s.label) << s.name;
        EXPECT_EQ(saved.body["community"]["description"], long_description) << s.name;
    }
    const auto stored = call({get, "/api/community/engines", {}, owner_}).body["community"];
    EXPECT_EQ(stored["name"], "Engines & Co");
    EXPECT_EQ(stored["bannerColor"], "#123456") << "kept through every later partial body";
    // A string where a boolean is expected is refused with 400.
    EXPECT_EQ(call({put, path, json{{"supportInboxEnabled", "no"}}, owner_}).status, 400u);
}

TEST_F(community_api, signing_up_from_a_community_page_joins_it)
{
    create("Engines");
    // Registering with a community slug makes the new account a member of that community straight
    // away.
    const auto joined = call({post, "/api/auth/register",
                              json{{"email", "newcomer@example.com"},
                                   {"password", "long enough"},
                                   {"firstName", "New"},
                                   {"lastName", "Comer"},
                                   {"communitySlug", "engines"}}});
    ASSERT_EQ(joined.status, 200u);
    const auto mine = call({get, "/api/community/mine", {}, joined.body["token"]});
    ASSERT_EQ(mine.body["communities"].size(), 1u);
    EXPECT_EQ(mine.body["communities"][0]["slug"], "engines");

    // An unknown slug does not stand in the way of signing in.
    EXPECT_EQ(call({post, "/api/auth/login",
                    json{{"email", "member@example.com"}, {"password", "correct horse"}, {"communitySlug", "nope"}}})
                  .status,
              200u);
}

TEST_F(community_api, demo_world_is_seeded_once_into_an_empty_database_only)
{
    // The first restart keeps the database that already holds the fixture's two accounts, so
    // nothing is seeded.
    options_.seed_demo = true;
    restart();
    EXPECT_EQ(call({get, "/api/community/browse"}).body["communities"].size(), 0u)
        << "a database with accounts is left alone";

    // Removing the data directory empties the database; two restarts in a row show the seeding
    // happens only on the first.
    std::filesystem::remove_all(options_.data_dir);
    restart();
    restart();
    const auto demo =
        call({post, "/api/auth/login", json{{"email", "ada@example.com"}, {"password", "cloverhub-demo"}}});
    ASSERT_EQ(demo.status, 200u);
    EXPECT_EQ(demo.body["user"]["emailConfirmed"], true);
    const auto mine = call({get, "/api/community/mine", {}, demo.body["token"]});
    ASSERT_EQ(mine.body["communities"].size(), 2u);
    EXPECT_EQ(call({get, "/api/community/browse"}).body["communities"].size(), 2u + demo_extra_community_count)
        << "seeded once";
    // Discover and Explore show several communities in a category, each with its own look.
    const auto browsed = call({get, "/api/community/browse?category=Photography"}).body["communities"];
    ASSERT_EQ(browsed.size(), 2u);
    for (const auto& listed : browsed) {
        EXPECT_FALSE(listed["bannerColor"].get<std::string>().empty());
        EXPECT_GE(listed["description"].get<std::string>().size(), 100u);
        EXPECT_GE(listed["memberCount"], 2);
    }
    const auto sam =
        call({post, "/api/auth/login", json{{"email", "sam@example.com"}, {"password", "cloverhub-demo"}}});
    const auto sams = call({get, "/api/community/mine", {}, sam.body["token"]});
    // Counts Sam's communities where his role is 1; exactly one is expected.
    int paid = 0;
    for (const auto& community : sams.body["communities"]) {
        paid += community["userRole"] == 1 ? 1 : 0;
    }
    EXPECT_EQ(paid, 1);

    // The conversations come once too: rooms with history, a locked plan room for a free member,
    // a direct conversation and notifications.
    const auto rooms = call({get, "/api/community/analytical-engines/chatrooms/sidebar", {}, demo.body["token"]}).body;
    // Analytical Engines has three ungrouped rooms, and the first group opens with study-group.
    ASSERT_EQ(rooms["ungroupedRooms"].size(), 3u);
    EXPECT_EQ(rooms["groups"][0]["rooms"][0]["name"], "study-group");
    const std::string general = rooms["ungroupedRooms"][0]["id"];
    const auto history =
        call({get, "/api/community/analytical-engines/chatrooms/" + general + "/messages", {}, demo.body["token"]});
    EXPECT_EQ(history.body["messages"].size(), 5u);
    const auto grace =
        call({post, "/api/auth/login", json{{"email", "grace@example.com"}, {"password", "cloverhub-demo"}}});
    // Grace has no plan, so the plan room in the first group is shown to her as locked.
    EXPECT_EQ(call({get, "/api/community/analytical-engines/chatrooms/sidebar", {}, grace.body["token"]})
                  .body["groups"][0]["rooms"][0]["isLocked"],
              true);
    EXPECT_EQ(call({get, "/api/dm/conversations", {}, sam.body["token"]}).body["conversations"].size(), 1u);
    EXPECT_EQ(call({get, "/api/notifications", {}, demo.body["token"]}).body["notifications"][0]["type"], "mention");

    // More members fill Analytical Engines: some paid, one more conversation and support threads.
    const auto members =
        call({get, "/api/community/analytical-engines/members?statsFilter=paid", {}, demo.body["token"]}).body;
    // Thirteen members, four of them paid; fewer than thirteen joined this month because the
    // seeded join dates cover two months.
    EXPECT_EQ(members["stats"]["totalMembers"], 13);
    EXPECT_EQ(members["stats"]["paidMemberCount"], 4);
    EXPECT_LT(members["stats"]["newThisMonth"], 13) << "joined over two months";
    // Maps each listed member's email to their plan name, so specific members can be checked
    // without depending on list order.
    std::map<std::string, json> plans;
    for (const auto& member : members["members"]) plans[member["email"]] = member["billingPlanName"];
    EXPECT_EQ(plans["lin@example.com"], "Supporter");
    EXPECT_EQ(plans["sam@example.com"], "Supporter");
    EXPECT_EQ(call({get, "/api/dm/conversations", {}, demo.body["token"]}).body["conversations"].size(), 2u);
    const auto threads = call({get, "/api/community/analytical-engines/inbox", {}, demo.body["token"]}).body;
    EXPECT_EQ(threads["totalCount"], 3);
    EXPECT_EQ(threads["unreadCount"], 2);
    EXPECT_EQ(
        call({post, "/api/auth/login", json{{"email", "lin@example.com"}, {"password", "cloverhub-demo"}}}).status,
        200u);
    // Sam can start a direct conversation with Grace, a seeded member of the same community.
    const auto started =
        call({post, "/api/dm/conversations", json{{"targetUserId", grace.body["user"]["id"]}}, sam.body["token"]});
    EXPECT_EQ(started.status, 200u) << "Sam may write to Grace: " << started.body.dump();
}

TEST_F(community_api, unknown_routes_and_oversized_bodies_are_refused)
{
    EXPECT_EQ(call({get, "/api/nope"}).status, 404u);
    // Only the header is sent: the announced size alone must be refused.
    test_connection connection{port()};
    connection.write_raw("POST /api/community HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + owner_ +
                         "\r\nContent-Type: application/json\r\nContent-Length: 2097152\r\n\r\n");
    const auto big = connection.read_response();
    EXPECT_EQ(big.result_int(), 413u);
    // The refusal is still a JSON body with the usual failure flag.
    EXPECT_EQ(json::parse(big.body())["success"], false);
}

TEST_F(community_api, dev_mail_answers_loopback_peers_only)
{
    register_user("peer@example.com");
    // Builds the service's router plus the domain routes and calls the handler directly, so the
    // test can set the peer address itself; the CORS policy is given no origins.
    auto routes = make_service_router();
    register_domain_routes(routes, context_);
    const request_handler handler{std::move(routes), cors_policy{std::vector<std::string>{}}};
    // A private LAN peer is refused with 403, while the IPv4-mapped IPv6 form of loopback below is
    // accepted with 200.
    api_request request{"GET", "/api/dev/mail?email=peer@example.com", {}, "", "192.168.1.20"};
    EXPECT_EQ(handler.handle(request).status, 403u);
    request.remote_address = "::ffff:127.0.0.1";
    EXPECT_EQ(handler.handle(request).status, 200u);
}

}  // namespace
}  // namespace cloverhub::testing
