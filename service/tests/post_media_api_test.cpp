/*
 * Tests a post's media endpoints: content images sent as upload forms, and a cover video that
 * moves through a video host until it can be played. SetUp publishes one post and keeps its id.
 * open_upload asks for an upload address and strips the public URL from it to get a path on this
 * service, and send_video PUTs the sample bytes to that path. Processing then finishes on the
 * service's thread, so wait_for_status polls the stored post until videoStatus reaches the wanted
 * value. The last test feeds late notifications straight to api::post_video_changed to show that
 * only the current upload moves the post.
 */
#include "community/community_store.hpp"
#include "post_fixture.hpp"
#include "posts/post_video.hpp"
#include "uploads/upload_records.hpp"

#include <thread>

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;
using namespace std::string_view_literals;

constexpr auto get = http::verb::get;
constexpr auto post = http::verb::post;
constexpr auto put = http::verb::put;

// As a string_view literal, the length includes the embedded zero bytes, which a plain char
// pointer would stop at.
constexpr auto sample_video =
    "\x00\x00\x00\x18"
    "ftypmp42 a post's cover video"sv;

class post_media_api : public post_server {
protected:
    void SetUp() override
    {
        post_server::SetUp();
        post_ = create_post(published("With a video"))["id"];
    }

    // Reads the post's stored form as the owner.
    json stored() { return call({get, post_path(post_), {}, owner_.token}).body["post"]; }

    // Opens an upload address for the post and returns its path on this service.
    std::string open_upload()
    {
        const auto opened = call({post, post_path(post_) + "/upload-url", json::object(), owner_.token});
        EXPECT_EQ(opened.status, 200u) << opened.body.dump();
        const std::string url = opened.body["uploadUrl"];
        // This is an EXPECT, so the substr below still runs and returns a path even when the URL
        // has the wrong prefix.
        EXPECT_TRUE(url.starts_with(context_->public_url() + "/video-uploads/")) << url;
        return url.substr(context_->public_url().size());
    }

    unsigned send_video(const std::string& path)
    {
        // No token and no JSON body are sent, only the raw bytes as video/mp4.
        return call({put, path, std::nullopt, {}, {{"Content-Type", "video/mp4"}}, std::string{sample_video}}).status;
    }

    // The host finishes processing after a short delay on the service's own thread.
    json wait_for_status(int wanted)
    {
        // It tries at most 100 times, 50 ms apart, which is about five seconds. On timeout it
        // records a failure and returns an empty json, so later lookups see null.
        for (int attempt = 0; attempt < 100; ++attempt) {
            auto post = stored();
            if (post["videoStatus"] == wanted) return post;
            std::this_thread::sleep_for(std::chrono::milliseconds{50});
        }
        ADD_FAILURE() << "the post's video never reached status " << wanted;
        return {};
    }

    std::string post_;
};

TEST_F(post_media_api, content_images_are_checked_and_recorded_as_the_uploaders)
{
    const auto uploaded = upload_png(posts_path() + "/upload-image", owner_);
    ASSERT_EQ(uploaded.status, 200u) << uploaded.body.dump();
    const std::string url = uploaded.body["url"];
    // The file name is the last path segment, and it is the key of the upload record.
    const auto name = url.substr(url.rfind('/') + 1);
    const auto record = store::upload_records{context_->db()}.find(name);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->owner_id, owner_.id);
    // The path is fetched with no token.
    EXPECT_EQ(call({get, url.substr(context_->public_url().size())}).status, 200u) << "served from the uploads";

    const auto as_form = [&](const std::string& bytes) {
        return call({post,
                     posts_path() + "/upload-image",
                     std::nullopt,
                     owner_.token,
                     {{"Content-Type", upload_form_type}},
                     upload_form(bytes)});
    };
    const auto not_image = as_form("plain text pretending to be a picture");
    EXPECT_EQ(not_image.status, 400u);
    EXPECT_EQ(not_image.body["message"], "Invalid file type. Only images are allowed.");
    // The body starts as a valid PNG and then passes 10 MiB, so it is refused by size (413) and
    // not by type.
    const auto too_large = as_form(png_bytes + std::string(10 * 1024 * 1024, '\x01'));
    EXPECT_EQ(too_large.status, 413u);
    EXPECT_EQ(too_large.body["message"], "Image must be less than 10MB");

    // The cover of a post must be the writer's own image.
    const auto editor = signed_in("editor@example.com", "Eddie");
    // The editor is made an administrator straight in the store. It is still refused because the
    // upload record names the owner as the image's uploader.
    store::community_store{context_->db()}.set_role(community_, editor.id, store::community_role::admin, 0);
    EXPECT_EQ(call({http::verb::put, post_path(post_), json{{"heroImageUrl", url}}, editor.token}).status, 400u);
    const auto covered = call({http::verb::put, post_path(post_), json{{"heroImageUrl", url}}, owner_.token});
    EXPECT_EQ(covered.status, 200u);
    EXPECT_EQ(covered.body["post"]["heroImageUrl"], url);
}

TEST_F(post_media_api, a_cover_video_goes_through_the_video_host_and_is_ready_to_play)
{
    const auto path = open_upload();
    EXPECT_EQ(stored()["videoStatus"], 1) << "uploading";
    ASSERT_EQ(send_video(path), 200u);
    EXPECT_EQ(call({post, post_path(post_) + "/upload-complete", json::object(), owner_.token}).status, 200u);
    const auto ready = wait_for_status(3);
    const std::string playback_id = ready["muxPlaybackId"];
    // The ready post carries a 32-character playback id, which serves the video as an .mp4.
    EXPECT_EQ(playback_id.size(), 32u);
    EXPECT_EQ(call({get, "/videos/" + playback_id + ".mp4"}).status, 200u) << "it plays";

    const auto summary = call({get, posts_path() + "/feed", {}, member_.token}).body["posts"][0];
    EXPECT_EQ(summary["videoStatus"], 3);
    EXPECT_EQ(summary["muxPlaybackId"], playback_id);
    const auto view = call({get, post_path(post_) + "/view", {}, member_.token}).body["post"];
    EXPECT_EQ(view["muxPlaybackId"], playback_id);

    // Locked, the post shows that it has a video but not where it plays.
    ASSERT_EQ(call({put, post_path(post_), json{{"isFree", false}, {"planIds", {"plan-gold"}}}, owner_.token}).status,
              200u);
    // The post is now locked behind plan-gold, which member_ does not hold. The feed still shows
    // status 3 but leaves the playback id null.
    const auto locked = call({get, posts_path() + "/feed", {}, member_.token}).body["posts"][0];
    EXPECT_EQ(locked["videoStatus"], 3);
    EXPECT_TRUE(locked["muxPlaybackId"].is_null());

    // Reset brings the status back to 0 and clears the playback id.
    ASSERT_EQ(call({post, post_path(post_) + "/reset-video", json::object(), owner_.token}).status, 200u);
    const auto reset = stored();
    EXPECT_EQ(reset["videoStatus"], 0);
    EXPECT_TRUE(reset["muxPlaybackId"].is_null());
}

TEST_F(post_media_api, an_upload_that_was_reset_or_replaced_changes_nothing_when_it_finishes_late)
{
    // Three uploads are opened, with a reset after the first. Only the third is current.
    open_upload();
    ASSERT_EQ(call({post, post_path(post_) + "/reset-video", json::object(), owner_.token}).status, 200u);
    open_upload();
    const auto current = open_upload();

    // The first two uploads finish late; the video host tells the posts as it would.
    std::vector<std::string> videos;
    // Each opened upload adds a row to videos. In insertion order, the first two rows are the
    // stale uploads.
    auto rows = context_->db().prepare("SELECT id FROM videos ORDER BY rowid");
    while (rows.step()) videos.push_back(rows.text(0));
    ASSERT_EQ(videos.size(), 3u);
    // Each stale video is reported as processing and then as ready, with a made-up file and id.
    // The post stays at 1, the status of the current upload.
    for (const auto state : {store::video_state::processing, store::video_state::ready}) {
        for (std::size_t late = 0; late < 2; ++late) {
            api::post_video_changed(
                *context_, {videos[late], owner_.id, "post", post_, 0, state, "late.mp4", std::string(32, 'L')});
        }
    }
    EXPECT_EQ(stored()["videoStatus"], 1) << "only the current upload counts";

    ASSERT_EQ(send_video(current), 200u);
    const auto ready = wait_for_status(3);
    // The ready playback id comes from the current upload and not from the stale reports.
    EXPECT_NE(ready["muxPlaybackId"], std::string(32, 'L'));
}

}  // namespace
}  // namespace cloverhub::testing
