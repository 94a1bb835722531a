/*
 * Tests the byte-range reader directly, then the video flow on a running service: a member opens
 * an upload address, the bytes are sent to it, the video host processes them and the service plays
 * the result with range support. The fixture's upload_path cuts the public url from the answered
 * address, send_video sends bytes without a token, wait_until_ready polls the status route, and
 * fetch uses a raw connection so response headers can be read. Events recorded by events_ show
 * what was announced to the room or conversation.
 */
#include "community_fixture.hpp"
#include "test_client.hpp"
#include "video/byte_range.hpp"

#include <thread>

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;

constexpr auto get = http::verb::get;
constexpr auto post = http::verb::post;
constexpr auto put = http::verb::put;

TEST(byte_range, single_ranges_are_served_and_the_rest_ignored_or_refused)
{
    using video::byte_span;
    struct range_case {
        const char* header;
        video::range_request expected;
    };
    // The file is 10 bytes, so the last index is 9: "bytes=4-" gives 4 to 9, "8-100" is clamped to
    // 9, "-3" takes the last three bytes, 7 to 9, and "-30" the whole file. A start at or past the
    // end and a zero-length suffix are unsatisfiable, while several ranges, reversed or
    // non-numeric bounds, another unit or a bare "-" fall back to the whole file.
    const std::vector<range_case> cases{
        {"bytes=0-3", byte_span{0, 3}},         {"bytes=4-", byte_span{4, 9}},
        {"bytes=8-100", byte_span{8, 9}},       {"bytes=-3", byte_span{7, 9}},
        {"bytes=-30", byte_span{0, 9}},         {"bytes=9-9", byte_span{9, 9}},
        {"bytes=10-", video::unsatisfiable{}},  {"bytes=-0", video::unsatisfiable{}},
        {"bytes=0-1,4-5", video::whole_file{}}, {"bytes=5-2", video::whole_file{}},
        {"bytes=x-2", video::whole_file{}},     {"items=0-1", video::whole_file{}},
        {"bytes=-", video::whole_file{}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(video::read_range(c.header, 10), c.expected) << c.header;
    }
    // With no Range header at all the whole file is sent.
    EXPECT_TRUE(std::holds_alternative<video::whole_file>(video::read_range(std::nullopt, 10)));
}

using namespace std::string_view_literals;
// Starts with zero bytes, as a real MP4 does, so nothing treats the body as text.
constexpr auto sample_video =
    "\x00\x00\x00\x18"
    "ftypmp42 not really a video, but bytes"sv;

class video_api : public community_server {
protected:
    video_api() : community_server("Videographers", "outsider@example.com", "Otto") {}

    void SetUp() override
    {
        community_server::SetUp();
        room_messages_ = add_room_messages("clips");
    }

    // The path of an upload address, which the test client sends to the same service.
    std::string upload_path(const json& answer) const
    {
        const std::string url = answer["uploadUrl"];
        const auto prefix = context_->public_url() + "/video-uploads/";
        // EXPECT rather than ASSERT because the helper returns a value; the path from
        // "/video-uploads/" on is still returned.
        EXPECT_TRUE(url.starts_with(prefix)) << url;
        return url.substr(context_->public_url().size());
    }

    api_reply send_video(const std::string& path, const std::string& type = "video/mp4",
                         std::string_view bytes = sample_video)
    {
        // No token is sent: the upload address alone admits the bytes, and the body is raw, not
        // JSON.
        return call({put, path, std::nullopt, {}, {{"Content-Type", type}}, std::string{bytes}});
    }

    json wait_until_ready(const std::string& status_path, const std::string& token)
    {
        // The host finishes processing after a short delay on the service's own thread.
        for (int attempt = 0; attempt < 100; ++attempt) {
            const auto status = call({get, status_path, {}, token}).body;
            if (status["videoStatus"] == 3) return status;
            std::this_thread::sleep_for(std::chrono::milliseconds{50});
        }
        ADD_FAILURE() << "the video never became ready";
        return {};
    }

    test_response fetch(const std::string& target, const std::string& range = {})
    {
        test_connection connection{port()};
        auto request = make_request(get, target);
        if (!range.empty()) request.set(http::field::range, range);
        return connection.exchange(std::move(request));
    }

    std::string room_messages_;
};

TEST_F(video_api, a_room_video_is_announced_uploaded_processed_and_played_by_range)
{
    const auto opened = call({post, room_messages_ + "/upload-video", json::object(), member_.token});
    ASSERT_EQ(opened.status, 200u) << opened.body.dump();
    const std::string message_id = opened.body["messageId"];
    auto announced = events_->named("ReceiveMessage");
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].arguments[0]["id"], message_id);
    // The message is announced as soon as the address is opened, with videoStatus 1, before any
    // bytes exist.
    EXPECT_EQ(announced[0].arguments[0]["videoStatus"], 1);

    const auto path = upload_path(opened.body);
    ASSERT_EQ(send_video(path).status, 200u);
    const auto status_path = room_messages_ + "/" + message_id + "/video-status";
    const auto processing = call({get, status_path, {}, paid_.token}).body;
    // At least 2 rather than exactly 2, because processing may already have finished.
    EXPECT_GE(processing["videoStatus"], 2) << "processing once the upload arrived";

    const auto ready = wait_until_ready(status_path, paid_.token);
    const std::string playback_id = ready["muxPlaybackId"];
    EXPECT_EQ(playback_id.size(), 32u);
    announced = events_->named("ReceiveMessage");
    ASSERT_FALSE(announced.empty());
    // The audience is "room:" followed by the 36 characters after "/chatrooms/" (11 characters) in
    // the messages path, which is the room's id.
    EXPECT_EQ(announced.back().audience, "room:" + room_messages_.substr(room_messages_.rfind("/chatrooms/") + 11, 36));
    EXPECT_EQ(announced.back().arguments[0]["videoStatus"], 3) << "re-announced when ready";
    EXPECT_EQ(announced.back().arguments[0]["muxPlaybackId"], playback_id);
    const auto history = call({get, room_messages_, {}, member_.token}).body["messages"];
    EXPECT_EQ(history.back()["muxPlaybackId"], playback_id);

    // Playback needs no sign-in; the playback id is the secret.
    const auto target = "/videos/" + playback_id + ".mp4";
    const auto whole = fetch(target);
    EXPECT_EQ(whole.result_int(), 200u);
    EXPECT_EQ(whole.body(), sample_video);
    EXPECT_EQ(whole[http::field::content_type], "video/mp4");
    EXPECT_EQ(whole[http::field::accept_ranges], "bytes");
    const auto size = std::to_string(sample_video.size());
    struct range_case {
        std::string range;
        unsigned status;
        std::string content_range;
        std::string_view body;
    };
    const std::vector<range_case> cases{
        {"bytes=0-3", 206, "bytes 0-3/" + size, sample_video.substr(0, 4)},
        {"bytes=-5", 206,
         "bytes " + std::to_string(sample_video.size() - 5) + "-" + std::to_string(sample_video.size() - 1) + "/" +
             size,
         sample_video.substr(sample_video.size() - 5)},
        {"bytes=4-", 206, "bytes 4-" + std::to_string(sample_video.size() - 1) + "/" + size, sample_video.substr(4)},
        {"bytes=" + size + "-", 416, "bytes */" + size, {}},
    };
    for (const auto& c : cases) {
        const auto answer = fetch(target, c.range);
        EXPECT_EQ(answer.result_int(), c.status) << c.range;
        EXPECT_EQ(answer[http::field::content_range], c.content_range) << c.range;
        // A 416 answer's body is not compared.
        if (c.status == 206) EXPECT_EQ(answer.body(), c.body) << c.range;
    }
}

TEST_F(video_api, upload_addresses_are_single_use_expire_and_take_videos_only)
{
    const auto open = [&] {
        return upload_path(call({post, room_messages_ + "/upload-video", json::object(), owner_.token}).body);
    };
    const auto path = open();
    auto refused = send_video(path, "application/octet-stream");
    // A type other than video is refused with 415.
    EXPECT_EQ(refused.status, 415u);
    EXPECT_EQ(refused.body["success"], false);
    EXPECT_EQ(send_video(path, "video/mp4", "").status, 400u) << "an empty upload";
    // Neither refusal used up the address, so the first valid upload is still accepted.
    EXPECT_EQ(send_video(path).status, 200u) << "a refused upload leaves the address usable";
    refused = send_video(path);
    EXPECT_EQ(refused.status, 410u) << "used twice";
    EXPECT_FALSE(refused.body["message"].get<std::string>().empty());

    const auto late = open();
    // Two hours on, the unused second address has expired and answers 410 like a used one.
    advance(std::chrono::hours{2});
    EXPECT_EQ(send_video(late).status, 410u) << "expired";

    // A well-formed but unknown address and a too-short one both answer 404.
    const auto unknown = "/video-uploads/" + std::string(43, 'A');
    EXPECT_EQ(send_video(unknown).status, 404u);
    EXPECT_EQ(send_video("/video-uploads/short").status, 404u);
}

TEST_F(video_api, who_may_attach_a_video_and_what_playback_refuses)
{
    struct access_case {
        const char* name;
        const user* who;
        unsigned status;
    };
    for (const auto& c : std::vector<access_case>{
             {"member", &member_, 200}, {"outsider", &outsider_, 403}, {"nobody signed in", nullptr, 401}}) {
        const auto answer =
            call({post, room_messages_ + "/upload-video", json::object(), c.who ? c.who->token : std::string{}});
        EXPECT_EQ(answer.status, c.status) << c.name;
    }

    // A direct conversation: its participants attach videos, which reach the conversation.
    const auto conversation = call({post, "/api/dm/conversations", json{{"targetUserId", owner_.id}}, paid_.token})
                                  .body["conversation"]["id"]
                                  .get<std::string>();
    const auto dm_video = "/api/dm/conversations/" + conversation + "/messages/upload-video";
    // A non-participant gets 404, not 403, for the conversation's upload route.
    EXPECT_EQ(call({post, dm_video, json::object(), member_.token}).status, 404u) << "not a participant";
    // Cleared so the first recorded event belongs to the conversation's video.
    events_->clear();
    const auto opened = call({post, dm_video, json{{"content", "Race footage"}}, owner_.token});
    ASSERT_EQ(opened.status, 200u) << opened.body.dump();
    const auto announced = events_->named("ReceiveMessage");
    ASSERT_FALSE(announced.empty());
    EXPECT_EQ(announced[0].audience, "dm:" + conversation);
    EXPECT_EQ(announced[0].arguments[0]["content"], "Race footage");
    EXPECT_EQ(send_video(upload_path(opened.body)).status, 200u);

    // Encoded path steps, an unknown name and a well-formed but unissued 32-character id all
    // answer 404.
    for (const auto* target : {"/videos/..%2F..%2Fcloverhub.db", "/videos/%2E%2E.mp4", "/videos/nothing.mp4",
                               "/videos/AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA.mp4"}) {
        EXPECT_EQ(fetch(target).result_int(), 404u) << target;
    }
}

}  // namespace
}  // namespace cloverhub::testing
