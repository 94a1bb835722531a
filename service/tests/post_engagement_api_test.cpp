/*
 * Tests the comment and reaction endpoints of a post through the HTTP API only, reading each
 * answer's status and JSON body. SetUp publishes one post as the owner and keeps its id in post_,
 * and the comment helper posts a given content value to that post's comments path with a given
 * user's token. Each test runs its cases in order against the same post, so counts and held
 * reactions build up from one case to the next. The expected totals and orders are only right when
 * the cases run in the order shown.
 */
#include "community/community_store.hpp"
#include "post_fixture.hpp"

#include <chrono>

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;

// Short names for the HTTP verbs passed to call.
constexpr auto get = http::verb::get;
constexpr auto post = http::verb::post;
constexpr auto put = http::verb::put;
constexpr auto del = http::verb::delete_;

class post_engagement_api : public post_server {
protected:
    void SetUp() override
    {
        post_server::SetUp();
        // The post is published so that members can see it and comment on it; only its id is kept.
        post_ = create_post(published("Talked about"))["id"];
    }

    // The content is a json value so that a test can send null or a number as well as text; the
    // body is always an object with one "content" key.
    api_reply comment(const user& who, const json& content)
    {
        return call({post, post_path(post_) + "/comments", json{{"content", content}}, who.token});
    }

    std::string post_;
};

TEST_F(post_engagement_api, comments_are_checked_trimmed_and_paged_newest_first)
{
    // Limits count characters, not bytes.
    std::string euros;
    // This is 2000 characters of three bytes each, 6000 bytes in all, so it is accepted only if
    // the limit counts characters.
    for (int i = 0; i < 2000; ++i) euros += "\u20AC";
    struct comment_case {
        const char* name;
        json content;
        unsigned status;
        std::string stored;
    };
    // An empty stored value means the content is not checked; only refused cases leave it empty.
    const std::vector<comment_case> cases{
        {"plain text, trimmed", "  Hello there  ", 200, "Hello there"},
        {"at the limit", std::string(2000, 'a'), 200, std::string(2000, 'a')},
        {"at the limit in three-byte characters", euros, 200, euros},
        {"over the limit", std::string(2001, 'a'), 400, ""},
        {"blank", "   ", 400, ""},
        {"missing", nullptr, 400, ""},
        {"not text", 42, 400, ""},
    };
    // Three cases are accepted: the trimmed text, 2000 'a's and 2000 euro signs. The paging and
    // count checks below build on this number.
    int accepted = 0;
    for (const auto& c : cases) {
        const auto answer = comment(member_, c.content);
        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body.dump().substr(0, 200);
        if (answer.status != 200) continue;
        ++accepted;
        if (!c.stored.empty()) {
            EXPECT_EQ(answer.body["comment"]["content"], c.stored) << c.name;
        }
        EXPECT_EQ(answer.body["comment"]["authorId"], member_.id) << c.name;
        // Each comment is spaced one second after the last, so the newest-first order can be
        // checked without ties.
        advance(std::chrono::seconds{1});
    }
    EXPECT_EQ(comment(member_, std::string(2001, 'a')).body["message"],
              "The comment is too long: at most 2000 characters.");

    // Four more comments bring the total to 3 + 4 = 7, and "more 3" is the newest.
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(comment(paid_, "more " + std::to_string(i)).status, 200u);
        advance(std::chrono::seconds{1});
    }
    const auto page = [&](const std::string& query) {
        return call({get, post_path(post_) + "/comments" + query, {}, member_.token}).body;
    };
    // With no query the first page holds five comments, so two of the seven are left over and
    // hasMore is true.
    const auto first = page("");
    ASSERT_EQ(first["comments"].size(), 5u) << "five by default";
    EXPECT_EQ(first["hasMore"], true);
    EXPECT_EQ(first["comments"][0]["content"], "more 3");
    const auto second = page("?page=2");
    // The second page holds 3 + 4 - 5 = 2 comments, and the oldest, the trimmed "Hello there",
    // comes last.
    EXPECT_EQ(second["comments"].size(), static_cast<std::size_t>(accepted + 4 - 5));
    EXPECT_EQ(second["hasMore"], false);
    EXPECT_EQ(second["comments"].back()["content"], "Hello there") << "oldest last";
    // Refused comments are not counted, so the post's commentCount is 7.
    EXPECT_EQ(call({get, post_path(post_), {}, owner_.token}).body["post"]["commentCount"], accepted + 4);
}

// Comments are open only when both the post switch and the community switch are on. Either switch
// alone closes them, with the same message.
TEST_F(post_engagement_api, comments_are_refused_while_the_post_or_the_community_turns_them_off)
{
    struct switch_case {
        const char* name;
        json post_switch;
        json community_switch;
        bool open;
    };
    const std::vector<switch_case> cases{
        {"both on", true, true, true},
        {"the post turns them off", false, true, false},
        {"the community turns them off", true, false, false},
    };
    for (const auto& c : cases) {
        // Both switches are set in each case, so a case does not depend on the one before it.
        ASSERT_EQ(call({put, post_path(post_), json{{"commentsEnabled", c.post_switch}}, owner_.token}).status, 200u);
        ASSERT_EQ(call({put, "/api/community/" + community_ + "/settings",
                        json{{"commentsEnabled", c.community_switch}}, owner_.token})
                      .status,
                  200u);
        const auto answer = comment(member_, "Can I?");
        EXPECT_EQ(answer.status, c.open ? 200u : 403u) << c.name;
        if (!c.open) {
            EXPECT_EQ(answer.body["message"], "Comments are turned off for this post.") << c.name;
        }
        // The full view and the feed summary both report the combined value, not the post's own
        // switch. posts[0] is this post because it is the only one in the community.
        const auto view = call({get, post_path(post_) + "/view", {}, member_.token}).body["post"];
        EXPECT_EQ(view["commentsEnabled"], c.open) << c.name;
        EXPECT_EQ(call({get, posts_path() + "/feed", {}, member_.token}).body["posts"][0]["commentsEnabled"], c.open)
            << c.name;
    }
}

TEST_F(post_engagement_api, a_comment_is_deleted_by_its_author_or_an_administrator_only)
{
    // The foreign comment is made by outsider_ in a community that outsider_ owns, so it lies
    // outside this community.
    const auto elsewhere = other_community();
    const std::string foreign_post =
        call({post, "/api/community/" + elsewhere + "/posts", published("Over there"), outsider_.token})
            .body["post"]["id"];
    const std::string foreign_comment =
        call({post, "/api/community/" + elsewhere + "/posts/" + foreign_post + "/comments", json{{"content", "hi"}},
              outsider_.token})
            .body["comment"]["id"];

    struct delete_case {
        const char* name;
        const user* author;
        const user* deleter;
        unsigned status;
    };
    // The owner, as administrator, may delete anyone's comment. A member may delete only their
    // own, even when the other comment is the owner's.
    const std::vector<delete_case> cases{
        {"the author", &member_, &member_, 200},
        {"the owner", &member_, &owner_, 200},
        {"another member", &member_, &paid_, 403},
        {"a paid member on the owner's comment", &owner_, &paid_, 403},
    };
    const auto delete_path = [&](const std::string& id) { return "/api/community/" + community_ + "/comments/" + id; };
    for (const auto& c : cases) {
        // A fresh comment is made for each case, so deletions in earlier cases do not change the
        // outcome.
        const std::string id = comment(*c.author, "to go").body["comment"]["id"];
        const auto answer = call({del, delete_path(id), {}, c.deleter->token});
        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body.dump();
        // pageSize=100 lists every comment on one page, past the default of five.
        const auto left = call({get, post_path(post_) + "/comments?pageSize=100", {}, owner_.token}).body["comments"];
        const bool still_there = std::ranges::any_of(left, [&](const json& each) { return each["id"] == id; });
        EXPECT_EQ(still_there, c.status != 200) << c.name;
    }
    // The owner administers this community, but the comment is reached through this community's
    // path, so it is not found here (404) rather than refused (403).
    EXPECT_EQ(call({del, delete_path(foreign_comment), {}, owner_.token}).status, 404u)
        << "a comment of another community is not this community's to delete";
}

// The same like endpoint adds, changes and removes a member's single reaction, depending on what
// that member already holds.
TEST_F(post_engagement_api, one_reaction_per_member_is_added_changed_and_removed_by_the_same_endpoint)
{
    struct reaction_step {
        const char* name;
        const user* who;
        json body;
        json reactions;
        json mine;
    };
    // The expected reactions are built as an ordered array, because json array equality also
    // compares order.
    const auto counts = [](std::initializer_list<std::pair<const char*, int>> entries) {
        auto list = json::array();
        for (const auto& [emoji, count] : entries) list.push_back({{"emoji", emoji}, {"count", count}});
        return list;
    };
    // After step 3 the member holds Heart and paid_ holds Angry. The owner's ThumbsUp is then
    // listed first, ahead of kinds that were added earlier. Sending the held Heart again removes
    // it and gives a null myReaction.
    const std::vector<reaction_step> steps{
        {"no key means ThumbsUp", &member_, json::object(), counts({{"ThumbsUp", 1}}), "ThumbsUp"},
        {"another member's Angry", &paid_, {{"emoji", "Angry"}}, counts({{"ThumbsUp", 1}, {"Angry", 1}}), "Angry"},
        {"a change replaces", &member_, {{"emoji", "Heart"}}, counts({{"Heart", 1}, {"Angry", 1}}), "Heart"},
        {"kinds keep the picker's order",
         &owner_,
         {{"emoji", "ThumbsUp"}},
         counts({{"ThumbsUp", 1}, {"Heart", 1}, {"Angry", 1}}),
         "ThumbsUp"},
        {"the held key removes", &member_, {{"emoji", "Heart"}}, counts({{"ThumbsUp", 1}, {"Angry", 1}}), nullptr},
        {"the same kind adds up", &member_, {{"emoji", "Angry"}}, counts({{"ThumbsUp", 1}, {"Angry", 2}}), "Angry"},
    };
    for (const auto& step : steps) {
        const auto answer = call({post, post_path(post_) + "/like", step.body, step.who->token});
        ASSERT_EQ(answer.status, 200u) << step.name << ": " << answer.body.dump();
        EXPECT_EQ(answer.body["reactions"], step.reactions) << step.name;
        EXPECT_EQ(answer.body["myReaction"], step.mine) << step.name;
    }
    // The summary is read as paid_, whose reaction is Angry. likeCount 3 is the owner's ThumbsUp
    // plus two Angry reactions.
    const auto summary = call({get, posts_path() + "/feed", {}, paid_.token}).body["posts"][0];
    EXPECT_EQ(summary["reactions"], steps.back().reactions);
    EXPECT_EQ(summary["myReaction"], "Angry");
    EXPECT_EQ(summary["likeCount"], 3);

    // An emoji character, a lower-case name and a number are all refused, because the names must
    // match exactly.
    for (const json& bad : {json{{"emoji", "👍"}}, json{{"emoji", "thumbsup"}}, json{{"emoji", 1}}}) {
        const auto answer = call({post, post_path(post_) + "/like", bad, member_.token});
        EXPECT_EQ(answer.status, 400u) << bad.dump();
    }
    EXPECT_EQ(call({post, post_path(post_) + "/like", json{{"emoji", "Wow!"}}, member_.token}).body["message"],
              "Unknown reaction. Use ThumbsUp, Heart, Laugh, Wow, Sad or Angry.");
    // The member still holds Angry after the refusals. An empty body switches it to ThumbsUp,
    // which gives ThumbsUp 2 and Angry 1.
    EXPECT_EQ(call({post, post_path(post_) + "/like", json::object(), member_.token}).body["reactions"],
              counts({{"ThumbsUp", 2}, {"Angry", 1}}))
        << "refusals changed nothing";
}

}  // namespace
}  // namespace cloverhub::testing
