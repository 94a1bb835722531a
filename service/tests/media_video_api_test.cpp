/*
 * Drives the video library API end to end over HTTP. Each test starts from a category locked to a
 * plan the paid member holds, with likes on. Videos are added as the owner, their files go up
 * through the one-time upload address, and the owner's listing is polled until each video reaches
 * the status the tests wait for. Only then is a video shown to members. The tests check what
 * subscribers, members without the plan, outsiders and anonymous callers get from viewing, likes,
 * bookmarks, comments and progress, and how bad input and switched-off features are refused. The
 * category id made in SetUp is the shared state every route helper builds on.
 */
#include "media_fixture.hpp"

#include <thread>

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;
using namespace std::string_view_literals;

constexpr auto get = http::verb::get;
constexpr auto post = http::verb::post;
constexpr auto put = http::verb::put;
constexpr auto del = http::verb::delete_;

// A string_view literal keeps the leading zero bytes as part of the data. A plain char pointer
// would end at the first zero byte, which would cut both the upload body and the later byte
// comparison short.
constexpr auto sample_video =
    "\x00\x00\x00\x18"
    "ftypmp42 a library video"sv;

class media_video_api : public media_server {
protected:
    void SetUp() override
    {
        // Runs the base fixture first so the server and its users exist. Only then can the owner
        // create the category that every test here adds videos to.
        media_server::SetUp();
        auto body = gold_body("Lectures");
        // Likes start switched on so the like test can toggle them, and the bad-input test turns
        // them off again with a full PUT.
        body["likesEnabled"] = true;
        category_ = create("/video-library", body, "category");
    }

    std::string add_video(const std::string& title)
    {
        // Posts as the owner and returns the new video's id. A non-200 answer records a failure
        // together with the answer body.
        const auto made =
            call({post, path("/video-library/" + category_ + "/videos"), json{{"title", title}}, owner_.token});
        EXPECT_EQ(made.status, 200u) << made.body.dump();
        return made.body["video"]["id"];
    }

    // Uploads the video through its one-time address and waits until the host made it playable.
    void make_ready(const std::string& video)
    {
        // Asks for a fresh upload address. The answer carries a full public URL rather than a
        // path.
        const auto opened = call({post, video_path(video) + "/upload-url", json::object(), owner_.token});
        ASSERT_EQ(opened.status, 200u) << opened.body.dump();
        const std::string url = opened.body["uploadUrl"];
        // The library's uploader sends the bare file, without a Content-Type.
        test_connection connection{port()};
        // The upload URL begins with the server's public URL, so cutting that prefix leaves the
        // path that the test connection sends to the local port.
        auto request = make_request(put, url.substr(context_->public_url().size()));
        request.body() = std::string{sample_video};
        // prepare_payload sets Content-Length from the sample bytes, which is all the request
        // carries besides the target.
        request.prepare_payload();
        ASSERT_EQ(connection.exchange(std::move(request)).result_int(), 200u);
        // Polls up to 100 times, 50 ms apart, which is about five seconds. It returns as soon as
        // this video shows videoStatus 3.
        for (int attempt = 0; attempt < 100; ++attempt) {
            const auto videos = call({get, path("/video-library/" + category_ + "/videos"), {}, owner_.token});
            for (const auto& item : videos.body["videos"]) {
                if (item["id"] == video && item["videoStatus"] == 3) return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds{50});
        }
        ADD_FAILURE() << "the video never became ready";
    }

    // Per-video routes sit under /video-library/videos/<id>, not under the category.
    std::string video_path(const std::string& video) const { return path("/video-library/videos/" + video); }

    std::string category_;
};

TEST_F(media_video_api, a_video_goes_through_the_host_and_plays_for_subscribers)
{
    const auto first = add_video("Welcome");
    const auto second = add_video("Next steps");
    // Neither video has a file yet, so the subscriber's category view lists nothing.
    EXPECT_TRUE(
        call({get, path("/video-library/" + category_ + "/view"), {}, paid_.token}).body["category"]["videos"].empty())
        << "members see only playable videos";
    make_ready(first);
    make_ready(second);

    // The subscriber's first view is counted, which is why viewCount reads 1.
    const auto view = call({get, video_path(first) + "/view", {}, paid_.token});
    ASSERT_EQ(view.status, 200u) << view.body.dump();
    const auto& video = view.body["video"];
    EXPECT_EQ(video["title"], "Welcome");
    EXPECT_EQ(video["categoryName"], "Lectures");
    EXPECT_EQ(video["viewCount"], 1);
    // The owner's separate view reports the caller's role as Owner.
    EXPECT_EQ(call({get, video_path(first) + "/view", {}, owner_.token}).body["video"]["userRole"], "Owner");
    EXPECT_EQ(video["isLikedByCurrentUser"], false);
    ASSERT_TRUE(video["muxPlaybackId"].is_string());
    // The playback id names the file served under /videos/<id>.mp4, whose bytes must equal the
    // uploaded sample.
    EXPECT_EQ(fetch("/videos/" + video["muxPlaybackId"].get<std::string>() + ".mp4").body(), sample_video);
    // Related videos are the category's other videos. Here that is only the second one.
    ASSERT_EQ(video["relatedVideos"].size(), 1u);
    EXPECT_EQ(video["relatedVideos"][0]["id"], second);

    // Replacing the file takes the old one off at once.
    ASSERT_EQ(call({post, video_path(first) + "/reset-video", json::object(), owner_.token}).status, 200u);
    // After the reset the view no longer carries a playback id.
    EXPECT_TRUE(call({get, video_path(first) + "/view", {}, paid_.token}).body["video"]["muxPlaybackId"].is_null());
}

TEST_F(media_video_api, a_locked_category_answers_403_everywhere_for_members_without_the_plan)
{
    const auto video = add_video("Welcome");
    make_ready(video);
    // The member without the plan is refused every route members use. The outsider is refused a
    // view. The subscriber may view but is refused an upload address. All of these answer 403.
    const std::vector<api_call> requests{
        {get, path("/video-library/" + category_ + "/view"), {}, member_.token},
        {get, video_path(video) + "/view", {}, member_.token},
        {post, video_path(video) + "/like", json::object(), member_.token},
        {post, video_path(video) + "/bookmark", json::object(), member_.token},
        {post, video_path(video) + "/comments", json{{"content", "Hi"}}, member_.token},
        {post, video_path(video) + "/progress", json{{"progressSeconds", 1}, {"durationSeconds", 2}}, member_.token},
        {get, video_path(video) + "/view", {}, outsider_.token},
        {post, video_path(video) + "/upload-url", json::object(), paid_.token},
    };
    for (const auto& request : requests) {
        EXPECT_EQ(call(request).status, 403u) << request.target;
    }
    // The locked view explains the refusal with a fixed message.
    EXPECT_EQ(call({get, video_path(video) + "/view", {}, member_.token}).body["message"],
              "Upgrade your membership to access these videos.");
    // Without any token the same view answers 401 instead of 403.
    EXPECT_EQ(call({get, video_path(video) + "/view"}).status, 401u);
}

TEST_F(media_video_api, likes_bookmarks_comments_and_progress_follow_the_member)
{
    const auto video = add_video("Welcome");
    make_ready(video);
    const auto like = call({post, video_path(video) + "/like", json::object(), paid_.token}).body;
    EXPECT_EQ(like["isLiked"], true);
    EXPECT_EQ(like["likeCount"], 1);
    // Liking a second time toggles the like off, so the count drops back to 0.
    EXPECT_EQ(call({post, video_path(video) + "/like", json::object(), paid_.token}).body["likeCount"], 0);
    EXPECT_EQ(call({post, video_path(video) + "/bookmark", json::object(), paid_.token}).body["isBookmarked"], true);
    // The bookmark then appears first in the subscriber's bookmark list.
    EXPECT_EQ(call({get, path("/video-library/bookmarks"), {}, paid_.token}).body["videos"][0]["id"], video);

    // The content is stored trimmed of its surrounding spaces.
    const auto comment = call({post, video_path(video) + "/comments", json{{"content", "  Great  "}}, paid_.token});
    ASSERT_EQ(comment.status, 200u) << comment.body.dump();
    EXPECT_EQ(comment.body["comment"]["content"], "Great");
    const std::string comment_path =
        path("/video-library/comments/" + comment.body["comment"]["id"].get<std::string>());
    EXPECT_EQ(call({del, comment_path, {}, member_.token}).status, 403u) << "another member's comment";
    // A page of size 1 still reports the total across all pages.
    EXPECT_EQ(call({get, video_path(video) + "/comments?page=1&pageSize=1", {}, paid_.token}).body["totalCount"], 1);

    // Progress is kept per member. 30.5 of 61 seconds is reported as 50 percent on this video's
    // related entry, seen from the second video's view.
    ASSERT_EQ(call({post, video_path(video) + "/progress", json{{"progressSeconds", 30.5}, {"durationSeconds", 61}},
                    paid_.token})
                  .status,
              200u);
    const auto second = add_video("Second");
    make_ready(second);
    EXPECT_EQ(
        call({get, video_path(second) + "/view", {}, paid_.token}).body["video"]["relatedVideos"][0]["progressPercent"],
        50);
    // The owner's delete succeeds where the other member's failed, and the view's commentCount
    // falls to 0.
    EXPECT_EQ(call({del, comment_path, {}, owner_.token}).status, 200u) << "administrators remove any comment";
    EXPECT_EQ(call({get, video_path(video) + "/view", {}, paid_.token}).body["video"]["commentCount"], 0);
}

TEST_F(media_video_api, bad_input_and_switched_off_features_are_refused)
{
    const auto video = add_video("Welcome");
    // The PUT resends the full category body with both switches off. Comments and likes then
    // answer 403 while viewing still works.
    auto body = gold_body("Lectures");
    body.update({{"commentsEnabled", false}, {"likesEnabled", false}});
    ASSERT_EQ(call({put, path("/video-library/" + category_), body, owner_.token}).status, 200u);
    struct bad_case {
        const char* what;
        api_call request;
        unsigned status;
    };
    // Each case carries its expected status. The last case builds a second, free category while
    // the list is made, so the path pairs the existing video with a category it does not belong
    // to.
    const std::vector<bad_case> cases{
        {"a video without a title",
         {post, path("/video-library/" + category_ + "/videos"), json::object(), owner_.token},
         400},
        {"a blank title on save",
         {put, path("/video-library/" + category_ + "/videos/" + video), json{{"title", " "}}, owner_.token},
         400},
        {"comments switched off", {post, video_path(video) + "/comments", json{{"content", "Hi"}}, paid_.token}, 403},
        {"likes switched off", {post, video_path(video) + "/like", json::object(), paid_.token}, 403},
        {"negative progress",
         {post, video_path(video) + "/progress", json{{"progressSeconds", -1}, {"durationSeconds", 2}}, paid_.token},
         400},
        {"progress as text",
         {post, video_path(video) + "/progress", json{{"progressSeconds", "1"}, {"durationSeconds", 2}}, paid_.token},
         400},
        {"an unknown video",
         {get, path("/video-library/videos/00000000-0000-4000-8000-000000000000/view"), {}, paid_.token},
         404},
        {"a video under another category",
         {put, path("/video-library/" + create("/video-library", free_body("Other"), "category") + "/videos/" + video),
          json{{"title", "X"}}, owner_.token},
         404},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(call(c.request).status, c.status) << c.what;
    }
    // The refused create added no video, and the refused blank title left the name as it was.
    EXPECT_EQ(call({get, path("/video-library/" + category_ + "/videos"), {}, owner_.token}).body["videos"].size(), 1u);
    EXPECT_EQ(call({get, path("/video-library/" + category_ + "/videos"), {}, owner_.token}).body["videos"][0]["title"],
              "Welcome");
}

}  // namespace
}  // namespace cloverhub::testing
