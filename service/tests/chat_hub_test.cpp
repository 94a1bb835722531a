#include "hub/chat_hub.hpp"

#include <gtest/gtest.h>

#include "fake_hub_directory.hpp"
#include "hub/hub_limits.hpp"

namespace cloverhub::hub {
namespace {

class fake_transport final : public hub_connection {
public:
    std::vector<nlohmann::json> received;
    std::optional<nlohmann::json> closed_with;

    void send(std::string frame) override { received.push_back(parse(frame)); }
    void close_with(std::string frame) override { closed_with = parse(frame); }

    static nlohmann::json parse(const std::string& frame) {
        EXPECT_EQ(frame.back(), record_separator);
        return nlohmann::json::parse(frame.substr(0, frame.size() - 1));
    }
};

const std::string rs(1, record_separator);
const std::string handshake = R"({"protocol":"json","version":1})" + rs;

struct chat_hub_fixture : ::testing::Test {
    fake_directory directory;
    int next_id = 0;
    chat_hub hub{directory, [this] { return "id" + std::to_string(++next_id); }};
    chat_hub::clock::time_point now{};

    void SetUp() override {
        directory.grants = {{"u1", "room:r1"}, {"u2", "room:r1"}, {"u1", "community:k1"}, {"u2", "community:k1"}};
    }

    // Negotiates, attaches and completes the handshake for a user.
    std::pair<std::string, std::shared_ptr<fake_transport>> connect(const std::string& user) {
        const auto answer = nlohmann::json::parse(hub.negotiate(user, now));
        auto transport = std::make_shared<fake_transport>();
        const auto id = hub.attach(answer["connectionToken"].get<std::string>(), user, transport, now);
        EXPECT_TRUE(id.has_value());
        hub.receive(*id, handshake);
        EXPECT_EQ(transport->received.at(0), nlohmann::json::object());
        transport->received.clear();
        return {*id, transport};
    }
};

TEST_F(chat_hub_fixture, negotiation_offers_websockets_and_tokens_are_single_use_per_user) {
    const auto answer = nlohmann::json::parse(hub.negotiate("u1", now));
    EXPECT_EQ(answer["negotiateVersion"], 1);
    EXPECT_EQ(answer["availableTransports"][0]["transport"], "WebSockets");
    const auto token = answer["connectionToken"].get<std::string>();
    EXPECT_NE(token, answer["connectionId"].get<std::string>());

    auto transport = std::make_shared<fake_transport>();
    EXPECT_FALSE(hub.attach(token, "u2", transport, now).has_value()) << "another user's token";
    EXPECT_FALSE(hub.attach("unknown", "u1", transport, now).has_value());
    EXPECT_TRUE(hub.attach(token, "u1", transport, now).has_value());
    EXPECT_FALSE(hub.attach(token, "u1", transport, now).has_value()) << "second use";

    const auto late = nlohmann::json::parse(hub.negotiate("u1", now))["connectionToken"].get<std::string>();
    EXPECT_FALSE(hub.attach(late, "u1", transport, now + limits::negotiation_lifetime).has_value());
}

TEST_F(chat_hub_fixture, joined_members_get_group_events_and_typing_from_others) {
    auto [c1, t1] = connect("u1");
    auto [c2, t2] = connect("u2");
    // The records of one invocation may arrive split across reads.
    const std::string join = R"({"type":1,"invocationId":"1","target":"JoinRoom","arguments":["r1"]})" + rs;
    hub.receive(c1, join.substr(0, 20));
    hub.receive(c1, join.substr(20));
    hub.receive(c2, join);
    EXPECT_EQ(t1->received.back(), (nlohmann::json{{"type", 3}, {"invocationId", "1"}}));

    hub.send_to_group(group_kind::room, "r1", "ReceiveMessage", nlohmann::json::array({{{"id", "m1"}}}));
    EXPECT_EQ(t1->received.back()["target"], "ReceiveMessage");
    EXPECT_EQ(t2->received.back()["arguments"][0]["id"], "m1");

    const auto before = t1->received.size();
    hub.receive(c1, R"({"type":1,"target":"SendTyping","arguments":["r1"]})" + rs);
    EXPECT_EQ(t1->received.size(), before) << "the typist does not hear itself";
    EXPECT_EQ(t2->received.back()["target"], "UserTyping");
    EXPECT_EQ(t2->received.back()["arguments"][0]["firstName"], "Ada");
}

TEST_F(chat_hub_fixture, presence_goes_to_people_sharing_a_community) {
    auto [c1, t1] = connect("u1");
    hub.receive(c1, R"({"type":1,"invocationId":"1","target":"JoinCommunity","arguments":["k1"]})" + rs);
    auto [c2, t2] = connect("u2");
    EXPECT_EQ(t1->received.back(), (nlohmann::json{{"type", 1}, {"target", "UserOnline"}, {"arguments", {"u2"}}}));
    hub.detach(c2);
    EXPECT_EQ(t1->received.back()["target"], "UserOffline");
    EXPECT_EQ(hub.connection_count(), 1u);
}

TEST_F(chat_hub_fixture, protocol_violations_close_the_connection) {
    const struct {
        const char* name;
        std::string first, second;
    } cases[] = {
        {"wrong protocol", R"({"protocol":"messagepack","version":1})" + rs, ""},
        {"garbage after handshake", handshake, "nonsense" + rs},
        {"oversized unterminated text", handshake, std::string(limits::max_pending_inbound_bytes + 1, 'x')},
    };
    for (const auto& c : cases) {
        const auto token = nlohmann::json::parse(hub.negotiate("u1", now))["connectionToken"].get<std::string>();
        auto transport = std::make_shared<fake_transport>();
        const auto id = *hub.attach(token, "u1", transport, now);
        hub.receive(id, c.first);
        if (!c.second.empty()) hub.receive(id, c.second);
        EXPECT_TRUE(transport->closed_with.has_value()) << c.name;
        EXPECT_EQ(hub.connection_count(), 0u) << c.name;
    }
}

TEST_F(chat_hub_fixture, nothing_reaches_a_connection_before_its_handshake_and_closed_users_are_told_why) {
    const auto token = nlohmann::json::parse(hub.negotiate("u1", now))["connectionToken"].get<std::string>();
    auto early = std::make_shared<fake_transport>();
    hub.attach(token, "u1", early, now);
    hub.send_to_user("u1", "DmNotification", nlohmann::json::array({"x"}));
    EXPECT_TRUE(early->received.empty());

    auto [c2, t2] = connect("u2");
    hub.close_user("u2", "Token expired");
    ASSERT_TRUE(t2->closed_with.has_value());
    EXPECT_EQ((*t2->closed_with)["type"], 7);
    EXPECT_EQ((*t2->closed_with)["error"], "Token expired");
    EXPECT_EQ((*t2->closed_with)["allowReconnect"], true);

    hub.close_all("Service is stopping");
    EXPECT_TRUE(early->closed_with.has_value());
    EXPECT_EQ(hub.connection_count(), 0u);
}

}  // namespace
}  // namespace cloverhub::hub
