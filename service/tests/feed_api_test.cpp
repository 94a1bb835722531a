/*
 * Tests the feed endpoints through post_server's call helper. It covers the personal feed that
 * merges blog posts and status posts, its paging and refusals, and the public list of featured
 * communities. The users member_, paid_ and outsider_ and the clock moved with advance come from
 * the fixture; advancing between posts gives each post its own ordered date. feed checks for a 200
 * answer and returns its body, status posts a status and returns its id, and keys flattens the
 * items into tagged ids so whole lists can be compared.
 */
#include "post_fixture.hpp"

#include <chrono>

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;

constexpr auto get = http::verb::get;
constexpr auto post = http::verb::post;

class feed_api : public post_server {
protected:
    // query carries its own leading '?', as in "?page=2&pageSize=2"; the default asks for the
    // first page.
    json feed(const user& who, const std::string& query = "")
    {
        const auto answer = call({get, "/api/feed" + query, std::nullopt, who.token});
        EXPECT_EQ(answer.status, 200u) << answer.body.dump();
        return answer.body;
    }

    std::string status(const user& who, const std::string& text)
    {
        const auto answer = call({post, "/api/status-posts", json{{"content", text}}, who.token});
        EXPECT_EQ(answer.status, 200u) << answer.body.dump();
        return answer.body["data"]["id"];
    }

    // "blog:" or "status:" and the id of each item, in the feed's order.
    static std::vector<std::string> keys(const json& answer)
    {
        std::vector<std::string> out;
        for (const auto& item : answer["items"]) {
            // Type 1 is read as a status post and any other type as a blog post.
            out.push_back(item["type"] == 1 ? "status:" + item["statusPost"]["id"].get<std::string>()
                                            : "blog:" + item["blogPost"]["id"].get<std::string>());
        }
        return out;
    }
};

TEST_F(feed_api, mixes_posts_and_status_posts_of_the_users_communities_newest_first)
{
    const auto elsewhere = other_community();
    const auto first = create_post(published("First"))["id"].get<std::string>();
    advance(std::chrono::seconds{60});
    const auto own = status(member_, "Mine");
    advance(std::chrono::seconds{60});
    // A paid-only post still reaches the member, marked isLocked.
    auto gold = published("Gold only");
    gold["isFree"] = false;
    gold["planIds"] = {"plan-gold"};
    const auto locked = create_post(gold)["id"].get<std::string>();
    advance(std::chrono::seconds{60});
    const auto neighbour = status(paid_, "From a fellow member");
    advance(std::chrono::seconds{60});
    // None of these reach a member of this community alone: a draft, a post planned for later,
    // another community's post and a status post of someone who shares no community.
    auto draft = published("Draft");
    draft["status"] = 0;
    create_post(draft);
    auto later = published("Later");
    later["scheduledPublishAt"] = "2999-01-01T00:00:00Z";
    create_post(later);
    const auto other_post =
        call({post, "/api/community/" + elsewhere + "/posts", published("Elsewhere"), outsider_.token});
    ASSERT_EQ(other_post.status, 200u) << other_post.body.dump();
    status(outsider_, "Stranger");

    const auto answer = feed(member_);
    // Newest first: the neighbour's status at 180 seconds, the gold post at 120, the member's own
    // status at 60 and the first post at 0.
    EXPECT_EQ(keys(answer),
              (std::vector<std::string>{"status:" + neighbour, "blog:" + locked, "status:" + own, "blog:" + first}));
    // totalCount counts only these four visible items.
    EXPECT_EQ(answer["totalCount"], 4);
    EXPECT_EQ(answer["hasMore"], false);
    // The older form carries the same community posts in the same order.
    ASSERT_EQ(answer["posts"].size(), 2u);
    EXPECT_EQ(answer["posts"][0]["id"], locked);
    EXPECT_EQ(answer["posts"][1]["id"], first);

    const auto& locked_item = answer["items"][1];
    EXPECT_EQ(locked_item["blogPost"]["isLocked"], true);
    EXPECT_EQ(locked_item["blogPost"]["communityName"], "Publishers");
    // A blog post sorts by its published date.
    EXPECT_EQ(locked_item["sortDate"], locked_item["blogPost"]["publishedAt"]);
    EXPECT_EQ(answer["items"][0]["statusPost"]["content"], "From a fellow member");

    // Once the member blocks a fellow member, that member's status posts leave the feed.
    ASSERT_EQ(call({post, "/api/blocks/" + paid_.id, std::nullopt, member_.token}).status, 200u);
    EXPECT_EQ(keys(feed(member_)), (std::vector<std::string>{"blog:" + locked, "status:" + own, "blog:" + first}));
    // The outsider sees the other community's post and the own status post only.
    EXPECT_EQ(keys(feed(outsider_)).size(), 2u);
}

TEST_F(feed_api, pages_end_exactly_and_a_page_past_the_end_is_empty)
{
    std::vector<std::string> all;
    for (int i = 0; i < 5; ++i) {
        // One second apart, so each status post has its own date.
        advance(std::chrono::seconds{1});
        // Inserting at the front keeps all newest first, the same order as the feed.
        all.insert(all.begin(), "status:" + status(member_, "Entry " + std::to_string(i)));
    }
    struct page_case {
        const char* query;
        std::size_t first;
        std::size_t count;
        bool has_more;
    };
    // first and count select the expected slice of all. For example, page 3 of size 2 starts at
    // index 4 and holds the one remaining post. Pages past the end are empty but still report a
    // total of 5, and a page size of 100000 returns all five.
    const std::vector<page_case> cases{
        {"", 0, 5, false},
        {"?page=1&pageSize=2", 0, 2, true},
        {"?page=2&pageSize=2", 2, 2, true},
        {"?page=3&pageSize=2", 4, 1, false},
        {"?page=1&pageSize=5", 0, 5, false},
        {"?page=2&pageSize=5", 5, 0, false},
        {"?page=9&pageSize=2", 5, 0, false},
        {"?pageSize=100000", 0, 5, false},
    };
    for (const auto& c : cases) {
        const auto answer = feed(member_, c.query);
        const std::vector<std::string> expected(all.begin() + c.first, all.begin() + c.first + c.count);
        EXPECT_EQ(keys(answer), expected) << c.query;
        EXPECT_EQ(answer["hasMore"], c.has_more) << c.query;
        EXPECT_EQ(answer["totalCount"], 5) << c.query;
    }
}

TEST_F(feed_api, refuses_visitors_and_bad_paging)
{
    struct refusal {
        const char* query;
        std::string token;
        unsigned status;
    };
    // No token gives 401, while a zero page, a negative page size or a page that is not a number
    // gives 400.
    const std::vector<refusal> cases{
        {"", "", 401},
        {"?page=0", member_.token, 400},
        {"?pageSize=-3", member_.token, 400},
        {"?page=two", member_.token, 400},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(call({get, std::string{"/api/feed"} + c.query, std::nullopt, c.token}).status, c.status) << c.query;
    }
}

TEST_F(feed_api, featured_communities_are_the_busiest_six_and_visitors_see_them_too)
{
    // The fixture's community has three members, "Elsewhere" one; seven more of one member each.
    const auto elsewhere = other_community();
    // member_ joins Elsewhere, giving it two members.
    ASSERT_EQ(call({post, "/api/community/" + elsewhere + "/join", json::object(), member_.token}).status, 200u);
    // Creates six more communities, each with its creator as the only member.
    for (int i = 0; i < 6; ++i) {
        const auto created = call(
            {post, "/api/community",
             json{
                 {"name", "Quiet " + std::to_string(i)}, {"description", std::string(120, 'q')}, {"category", "Other"}},
             member_.token});
        ASSERT_EQ(created.status, 200u) << created.body.dump();
    }
    // An empty token: visitors may read the featured list too.
    const auto answer = call({get, "/api/feed/featured", std::nullopt, ""});
    ASSERT_EQ(answer.status, 200u) << answer.body.dump();
    const auto& featured = answer.body["featuredCommunities"];
    ASSERT_EQ(featured.size(), 6u);
    // Busiest first: the fixture's community with three members, then Elsewhere with two.
    EXPECT_EQ(featured[0]["id"], community_);
    EXPECT_EQ(featured[1]["id"], elsewhere);
    // Among the tied one-member communities, Quiet 0 must come third and Quiet 3 sixth.
    EXPECT_EQ(featured[2]["name"], "Quiet 0");
    EXPECT_EQ(featured[5]["name"], "Quiet 3");
}

}  // namespace
}  // namespace cloverhub::testing
