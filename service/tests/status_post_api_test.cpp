/*
 * Exercises the status post HTTP API against a post_server fixture: creating posts with checks on
 * text and attached images, reading, reacting, commenting, deleting and paging a user's posts. The
 * helpers own_image and create wrap the common upload and create calls and fail the test on any
 * status other than 200. Tests move the fixture's clock with advance() between writes so that
 * ordering by time is decided, then check order and totals through the listing endpoints. The
 * signed-in users member_, paid_ and outsider_ take the roles of author, stranger and commenter.
 */
#include "post_fixture.hpp"
#include "uploads/upload_records.hpp"

#include <chrono>

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;

constexpr auto get = http::verb::get;
constexpr auto post = http::verb::post;
constexpr auto del = http::verb::delete_;

const std::string base = "/api/status-posts";

class status_post_api : public post_server {
protected:
    // Uploads a PNG as the given user and returns the address the service reports for it, as posts
    // refer to images by that address.
    std::string own_image(const user& who)
    {
        const auto answer = upload_png(base + "/upload-image", who);
        EXPECT_EQ(answer.status, 200u) << answer.body.dump();
        return answer.body["imageUrl"];
    }

    json create(const user& who, const json& body)
    {
        const auto answer = call({post, base, body, who.token});
        EXPECT_EQ(answer.status, 200u) << answer.body.dump();
        return answer.body["data"];
    }
};

TEST_F(status_post_api, a_status_post_takes_trimmed_text_and_up_to_four_of_the_authors_images)
{
    const auto mine = own_image(member_);
    const auto theirs = own_image(paid_);
    // A file that is no image, recorded as the member's, as an attachment upload would be.
    const std::string file_name = "0b7c1a52-35a3-4e0c-9d1c-44b2c7f1a0aa.bin";
    // Records the name as the member's upload without an image, so only the kind of upload tells
    // it apart from the member's own images.
    store::upload_records{context_->db()}.add({file_name, member_.id, 3, 0});
    const auto not_image = context_->public_url() + "/uploads/" + file_name;

    struct create_case {
        const char* name;
        json body;
        unsigned status;
        std::string message;
    };
    // Each case runs as the member; only the first three are accepted, which the count check below
    // relies on.
    const std::vector<create_case> cases{
        {"text only", {{"content", "  Out for a run  "}}, 200, ""},
        {"four images", {{"content", "Photos"}, {"imageUrls", {mine, mine, mine, mine}}}, 200, ""},
        {"at the limit", {{"content", std::string(2000, 'x')}}, 200, ""},
        {"blank", {{"content", " \n "}}, 400, "Write something before posting."},
        {"no text", {{"imageUrls", {mine}}}, 400, "Write something before posting."},
        {"too long", {{"content", std::string(2001, 'x')}}, 400, "The post is too long: at most 2000 characters."},
        {"five images",
         {{"content", "Photos"}, {"imageUrls", {mine, mine, mine, mine, mine}}},
         400,
         "The field 'imageUrls' must be a list of at most 4 image addresses."},
        {"someone else's image",
         {{"content", "Photos"}, {"imageUrls", {theirs}}},
         400,
         "The field 'imageUrls' must hold images you uploaded."},
        {"an upload that is no image",
         {{"content", "Photos"}, {"imageUrls", {not_image}}},
         400,
         "The field 'imageUrls' must hold images you uploaded."},
        {"an address elsewhere",
         {{"content", "Photos"}, {"imageUrls", {"https://elsewhere.example/a.png"}}},
         400,
         "The field 'imageUrls' must hold images you uploaded."},
        {"a list of the wrong kind",
         {{"content", "Photos"}, {"imageUrls", "one"}},
         400,
         "The field 'imageUrls' must be a list of at most 4 image addresses."},
    };
    for (const auto& c : cases) {
        const auto answer = call({post, base, c.body, member_.token});
        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body.dump().substr(0, 200);
        // An empty message means only the status is checked.
        if (!c.message.empty()) {
            EXPECT_EQ(answer.body["message"], c.message) << c.name;
        }
    }
    const auto listed = call({get, base + "/user/" + member_.id, {}, paid_.token}).body;
    // The three accepted posts are text only, four images and at the limit.
    EXPECT_EQ(listed["totalCount"], 3) << "refused posts are not stored";
    // The listing is newest first, so the oldest accepted post, text only, sits at index 2 and the
    // four-image post at index 1.
    const auto& first = listed["posts"][2];
    // The stored text has its surrounding spaces removed.
    EXPECT_EQ(first["content"], "Out for a run");
    EXPECT_EQ(first["images"], json::array());
    EXPECT_EQ(first["author"]["userId"], member_.id);
    EXPECT_EQ(first["author"]["displayName"], "Milo User");
    EXPECT_EQ(first["author"]["username"], "");
    EXPECT_EQ(listed["posts"][1]["images"], json({mine, mine, mine, mine}));
    // Without a token the request is refused before any validation.
    EXPECT_EQ(call({post, base, json{{"content", "hi"}}}).status, 401u);
}

TEST_F(status_post_api, anyone_signed_in_reads_reacts_and_comments_and_authors_delete)
{
    const std::string id = create(member_, {{"content", "Hello"}})["id"];
    const auto one = base + "/" + id;

    const auto read = call({get, one, {}, outsider_.token});
    ASSERT_EQ(read.status, 200u);
    EXPECT_EQ(read.body["data"]["content"], "Hello");
    EXPECT_EQ(call({get, base + "/00000000-0000-0000-0000-000000000000", {}, outsider_.token}).status, 404u);
    // Reading needs a signed-in user but not authorship, as outsider_ showed above.
    EXPECT_EQ(call({get, one}).status, 401u);

    // An empty body reacts with ThumbsUp; the response carries the post's updated reaction totals.
    const auto liked = call({post, one + "/like", json::object(), outsider_.token}).body["data"];
    EXPECT_EQ(liked["reactions"], json::parse(R"([{"emoji":"ThumbsUp","count":1}])"));
    EXPECT_EQ(liked["myReaction"], "ThumbsUp");
    EXPECT_EQ(liked["likeCount"], 1);
    // A new emoji from the same user replaces the old reaction rather than adding a second one.
    const auto changed = call({post, one + "/like", json{{"emoji", "Laugh"}}, outsider_.token}).body["data"];
    EXPECT_EQ(changed["reactions"], json::parse(R"([{"emoji":"Laugh","count":1}])"));
    // Sending the current emoji again removes the reaction, so the list empties and myReaction
    // becomes null.
    const auto removed = call({post, one + "/like", json{{"emoji", "Laugh"}}, outsider_.token}).body["data"];
    EXPECT_EQ(removed["reactions"], json::array());
    EXPECT_TRUE(removed["myReaction"].is_null());
    // Clap is not among the accepted emoji.
    EXPECT_EQ(call({post, one + "/like", json{{"emoji", "Clap"}}, outsider_.token}).status, 400u);

    std::vector<std::string> comments;
    for (int i = 0; i < 3; ++i) {
        const auto added =
            call({post, one + "/comments", json{{"content", std::string{"c"} + std::to_string(i)}}, outsider_.token});
        ASSERT_EQ(added.status, 200u);
        EXPECT_EQ(added.body["data"]["author"]["userId"], outsider_.id);
        comments.push_back(added.body["data"]["id"]);
        // One second between comments gives them distinct times, so their order is decided.
        advance(std::chrono::seconds{1});
    }
    EXPECT_EQ(call({post, one + "/comments", json{{"content", std::string(2001, 'c')}}, outsider_.token}).status, 400u);
    // Three comments in pages of two leave one on page 2; being oldest first, that is c2.
    const auto page = call({get, one + "/comments?page=2&pageSize=2", {}, paid_.token}).body;
    EXPECT_EQ(page["totalCount"], 3);
    ASSERT_EQ(page["comments"].size(), 1u);
    EXPECT_EQ(page["comments"][0]["content"], "c2") << "oldest first, so the page appends";
    EXPECT_EQ(call({get, one, {}, paid_.token}).body["data"]["commentCount"], 3);

    struct delete_case {
        const char* name;
        std::string path;
        const user* who;
        unsigned status;
    };
    // Cases run in order and depend on each other: the repeated deletions expect 404 because the
    // row before removed the item.
    const std::vector<delete_case> cases{
        {"a stranger deletes a comment", one + "/comments/" + comments[0], &paid_, 403},
        {"the comment's author", one + "/comments/" + comments[0], &outsider_, 200},
        {"the post's author deletes a comment", one + "/comments/" + comments[1], &member_, 200},
        {"a comment already gone", one + "/comments/" + comments[1], &member_, 404},
        {"the commenter deletes the post", one, &outsider_, 403},
        {"the post's author", one, &member_, 200},
        {"a post already gone", one, &member_, 404},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(call({del, c.path, {}, c.who->token}).status, c.status) << c.name;
    }
    auto rows = context_->db().prepare(
        "SELECT (SELECT COUNT(*) FROM content_comments) + (SELECT COUNT(*) FROM content_reactions)");
    // Comment c2 was never deleted, and the reactions were all removed earlier, so a zero sum
    // shows the post's deletion took its comments.
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.integer(0), 0) << "the last comment went with the post";
}

TEST_F(status_post_api, a_users_posts_are_paged_newest_first_with_their_total)
{
    for (int i = 1; i <= 12; ++i) {
        create(paid_, {{"content", "Day " + std::to_string(i)}});
        // Distinct times make Day 12 the newest post and Day 1 the oldest.
        advance(std::chrono::seconds{1});
    }
    // A post by another user, which must not appear in paid_'s listing or count.
    create(member_, {{"content", "Someone else"}});
    const auto page = [&](const std::string& query) {
        return call({get, base + "/user/" + paid_.id + query, {}, member_.token}).body;
    };
    const auto first = page("");
    ASSERT_EQ(first["posts"].size(), 10u) << "ten by default";
    EXPECT_EQ(first["totalCount"], 12);
    EXPECT_EQ(first["posts"][0]["content"], "Day 12");
    const auto second = page("?page=2");
    ASSERT_EQ(second["posts"].size(), 2u);
    // Page 2 holds posts 11 and 12 counting from newest, so its last entry is Day 1.
    EXPECT_EQ(second["posts"][1]["content"], "Day 1");
    EXPECT_EQ(call({get, base + "/user/nobody", {}, member_.token}).status, 404u);
}

}  // namespace
}  // namespace cloverhub::testing
