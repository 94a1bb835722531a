/*
 * Implements the hub_server fixture. It puts the hub gateway into the community server's routes
 * and event handling, creates the lounge room, and offers helpers to join the lounge, post to it
 * and look for a received chat message.
 */
#include "hub_server_fixture.hpp"

#include <algorithm>

namespace cloverhub::testing {

namespace http = boost::beast::http;
using nlohmann::json;

std::shared_ptr<websocket_upgrade> hub_server::add_live_routes(router& routes)
{
    // The gateway kept in hub_ is both the upgrade handler returned here and the event sink that
    // SetUp attaches.
    hub_ = std::make_shared<hub::hub_gateway>(*context_);
    hub_->add_routes(routes);
    return hub_;
}

void hub_server::SetUp()
{
    community_server::SetUp();
    // The recorder the community fixture attached gives way to the hub.
    context_->attach_events(hub_);
    const auto rooms = "/api/community/" + community_ + "/chatrooms";
    ASSERT_EQ(call({http::verb::post, rooms, json{{"name", "lounge"}, {"isActive", true}}, owner_.token}).status, 200u);
    // The room id is read back from the listing, taking the first listed room as the lounge.
    lounge_ = call({http::verb::get, rooms, {}, owner_.token}).body["rooms"][0]["id"];
}

std::unique_ptr<hub_test_client> hub_server::in_lounge(const std::string& token)
{
    auto client = hub_test_client::signed_in(port(), token);
    const auto joined = client->until_completion(client->invoke("JoinRoom", lounge_));
    EXPECT_FALSE(joined.empty() || joined.back().contains("error")) << json(joined).dump();
    return client;
}

void hub_server::post_to_lounge(const user& author, const std::string& content)
{
    const auto sent = call({http::verb::post, lounge_path() + "/messages", json{{"content", content}}, author.token});
    EXPECT_EQ(sent.status, 200u) << sent.body.dump();
}

bool received(const std::vector<nlohmann::json>& messages, const std::string& content)
{
    // A message counts only when its target is ReceiveMessage and its first argument's content
    // matches. Missing fields default to empty strings.
    return std::ranges::any_of(messages, [&](const json& message) {
        return message.value("target", "") == "ReceiveMessage" &&
               message["arguments"][0].value("content", "") == content;
    });
}

}  // namespace cloverhub::testing
