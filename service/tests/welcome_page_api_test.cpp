#include "post_fixture.hpp"

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;

constexpr auto get = http::verb::get;
constexpr auto put = http::verb::put;

class welcome_page_api : public post_server {
protected:
    std::string base() const { return "/api/community/" + community_ + "/welcome-pages"; }
};

TEST_F(welcome_page_api, administrators_keep_one_page_per_plan_and_one_for_everyone_else)
{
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
    EXPECT_EQ(list[0]["id"], open["id"]) << "the page without a plan comes first";

    // Another community's administrator cannot reach this community's page through their own.
    const auto elsewhere = other_community();
    EXPECT_EQ(call({put, "/api/community/" + elsewhere + "/welcome-pages/" + gold["id"].get<std::string>(),
                    json{{"content", "taken"}}, outsider_.token})
                  .status,
              404u);
}

}  // namespace
}  // namespace cloverhub::testing
