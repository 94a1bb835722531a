/*
 * End-to-end tests of community posts, run through HTTP calls on the post_server fixture with a
 * clock the tests can move forward. They cover which posts each role sees by status and schedule,
 * and how each endpoint answers visitors, outsiders, members and unknown ids. They also cover
 * locking of plan-only posts, the editor's validation messages, create and update round trips,
 * slugs, view counting, comments, feed paging, the administrators' list and deletion. The helpers
 * below build ISO times relative to the fixture clock, check a returned time against a window, and
 * collect feed titles for a viewer.
 */
#include "common/views.hpp"
#include "community/community_store.hpp"
#include "messaging/message_views.hpp"
#include "post_fixture.hpp"

#include <chrono>

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;

constexpr auto get = http::verb::get;
constexpr auto post = http::verb::post;
constexpr auto put = http::verb::put;
constexpr auto del = http::verb::delete_;

class post_api : public post_server {
protected:
    // Within the lifetime of the test's access tokens, so that moving the clock past it keeps them.
    std::string in_minutes(int minutes) const { return api::iso_time(context_->now_ms() + minutes * 60'000LL); }

    // A non-string such as null, or text that does not parse, counts as false. Both bounds are
    // inclusive.
    static bool happened_between(const json& time, std::int64_t first_ms, std::int64_t last_ms)
    {
        const auto ms = time.is_string() ? api::parse_iso_time(time.get<std::string>()) : std::nullopt;
        return ms && *ms >= first_ms && *ms <= last_ms;
    }

    // Collects the titles on the feed's first page as the viewer sees it, in feed order.
    std::vector<std::string> feed_titles(const user& viewer)
    {
        std::vector<std::string> titles;
        const auto feed = call({get, posts_path() + "/feed", {}, viewer.token}).body;
        for (const auto& item : feed["posts"]) {
            titles.push_back(item["title"]);
        }
        return titles;
    }
};

TEST_F(post_api, members_see_live_posts_and_only_writers_see_drafts_archived_and_scheduled_ones)
{
    const auto live = create_post(published("Live"));
    auto draft = published("Draft");
    // Status 0 is a draft and 2 is archived, as the validation message below lists. The scheduled
    // post is otherwise published but falls due five minutes ahead.
    draft["status"] = 0;
    auto archived = published("Archived");
    archived["status"] = 2;
    auto scheduled = published("Scheduled");
    scheduled["scheduledPublishAt"] = in_minutes(5);
    const std::vector<std::pair<std::string, json>> posts{{"live", live},
                                                          {"draft", create_post(draft)},
                                                          {"archived", create_post(archived)},
                                                          {"scheduled", create_post(scheduled)}};

    struct view_case {
        const char* post;
        unsigned owner;
        unsigned member;
    };
    const std::vector<view_case> cases{
        {"live", 200, 200}, {"draft", 200, 404}, {"archived", 200, 404}, {"scheduled", 200, 404}};
    for (const auto& c : cases) {
        // Every case names a post in posts, so the found iterator is never the end.
        const auto& found = std::ranges::find(posts, c.post, &std::pair<std::string, json>::first)->second;
        const auto view = post_path(found["id"]) + "/view";
        EXPECT_EQ(call({get, view, {}, owner_.token}).status, c.owner) << c.post;
        const auto member_view = call({get, view, {}, member_.token});
        EXPECT_EQ(member_view.status, c.member) << c.post;
        // Hidden posts answer members exactly as missing ones do.
        if (c.member == 404) {
            EXPECT_EQ(member_view.body["message"], "Post not found.") << c.post;
        }
    }
    EXPECT_EQ(feed_titles(member_), std::vector<std::string>{"Live"});
    EXPECT_EQ(feed_titles(owner_), std::vector<std::string>{"Live"}) << "the feed is what members read";
    // A body from published() is stored with status 1.
    EXPECT_EQ(create_post(published("Plain"))["status"], 1);

    // Six minutes passes the five-minute schedule. The feed then lists posts by publication time,
    // newest first, so the scheduled post comes before Plain and Live.
    advance(std::chrono::minutes{6});
    EXPECT_EQ(feed_titles(member_), (std::vector<std::string>{"Scheduled", "Plain", "Live"}))
        << "a scheduled post appears once its time has come, in publication order";
    // posts[3] is the scheduled post, which is now open to members.
    EXPECT_EQ(call({get, post_path(posts[3].second["id"]) + "/view", {}, member_.token}).status, 200u);
}

TEST_F(post_api, each_endpoint_answers_outsiders_visitors_members_and_unknown_ids_as_it_should)
{
    const std::string live = create_post(published("Live"))["id"];
    const auto elsewhere = other_community();
    // A default user has an empty token, so its calls go without one, as a visitor's would.
    const user anonymous{};
    struct access_case {
        const char* name;
        http::verb method;
        std::string path;
        const user* who;
        unsigned status;
    };
    const auto unknown_post = post_path("00000000-0000-0000-0000-000000000000");
    // Visitors without a token get 401 where signed-in outsiders get 403. Unknown communities,
    // posts and comments, and a post asked for under another community, all give 404.
    const std::vector<access_case> cases{
        {"visitors read the feed", get, posts_path() + "/feed", &anonymous, 200},
        {"outsiders read the feed", get, posts_path() + "/feed", &outsider_, 200},
        {"outsiders may not open a post", get, post_path(live) + "/view", &outsider_, 403},
        {"visitors may not open a post", get, post_path(live) + "/view", &anonymous, 401},
        {"outsiders may not read comments", get, post_path(live) + "/comments", &outsider_, 403},
        {"outsiders may not react", post, post_path(live) + "/like", &outsider_, 403},
        {"members may not list for the editor", get, posts_path(), &member_, 403},
        {"members may not create", post, posts_path(), &member_, 403},
        {"paid members may not create", post, posts_path(), &paid_, 403},
        {"members may not read the editor's form", get, post_path(live), &member_, 403},
        {"members may not edit", put, post_path(live), &member_, 403},
        {"members may not delete", del, post_path(live), &member_, 403},
        {"members may not upload images", post, posts_path() + "/upload-image", &member_, 403},
        {"members may not open video uploads", post, post_path(live) + "/upload-url", &member_, 403},
        {"members may not reset videos", post, post_path(live) + "/reset-video", &member_, 403},
        {"unknown community", get, "/api/community/no-such-community/posts/feed", &member_, 404},
        {"unknown post", get, unknown_post + "/view", &member_, 404},
        {"unknown post for the editor", get, unknown_post, &owner_, 404},
        {"a post of another community", get, "/api/community/" + elsewhere + "/posts/" + live + "/view", &outsider_,
         404},
        {"an unknown comment", del, "/api/community/" + community_ + "/comments/nope", &owner_, 404},
    };
    for (const auto& c : cases) {
        // Every case sends the same valid title and isFree, so write endpoints are refused for
        // lack of access, not because of a bad body.
        const auto answer = call({c.method, c.path, json{{"title", "x"}, {"isFree", true}}, c.who->token});
        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body.dump();
        // success is true exactly when the status is 200.
        EXPECT_EQ(answer.body["success"], c.status == 200) << c.name;
    }
    // None of the refused writes changed the post.
    EXPECT_EQ(call({get, post_path(live), {}, owner_.token}).body["post"]["title"], "Live") << "nothing changed";
}

TEST_F(post_api, a_post_limited_to_plans_is_locked_for_members_without_one_of_them)
{
    // member_ can later subscribe to plan-silver, while the post below is limited to plan-gold.
    add_plan("plan-silver");
    auto body = published("Members only");
    body["isFree"] = false;
    body["planIds"] = {"plan-gold"};
    // Nine characters of lead-in plus 300 letters. The teaser checked below keeps 140 characters,
    // the nine plus 131, and then adds three dots.
    body["excerpt"] = "A teaser " + std::string(300, 't');
    body["content"] = "<p>The secret recipe is in here.</p>";
    const std::string id = create_post(body)["id"];
    const user anonymous{};

    const auto summary_for = [&](const user& viewer) {
        return call({get, posts_path() + "/feed", {}, viewer.token}).body["posts"][0];
    };
    const auto check_locked = [&](const user& viewer, const char* who) {
        const auto summary = summary_for(viewer);
        EXPECT_EQ(summary["isLocked"], true) << who;
        EXPECT_EQ(summary["isFree"], false) << who;
        const std::string preview = summary["contentPreview"];
        EXPECT_EQ(preview.find("secret"), std::string::npos) << who << ": nothing of the body";
        EXPECT_EQ(preview, "A teaser " + std::string(131, 't') + "...") << who << ": a short teaser only";
        EXPECT_EQ(summary["excerpt"], preview) << who;
        // Visitors have no token, so the per-post calls below are skipped for them.
        if (viewer.token.empty()) return;
        const auto view = call({get, post_path(id) + "/view", {}, viewer.token});
        EXPECT_EQ(view.status, 403u) << who;
        EXPECT_EQ(view.body["message"], "This post is for subscribers of its plans. Subscribe to read it.") << who;
        // Locked viewers can neither read comments nor react.
        EXPECT_EQ(call({get, post_path(id) + "/comments", {}, viewer.token}).status, 403u) << who;
        EXPECT_EQ(call({post, post_path(id) + "/like", json::object(), viewer.token}).status, 403u) << who;
    };
    const auto check_open = [&](const user& viewer, const char* who) {
        const auto summary = summary_for(viewer);
        EXPECT_EQ(summary["isLocked"], false) << who;
        // An open viewer's preview is the body's text without its tags.
        EXPECT_EQ(summary["contentPreview"], "The secret recipe is in here.") << who;
        EXPECT_EQ(call({get, post_path(id) + "/view", {}, viewer.token}).status, 200u) << who;
    };

    check_locked(anonymous, "a visitor");
    check_locked(member_, "a free member");
    check_locked(paid_, "a paid member without a subscription to the plan");
    subscribe(member_, "plan-silver");
    // A subscription to plan-silver does not open a post limited to plan-gold.
    check_locked(member_, "a subscriber of another plan");
    // The owner reads the post without any subscription.
    check_open(owner_, "the owner");
    subscribe(paid_, "plan-gold");
    check_open(paid_, "a subscriber of the plan");
    // Cancelling every subscription in the database locks the post again.
    context_->db().exec("UPDATE subscriptions SET status = 'canceled'");
    check_locked(paid_, "a subscriber whose subscription ended");
}

TEST_F(post_api, bad_post_bodies_are_refused_with_the_editor_messages_and_store_nothing)
{
    // This plan exists, but in another community, so it must be reported as unknown.
    add_plan("plan-elsewhere", other_community());

    struct body_case {
        const char* name;
        json body;
        unsigned status;
        std::string message;
    };
    // Starts from a valid published body and overwrites the given fields.
    const auto with = [](const json& changes) {
        auto body = published("Valid");
        for (const auto& [key, value] : changes.items()) body[key] = value;
        return body;
    };
    // Starts from a valid published body and removes one field.
    const auto without = [](const char* key) {
        auto body = published("Valid");
        body.erase(key);
        return body;
    };
    // 512 KiB is 524,288 characters, and both sides of that limit are tried below.
    const std::size_t content_limit = 512 * 1024;
    // The last two cases pin the lower and upper bounds: a price of exactly 0.50 and content of
    // exactly the limit are accepted, while 0.49 and one character more are refused.
    const std::vector<body_case> cases{
        {"no title", without("title"), 400, "Title is required"},
        {"a blank title", with({{"title", "   "}}), 400, "Title is required"},
        {"a title of the wrong type", with({{"title", 5}}), 400, "The field 'title' must be a string."},
        {"a title too long", with({{"title", std::string(201, 'x')}}), 400,
         "The title is too long: at most 200 characters."},
        {"no access choice", without("isFree"), 400, "Please select an access level"},
        {"a null access choice", with({{"isFree", nullptr}}), 400, "Please select an access level"},
        {"paid without plans", with({{"isFree", false}}), 400, "Please select at least one plan"},
        {"an unknown plan", with({{"isFree", false}, {"planIds", {"plan-gold", "nope"}}}), 400, "Unknown plan: nope"},
        {"a plan of another community", with({{"isFree", false}, {"planIds", {"plan-elsewhere"}}}), 400,
         "Unknown plan: plan-elsewhere"},
        {"a price below 50 cents", with({{"oneTimePurchasePrice", 0.49}}), 400,
         "One-time purchase price must be at least $0.50"},
        {"a negative price", with({{"oneTimePurchasePrice", -3}}), 400,
         "One-time purchase price must be at least $0.50"},
        {"an absurd price", with({{"oneTimePurchasePrice", 1e300}}), 400,
         "One-time purchase price must be at most $100000."},
        {"a price of the wrong type", with({{"oneTimePurchasePrice", "cheap"}}), 400,
         "The field 'oneTimePurchasePrice' must be a number or null."},
        {"an unknown status", with({{"status", 3}}), 400,
         "The field 'status' must be 0 (draft), 1 (published) or 2 (archived)."},
        {"a schedule that is no time", with({{"scheduledPublishAt", "tomorrow"}}), 400,
         "The field 'scheduledPublishAt' must be an ISO 8601 time."},
        {"content over its limit", with({{"content", std::string(content_limit + 1, 'c')}}), 413,
         "The post's content is too large: at most 512 KiB."},
        {"a cover from elsewhere", with({{"heroImageUrl", "https://elsewhere.example/cat.png"}}), 400,
         "The field 'heroImageUrl' must hold images you uploaded."},
        {"a cover video that is no web address", with({{"heroVideoUrl", "javascript:alert(1)"}}), 400,
         "The field 'heroVideoUrl' must be an http or https address."},
        {"comments switched by a string", with({{"commentsEnabled", "no"}}), 400,
         "The field 'commentsEnabled' must be true or false."},
        {"the lowest price", with({{"oneTimePurchasePrice", 0.5}}), 200, ""},
        {"content at its limit", with({{"content", std::string(content_limit, 'c')}}), 200, ""},
    };
    // Counts the accepted cases, here the two at the end, to compare with totalCount afterwards.
    int created = 0;
    for (const auto& c : cases) {
        const auto answer = call({post, posts_path(), c.body, owner_.token});
        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body.dump().substr(0, 300);
        if (!c.message.empty()) {
            EXPECT_EQ(answer.body["message"], c.message) << c.name;
        }
        if (answer.status == 200) ++created;
    }
    EXPECT_EQ(call({get, posts_path(), {}, owner_.token}).body["totalCount"], created)
        << "a refused post is not stored";

    const std::string id = create_post(published("Kept"))["id"];
    // A blank title refuses the whole update, so the excerpt keeps the value that published() gave
    // it.
    const auto refused = call({put, post_path(id), json{{"title", ""}, {"excerpt", "changed"}}, owner_.token});
    EXPECT_EQ(refused.status, 400u);
    EXPECT_EQ(call({get, post_path(id), {}, owner_.token}).body["post"]["excerpt"], "About Kept")
        << "a refused update changes nothing";
}

TEST_F(post_api, the_editor_reads_back_what_it_wrote_and_updates_keep_what_they_leave_out)
{
    // The cover is an image the owner uploaded through the post endpoint; covers must be the
    // writer's own uploads.
    const std::string cover = upload_png(posts_path() + "/upload-image", owner_).body["url"];
    // The padded title and excerpt check trimming. The post is paid, limited to plan-gold, has a
    // price, and is saved as a draft.
    json body{{"title", "  Engines of Tomorrow  "},
              {"excerpt", " A look ahead "},
              {"content", "<h2>Ahead</h2><ul><li>one</li></ul>"},
              {"heroImageUrl", cover},
              {"heroVideoUrl", "https://video.example/clip"},
              {"isFree", false},
              {"planIds", {"plan-gold"}},
              {"oneTimePurchasePrice", 9.99},
              {"status", 0},
              {"scheduledPublishAt", nullptr},
              {"sendEmailNotification", true}};
    const auto created = create_post(body);
    const std::string id = created["id"];
    const auto stored = call({get, post_path(id), {}, owner_.token}).body["post"];
    EXPECT_EQ(stored, created) << "the editor reads what the save answered";
    EXPECT_EQ(stored["title"], "Engines of Tomorrow");
    EXPECT_EQ(stored["excerpt"], "A look ahead");
    EXPECT_EQ(stored["content"], "<h2>Ahead</h2><ul><li>one</li></ul>") << "rich text is stored as given";
    EXPECT_EQ(stored["heroImageUrl"], cover);
    EXPECT_EQ(stored["heroVideoUrl"], "https://video.example/clip");
    EXPECT_EQ(stored["planIds"], json({"plan-gold"}));
    EXPECT_DOUBLE_EQ(stored["oneTimePurchasePrice"].get<double>(), 9.99);
    EXPECT_EQ(stored["status"], 0);
    EXPECT_TRUE(stored["publishedAt"].is_null()) << "a draft has no publication time";
    EXPECT_EQ(stored["videoStatus"], 0);
    // The slug is the lowercased title with spaces turned into hyphens.
    EXPECT_EQ(stored["slug"], "engines-of-tomorrow");
    EXPECT_EQ(stored["viewCount"], 0);

    // A second administrator edits the post: the cover the owner uploaded stays without a check.
    const auto editor = signed_in("editor@example.com", "Eddie");
    // The editor becomes an administrator of the community through a direct store call.
    store::community_store{context_->db()}.set_role(community_, editor.id, store::community_role::admin, 0);
    auto renamed = call({put, post_path(id), json{{"title", "Engines Now"}, {"heroImageUrl", cover}}, editor.token});
    ASSERT_EQ(renamed.status, 200u) << renamed.body.dump();
    EXPECT_EQ(renamed.body["post"]["slug"], "engines-now") << "an unpublished post follows its title";
    EXPECT_EQ(renamed.body["post"]["excerpt"], "A look ahead") << "left out, kept";
    EXPECT_EQ(renamed.body["post"]["planIds"], json({"plan-gold"}));
    EXPECT_EQ(call({put, post_path(id), json{{"heroImageUrl", cover + "x"}}, editor.token}).status, 400u)
        << "a new cover must be the writer's own upload";

    auto before = context_->now_ms();
    // Publishing stamps publishedAt with the current clock, and making the post free clears its
    // plan list.
    const auto published_now = call({put, post_path(id), json{{"status", 1}, {"isFree", true}}, owner_.token});
    const auto first_time = published_now.body["post"]["publishedAt"];
    EXPECT_TRUE(happened_between(first_time, before, context_->now_ms())) << first_time;
    EXPECT_EQ(published_now.body["post"]["planIds"], json::array()) << "a free post keeps no plans";
    advance(std::chrono::minutes{5});
    // Five minutes later, a renamed published post keeps both its first publication time and its
    // slug.
    const auto again = call({put, post_path(id), json{{"title", "Engines Later"}, {"status", 1}}, owner_.token});
    EXPECT_EQ(again.body["post"]["publishedAt"], first_time) << "updating a published post keeps its date";
    EXPECT_EQ(again.body["post"]["slug"], "engines-now") << "a published post keeps its address";

    const auto later = in_minutes(10);
    // A scheduled time in the future becomes the publication time.
    const auto scheduled = call({put, post_path(id), json{{"status", 1}, {"scheduledPublishAt", later}}, owner_.token});
    EXPECT_EQ(scheduled.body["post"]["publishedAt"], later);
    before = context_->now_ms();
    // Clearing the schedule while the post stays published stamps the current time.
    const auto now_out = call({put, post_path(id), json{{"status", 1}, {"scheduledPublishAt", nullptr}}, owner_.token});
    EXPECT_TRUE(happened_between(now_out.body["post"]["publishedAt"], before, context_->now_ms()))
        << "publishing a scheduled post now";
    // Going back to draft removes the publication time.
    const auto unpublished = call({put, post_path(id), json{{"status", 0}}, owner_.token});
    EXPECT_TRUE(unpublished.body["post"]["publishedAt"].is_null());
}

TEST_F(post_api, slugs_are_unique_per_community_and_address_the_member_view)
{
    // Punctuation is dropped and case is folded, so both titles give hello-world and the second
    // gets the suffix -2. A title made only of symbols falls back to post.
    const auto first = create_post(published("Hello, World!"));
    const auto second = create_post(published("hello world"));
    const auto symbols = create_post(published("!!!"));
    EXPECT_EQ(first["slug"], "hello-world");
    EXPECT_EQ(second["slug"], "hello-world-2");
    EXPECT_EQ(symbols["slug"], "post");

    const auto by_slug = [&](const std::string& community, const std::string& slug) {
        return call({get, "/api/community/by-slug/" + community + "/posts/" + slug + "/view", {}, member_.token});
    };
    const auto community_slug =
        call({get, "/api/community/" + community_, {}, member_.token}).body["community"]["slug"].get<std::string>();
    // The slug in the path is matched regardless of case.
    const auto view = by_slug(community_slug, "Hello-World-2");
    ASSERT_EQ(view.status, 200u) << view.body.dump();
    EXPECT_EQ(view.body["post"]["id"], second["id"]);
    EXPECT_EQ(view.body["post"]["viewCount"], 1) << "a view by slug counts too";
    EXPECT_EQ(by_slug(community_slug, "no-such-post").status, 404u);
    // An unknown post slug and an unknown community slug both give 404.
    EXPECT_EQ(by_slug("no-such-community", "hello-world").status, 404u);
}

TEST_F(post_api, the_member_view_counts_views_and_carries_author_role_and_comments)
{
    const std::string id = create_post(published("Viewed"))["id"];
    // One second between comments gives them distinct times, which fixes the newest-first order
    // checked below.
    for (const auto* text : {"first", "second"}) {
        ASSERT_EQ(call({post, post_path(id) + "/comments", json{{"content", text}}, member_.token}).status, 200u);
        advance(std::chrono::seconds{1});
    }
    // This is the first view; the next call is the second, so viewCount reads 2.
    call({get, post_path(id) + "/view", {}, member_.token});
    const auto view = call({get, post_path(id) + "/view", {}, member_.token}).body["post"];
    EXPECT_EQ(view["viewCount"], 2);
    EXPECT_EQ(view["title"], "Viewed");
    EXPECT_EQ(view["content"], "<h2>Viewed</h2><p>Body of Viewed.</p>");
    EXPECT_EQ(view["authorId"], owner_.id);
    EXPECT_EQ(view["authorName"], "Olive User");
    EXPECT_EQ(view["communityName"], "Publishers");
    EXPECT_EQ(view["isMember"], true);
    EXPECT_EQ(view["userRole"], 0);
    EXPECT_EQ(view["commentCount"], 2);
    ASSERT_EQ(view["comments"].size(), 2u);
    EXPECT_EQ(view["comments"][0]["content"], "second") << "newest first";
    EXPECT_EQ(view["comments"][1]["authorName"], "Milo User");
    EXPECT_EQ(call({get, post_path(id) + "/view", {}, owner_.token}).body["post"]["userRole"], 3);
    // The owner's member view above counts as the third.
    EXPECT_EQ(call({get, post_path(id), {}, owner_.token}).body["post"]["viewCount"], 3);
}

TEST_F(post_api, the_feed_pages_newest_first_and_the_home_carries_its_first_page)
{
    // The 25 posts are created one second apart, so each has its own time and the newest-first
    // order is well defined.
    for (int i = 1; i <= 25; ++i) {
        create_post(published("Post " + std::to_string(i)));
        advance(std::chrono::seconds{1});
    }
    const auto page = [&](const std::string& query) {
        return call({get, posts_path() + "/feed" + query, {}, member_.token}).body;
    };
    const auto first = page("");
    // The default page holds 20 posts. Page 2 has the remaining 5, and page 3 with a size of 10
    // holds posts 21 to 25, also 5.
    ASSERT_EQ(first["posts"].size(), 20u);
    EXPECT_EQ(first["hasMore"], true);
    EXPECT_EQ(first["posts"][0]["title"], "Post 25");
    const auto second = page("?page=2");
    ASSERT_EQ(second["posts"].size(), 5u);
    EXPECT_EQ(second["hasMore"], false);
    EXPECT_EQ(second["posts"][4]["title"], "Post 1");
    EXPECT_EQ(page("?page=3&pageSize=10")["posts"].size(), 5u);
    // Pages start at 1, so page 0 is refused.
    EXPECT_EQ(call({get, posts_path() + "/feed?page=0", {}, member_.token}).status, 400u);

    const auto summary = first["posts"][0];
    // A body such as <h2>Post 25</h2><p>Body of Post 25.</p> reads as its two blocks joined by one
    // space.
    EXPECT_EQ(summary["contentPreview"], "Post 25 Body of Post 25.") << "blocks read as separate words";
    EXPECT_EQ(summary["authorName"], "Olive User");
    EXPECT_EQ(summary["commentsEnabled"], true);
    EXPECT_EQ(summary["isLocked"], false);
    // With no reactions, the list is empty and myReaction is null.
    EXPECT_EQ(summary["reactions"], json::array());
    EXPECT_TRUE(summary["myReaction"].is_null());

    const auto home = call({get, "/api/community/" + community_ + "/home", {}, member_.token}).body["community"];
    EXPECT_EQ(home["postCount"], 25);
    EXPECT_EQ(home["posts"], first["posts"]) << "the home payload holds the feed's first page";
}

TEST_F(post_api, administrators_list_every_post_by_search_status_and_page)
{
    // Three published posts and one draft; the unfiltered list returns all four, newest first.
    for (const auto* title : {"100% Rust", "Rusty pipes", "Gardening"}) create_post(published(title));
    auto draft = published("Rust draft");
    draft["status"] = 0;
    create_post(draft);
    struct list_case {
        std::string query;
        std::vector<std::string> titles;
        int total;
    };
    // search ignores case. %25 in the query is an encoded percent sign that is matched literally,
    // so only 100% Rust is found. With status=1 and pageSize=2, page 2 holds the third published
    // post while totalCount still counts all 3 matches.
    const std::vector<list_case> cases{
        {"", {"Rust draft", "Gardening", "Rusty pipes", "100% Rust"}, 4},
        {"?search=rust", {"Rust draft", "Rusty pipes", "100% Rust"}, 3},
        {"?search=100%25", {"100% Rust"}, 1},
        {"?search=rust&status=0", {"Rust draft"}, 1},
        {"?status=1&page=2&pageSize=2", {"100% Rust"}, 3},
    };
    for (const auto& c : cases) {
        const auto answer = call({get, posts_path() + c.query, {}, owner_.token}).body;
        std::vector<std::string> titles;
        for (const auto& item : answer["posts"]) titles.push_back(item["title"]);
        EXPECT_EQ(titles, c.titles) << c.query;
        EXPECT_EQ(answer["totalCount"], c.total) << c.query;
    }
    const auto row = call({get, posts_path(), {}, owner_.token}).body["posts"][0];
    EXPECT_FALSE(row.contains("content")) << "the list leaves the bodies out";
    // Status 7 is none of 0, 1 or 2, so it is refused.
    EXPECT_EQ(call({get, posts_path() + "?status=7", {}, owner_.token}).status, 400u);
}

TEST_F(post_api, authors_keep_their_posts_and_deleting_takes_comments_and_reactions_along)
{
    const std::string id = create_post(published("Mine"))["id"];
    call({post, post_path(id) + "/comments", json{{"content", "Nice"}}, member_.token});
    call({post, post_path(id) + "/like", json{{"emoji", "Heart"}}, member_.token});

    // Demoted, the owner is still the author; another member is not.
    store::community_store{context_->db()}.set_role(community_, owner_.id, store::community_role::member, 0);
    EXPECT_EQ(call({put, post_path(id), json{{"title", "Still mine"}}, owner_.token}).status, 200u);
    EXPECT_EQ(call({del, post_path(id), {}, member_.token}).status, 403u);
    ASSERT_EQ(call({del, post_path(id), {}, owner_.token}).status, 200u);

    EXPECT_EQ(call({get, post_path(id) + "/view", {}, member_.token}).status, 404u);
    // One query sums the rows left in both tables, so any leftover comment or reaction makes the
    // sum nonzero.
    auto rows = context_->db().prepare(
        "SELECT (SELECT COUNT(*) FROM content_comments) + (SELECT COUNT(*) FROM content_reactions)");
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.integer(0), 0) << "comments and reactions went with the post";
}

}  // namespace
}  // namespace cloverhub::testing
