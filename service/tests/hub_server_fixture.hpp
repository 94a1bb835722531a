#pragma once

#include "community_fixture.hpp"
#include "hub/hub_gateway.hpp"
#include "hub_test_client.hpp"

#include <memory>
#include <string>

namespace cloverhub::testing {

/// The community of community_server with the live hub attached and one free room, "lounge".
class hub_server : public community_server {
protected:
    hub_server() : community_server("Hub Club", "outsider@example.com", "Otto") {}

    void SetUp() override;

    std::shared_ptr<websocket_upgrade> add_live_routes(router& routes) override;

    /// A hub connection with the access token that has joined the lounge.
    std::unique_ptr<hub_test_client> in_lounge(const std::string& token);

    /// Posts a chat message to the lounge.
    void post_to_lounge(const user& author, const std::string& content);

    std::string lounge_path() const { return "/api/community/" + community_ + "/chatrooms/" + lounge_; }

    std::shared_ptr<hub::hub_gateway> hub_;
    std::string lounge_;
};

/// Whether the messages hold a "ReceiveMessage" with this content.
bool received(const std::vector<nlohmann::json>& messages, const std::string& content);

}  // namespace cloverhub::testing
