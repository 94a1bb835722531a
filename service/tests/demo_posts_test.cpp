/*
 * Checks what the demo seed creates. SetUp empties the data directory, turns on seed_demo and
 * restarts, and the tests then sign in as seeded accounts with the shared demo password. They
 * inspect each demo community's feed, the post locks, one post's HTML, comments and reactions, a
 * draft and a status post. They also confirm that a second restart adds nothing.
 */
#include "api_fixture.hpp"

#include <algorithm>
#include <filesystem>
#include <set>

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;

constexpr auto get = http::verb::get;
constexpr auto post = http::verb::post;

class demo_posts : public api_server {
protected:
    void SetUp() override
    {
        api_server::SetUp();
        // Clearing the data directory first means the restart seeds an empty store.
        std::filesystem::remove_all(options_.data_dir);
        options_.seed_demo = true;
        restart();
    }

    std::string sign_in(const std::string& email)
    {
        return call({post, "/api/auth/login", json{{"email", email}, {"password", "cloverhub-demo"}}})
            .body["token"]
            .get<std::string>();
    }

    json feed(const std::string& community, const std::string& token)
    {
        return call({get, "/api/community/" + community + "/posts/feed", {}, token}).body["posts"];
    }

    // When no post has the title, a failure is recorded and a reference to a static null value is
    // returned, so there is still something to return.
    static const json& titled(const json& posts, const std::string& title)
    {
        for (const auto& each : posts) {
            if (each["title"] == title) return each;
        }
        static const json none;
        ADD_FAILURE() << "no post titled " << title;
        return none;
    }
};

TEST_F(demo_posts, each_demo_community_has_published_posts_a_locked_one_and_conversation_around_them)
{
    const auto ada = sign_in("ada@example.com");
    const auto grace = sign_in("grace@example.com");
    const auto sam = sign_in("sam@example.com");

    struct community_case {
        const char* slug;
        const char* locked_title;
        std::string subscriber;
        std::string other_member;
    };
    const std::vector<community_case> cases{
        {"analytical-engines", "Study notes: the first program", sam, grace},
        {"harbour-runners", "Crew sessions: intervals on the pier", grace, sam},
    };
    for (const auto& c : cases) {
        // The feed is read as the member without the plan, which is where the lock must appear.
        // The subscriber's view is checked next.
        const auto posts = feed(c.slug, c.other_member);
        EXPECT_GE(posts.size(), 3u) << c.slug;
        const auto& locked = titled(posts, c.locked_title);
        EXPECT_EQ(locked["isLocked"], true) << c.slug << ": locked for a member without the plan";
        EXPECT_EQ(titled(feed(c.slug, c.subscriber), c.locked_title)["isLocked"], false)
            << c.slug << ": open to the plan's subscriber or the owner";
        // Besides the locked post, at least two of the three or more posts must be open.
        const auto open = std::ranges::count_if(posts, [](const json& each) { return each["isLocked"] == false; });
        EXPECT_GE(open, 2) << c.slug;
    }
    // The locked post's id is taken from the subscriber's feed, and its plan list is read with
    // ada's token.
    const auto locked_plans =
        call({get,
              "/api/community/analytical-engines/posts/" +
                  titled(feed("analytical-engines", sam), "Study notes: the first program")["id"].get<std::string>(),
              {},
              ada})
            .body["post"]["planIds"];
    EXPECT_EQ(locked_plans, json({"demo-plan-supporter"}));

    const auto welcome = titled(feed("analytical-engines", sam), "Welcome to Analytical Engines");
    const auto view =
        call({get, "/api/community/analytical-engines/posts/" + welcome["id"].get<std::string>() + "/view", {}, sam})
            .body["post"];
    const std::string content = view["content"];
    for (const auto* vocabulary : {"<h2>", "<ul>", "<li>", "<a href=\"https://"}) {
        EXPECT_NE(content.find(vocabulary), std::string::npos) << "the body uses " << vocabulary;
    }
    // The seeded body must contain neither an HTML comment nor an image tag.
    EXPECT_EQ(content.find("<!--"), std::string::npos) << "without a known address the picture is left out";
    EXPECT_EQ(content.find("<img"), std::string::npos);
    EXPECT_GE(view["comments"].size(), 3u);
    std::set<std::string> commenters;
    for (const auto& comment : view["comments"]) commenters.insert(comment["authorName"]);
    EXPECT_TRUE(commenters.contains("Sam Rivera") && commenters.contains("Lin Zhou")) << "demo members talk";
    EXPECT_GE(view["reactions"].size(), 2u);
    EXPECT_EQ(view["myReaction"], "Heart");

    // status=0 lists drafts. Exactly one draft exists, and the feed still holds three posts, so
    // the draft is kept out of the feed.
    const auto drafts = call({get, "/api/community/analytical-engines/posts?status=0", {}, ada}).body;
    EXPECT_EQ(drafts["totalCount"], 1) << "a draft waits in the editor";
    EXPECT_EQ(feed("analytical-engines", sam).size(), 3u) << "and not in the feed";

    const auto sam_id = call({get, "/api/user/profile", {}, sam}).body["user"]["id"].get<std::string>();
    const auto statuses = call({get, "/api/status-posts/user/" + sam_id, {}, grace}).body;
    ASSERT_EQ(statuses["totalCount"], 1);
    EXPECT_EQ(statuses["posts"][0]["commentCount"], 1);
    EXPECT_EQ(statuses["posts"][0]["likeCount"], 1);

    // The restart keeps the data directory. If seeding ran again the feed would grow, so it must
    // still hold three posts.
    restart();
    EXPECT_EQ(feed("analytical-engines", sign_in("sam@example.com")).size(), 3u) << "seeded once only";
}

}  // namespace
}  // namespace cloverhub::testing
