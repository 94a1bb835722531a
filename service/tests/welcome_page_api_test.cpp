/*
 * Tests community welcome pages through the post_server fixture: the edit route finds or creates
 * one page per plan and one for viewers without a plan, only the community's administrators may
 * read or change them, and the community home shows each viewer the enabled page for their plan or
 * else the general one. save goes through the edit route to get a page's id before updating it,
 * and home_of reads the home as a given user. A welcome video follows the same address-then-upload
 * path as room videos.
 */
#include "post_fixture.hpp"

#include <chrono>
#include <thread>

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;
using namespace std::string_view_literals;

constexpr auto get = http::verb::get;
constexpr auto put = http::verb::put;
constexpr auto post = http::verb::post;

class welcome_page_api : public post_server {
protected:
    std::string base() const { return "/api/community/" + community_ + "/welcome-pages"; }

    // Saves a page's content and switch and returns its path.
    std::string save(const std::string& query, const std::string& content, bool enabled)
    {
        // The edit route answers the same page for the same query each time, which lets save find
        // it by asking.
        const auto page = call({get, base() + "/edit" + query, std::nullopt, owner_.token}).body["welcomePage"];
        const auto path = base() + "/" + page["id"].get<std::string>();
        EXPECT_EQ(call({put, path, json{{"content", content}, {"isEnabled", enabled}}, owner_.token}).status, 200u);
        return path;
    }

    json home_of(const user& who)
    {
        return call({get, "/api/community/" + community_ + "/home", std::nullopt, who.token}).body["community"];
    }
};

TEST_F(welcome_page_api, administrators_keep_one_page_per_plan_and_one_for_everyone_else)
{
    // A visitor has an empty token, which the route must refuse with 401.
    const user visitor{"", ""};
    struct access_case {
        std::string query;
        const user* who;
        unsigned status;
    };
    const std::vector<access_case> cases{
        {"", &owner_, 200},
        {"?planId=plan-gold", &owner_, 200},
        {"?planId=no-such", &owner_, 404},
        {"", &paid_, 403},
        {"", &outsider_, 403},
        {"", &visitor, 401},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(call({get, base() + "/edit" + c.query, std::nullopt, c.who->token}).status, c.status) << c.query;
    }

    const auto open = call({get, base() + "/edit", std::nullopt, owner_.token}).body["welcomePage"];
    const auto gold = call({get, base() + "/edit?planId=plan-gold", std::nullopt, owner_.token}).body["welcomePage"];
    EXPECT_NE(open["id"], gold["id"]);
    EXPECT_EQ(open["planId"], nullptr);
    // A page made by the edit route has no plan and starts switched off.
    EXPECT_EQ(open["isEnabled"], false);
    EXPECT_EQ(call({get, base() + "/edit", std::nullopt, owner_.token}).body["welcomePage"]["id"], open["id"])
        << "asking again finds the same page";

    const auto page_path = base() + "/" + gold["id"].get<std::string>();
    EXPECT_EQ(call({put, page_path, json{{"content", "<p>Hi</p>"}}, member_.token}).status, 403u);
    const auto saved = call({put, page_path, json{{"content", "<p>Hi</p>"}, {"isEnabled", true}}, owner_.token});
    ASSERT_EQ(saved.status, 200u) << saved.body.dump();
    EXPECT_EQ(saved.body["welcomePage"]["content"], "<p>Hi</p>");
    EXPECT_EQ(saved.body["welcomePage"]["isEnabled"], true);
    EXPECT_EQ(call({put, base() + "/no-such", json{{"isEnabled", true}}, owner_.token}).status, 404u);

    const auto list = call({get, base(), std::nullopt, owner_.token}).body["welcomePages"];
    ASSERT_EQ(list.size(), 2u);
    // The list holds exactly the two pages asked for above, the general one first.
    EXPECT_EQ(list[0]["id"], open["id"]) << "the page without a plan comes first";

    // Another community's administrator cannot reach this community's page through their own.
    const auto elsewhere = other_community();
    // The page is looked up within the community named in the path, so its id under another
    // community is 404.
    EXPECT_EQ(call({put, "/api/community/" + elsewhere + "/welcome-pages/" + gold["id"].get<std::string>(),
                    json{{"content", "taken"}}, outsider_.token})
                  .status,
              404u);
}

TEST_F(welcome_page_api, the_home_shows_each_viewer_the_enabled_page_of_their_plan_or_the_one_for_everyone)
{
    EXPECT_EQ(home_of(member_)["hasWelcomePages"], false) << "no page yet";
    save("", "<p>For everyone</p>", false);
    EXPECT_EQ(home_of(member_)["hasWelcomePages"], false) << "a switched-off page is none";

    save("", "<p>For everyone</p>", true);
    save("?planId=plan-gold", "<p>For gold</p>", true);
    // Only after subscribing does the paid user see the gold page; the member without a plan sees
    // the general one.
    subscribe(paid_, "plan-gold");
    EXPECT_EQ(home_of(member_)["welcomePage"]["content"], "<p>For everyone</p>");
    EXPECT_EQ(home_of(paid_)["welcomePage"]["content"], "<p>For gold</p>");
    EXPECT_EQ(home_of(paid_)["hasWelcomePages"], true);
}

TEST_F(welcome_page_api, a_welcome_video_goes_through_the_video_host_and_only_administrators_manage_it)
{
    const auto path = save("", "<p>Watch this</p>", true);
    EXPECT_EQ(call({post, path + "/upload-url", json::object(), member_.token}).status, 403u);
    EXPECT_EQ(call({post, base() + "/no-such/upload-url", json::object(), owner_.token}).status, 404u);

    const auto opened = call({post, path + "/upload-url", json::object(), owner_.token});
    ASSERT_EQ(opened.status, 200u) << opened.body.dump();
    const std::string url = opened.body["uploadUrl"];
    // The answered address is absolute, so only the path after the public url is sent to the test
    // server.
    const auto upload = url.substr(context_->public_url().size());
    ASSERT_EQ(call({put,
                    upload,
                    std::nullopt,
                    {},
                    {{"Content-Type", "video/mp4"}},
                    std::string{"\0\0\0\x18"
                                "ftypmp42"sv}})
                  .status,
              200u);
    // The upload is reported complete before the home can show the video.
    EXPECT_EQ(call({post, path + "/upload-complete", json::object(), owner_.token}).status, 200u);
    json shown;
    // Polls up to 100 times, 50 ms apart, until the home shows a playback id as a string.
    for (int attempt = 0; attempt < 100 && !shown.is_string(); ++attempt) {
        shown = home_of(member_)["welcomePage"]["muxPlaybackId"];
        if (!shown.is_string()) std::this_thread::sleep_for(std::chrono::milliseconds{50});
    }
    ASSERT_TRUE(shown.is_string()) << "the video never became ready";
    // Playback is fetched without a token.
    EXPECT_EQ(call({get, "/videos/" + shown.get<std::string>() + ".mp4"}).status, 200u);

    ASSERT_EQ(call({post, path + "/reset-video", json::object(), owner_.token}).status, 200u);
    // After the reset the home shows no playback id.
    EXPECT_TRUE(home_of(member_)["welcomePage"]["muxPlaybackId"].is_null());
}

}  // namespace
}  // namespace cloverhub::testing
