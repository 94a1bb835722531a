/*
 * Exercises chat_hub through a fake transport and a fake directory, with no network involved. Each
 * test negotiates a token, attaches a transport under a user and session, and completes the JSON
 * handshake. It then drives the hub with framed client records or with server-side sends and reads
 * back what each transport was offered. Every frame is JSON text ending in record_separator, which
 * the fake strips before parsing, so assertions compare JSON values. Access to room r1 and
 * community k1 comes from the directory grants set in SetUp, and tests erase or restore grants to
 * change access mid-test.
 */
#include "hub/chat_hub.hpp"

#include <gtest/gtest.h>

#include "fake_hub_directory.hpp"
#include "hub/hub_limits.hpp"

#include <limits>

namespace cloverhub::hub {
namespace {

// Stands in for a client connection and keeps everything the hub gives it. received holds the
// frames that were accepted. closed_with holds the closing frame once the hub closes the
// connection. offered counts every send attempt, including refused ones, so a test can prove the
// hub stopped offering frames to a connection it dropped.
class fake_transport final : public hub_connection {
public:
    std::vector<nlohmann::json> received;
    std::optional<nlohmann::json> closed_with;
    /// Frames it takes before it gives up on its client, as a transport does when the client stops reading.
    std::size_t capacity = std::numeric_limits<std::size_t>::max();
    std::size_t offered = 0;

    // The offer is counted before the capacity check. With capacity 3, a fourth call raises
    // offered to 4, stores nothing and returns false, which the hub sees as the transport giving
    // up.
    bool send(shared_frame frame) override
    {
        ++offered;
        if (received.size() == capacity) return false;
        received.push_back(parse(*frame));
        return true;
    }
    // Keeps only the last closing frame; a test that closes twice would see the second one.
    void close_with(std::string frame) override { closed_with = parse(frame); }

    // Fails the current test unless the frame ends with record_separator, then parses the text
    // before that separator.
    static nlohmann::json parse(const std::string& frame)
    {
        EXPECT_EQ(frame.back(), record_separator);
        return nlohmann::json::parse(frame.substr(0, frame.size() - 1));
    }
};

// Each record the hub reads or writes is terminated by this single separator character.
const std::string rs(1, record_separator);
// The client's opening record. The hub answers it with an empty JSON object before it sends
// anything else on that connection.
const std::string handshake = R"({"protocol":"json","version":1})" + rs;

struct chat_hub_fixture : ::testing::Test {
    fake_directory directory;
    int next_id = 0;
    // The hub draws generated ids from this counter, which yields id1, id2 and so on in call order
    // within one test.
    chat_hub hub{directory, [this] { return "id" + std::to_string(++next_id); }};
    // The clock stays at its epoch unless a test passes a later point. Expiry is checked by adding
    // limits::negotiation_lifetime to it.
    chat_hub::clock::time_point now{};

    void SetUp() override
    {
        // Each pair is a user and a group key. Both users may read room r1 and community k1 until
        // a test erases a grant.
        directory.grants = {{"u1", "room:r1"}, {"u2", "room:r1"}, {"u1", "community:k1"}, {"u2", "community:k1"}};
    }

    // Negotiates, attaches under a session and completes the handshake for a user.
    std::pair<std::string, std::shared_ptr<fake_transport>> connect(const std::string& user,
                                                                    const std::string& session = "s")
    {
        const auto answer = nlohmann::json::parse(*hub.negotiate(user, now));
        auto transport = std::make_shared<fake_transport>();
        // The token comes from the negotiate answer, and attach binds it to this user, session and
        // transport. The order is required: attach without a fresh token fails.
        const auto id = hub.attach(answer["connectionToken"].get<std::string>(), user, session, transport, now);
        EXPECT_TRUE(id.has_value());
        hub.receive(*id, handshake);
        // The handshake reply is cleared here, so callers only see frames sent after the
        // handshake.
        EXPECT_EQ(transport->received.at(0), nlohmann::json::object());
        transport->received.clear();
        return {*id, transport};
    }

    // Joins community k1 and room r1 with fire-and-forget sends, which get no completion.
    void join_community_and_room(const std::string& connection)
    {
        // Without an invocationId the hub sends no completion, which keeps the transports'
        // received lists free of join replies.
        hub.receive(connection, R"({"type":1,"target":"JoinCommunity","arguments":["k1"]})" + rs);
        hub.receive(connection, R"({"type":1,"target":"JoinRoom","arguments":["r1"]})" + rs);
    }
};

// Checks that a token is bound to the user who negotiated it and is consumed by its first
// successful attach.
TEST_F(chat_hub_fixture, negotiation_offers_websockets_and_tokens_are_single_use_per_user)
{
    const auto answer = nlohmann::json::parse(*hub.negotiate("u1", now));
    EXPECT_EQ(answer["negotiateVersion"], 1);
    EXPECT_EQ(answer["availableTransports"][0]["transport"], "WebSockets");
    const auto token = answer["connectionToken"].get<std::string>();
    EXPECT_NE(token, answer["connectionId"].get<std::string>());

    auto transport = std::make_shared<fake_transport>();
    // This refusal does not consume the token, because the correct user still attaches with it two
    // lines below.
    EXPECT_FALSE(hub.attach(token, "u2", "s", transport, now).has_value()) << "another user's token";
    EXPECT_FALSE(hub.attach("unknown", "u1", "s", transport, now).has_value());
    EXPECT_TRUE(hub.attach(token, "u1", "s", transport, now).has_value());
    EXPECT_FALSE(hub.attach(token, "u1", "s", transport, now).has_value()) << "second use";

    const auto late = nlohmann::json::parse(*hub.negotiate("u1", now))["connectionToken"].get<std::string>();
    // A token negotiated at now is already refused at exactly now plus the lifetime, so the
    // lifetime bound excludes its end point.
    EXPECT_FALSE(hub.attach(late, "u1", "s", transport, now + limits::negotiation_lifetime).has_value());
}

TEST_F(chat_hub_fixture, joined_members_get_group_events_and_typing_from_others)
{
    auto [c1, t1] = connect("u1");
    auto [c2, t2] = connect("u2");
    // The records of one invocation may arrive split across reads.
    const std::string join = R"({"type":1,"invocationId":"1","target":"JoinRoom","arguments":["r1"]})" + rs;
    // Splits the record 20 bytes in, before its separator. The hub must buffer the first part and
    // act only when the second part completes the record.
    hub.receive(c1, join.substr(0, 20));
    hub.receive(c1, join.substr(20));
    hub.receive(c2, join);
    // The completion is type 3 and echoes invocationId "1". t1 gets nothing further when c2 joins
    // the same room.
    EXPECT_EQ(t1->received.back(), (nlohmann::json{{"type", 3}, {"invocationId", "1"}}));

    // A group send reaches every connection that joined r1, including both users here.
    hub.send_to_group(group_kind::room, "r1", "ReceiveMessage", nlohmann::json::array({{{"id", "m1"}}}));
    EXPECT_EQ(t1->received.back()["target"], "ReceiveMessage");
    EXPECT_EQ(t2->received.back()["arguments"][0]["id"], "m1");

    const auto before = t1->received.size();
    // Typing is fanned out to the other members of r1 only, so the typist's received count stays
    // unchanged.
    hub.receive(c1, R"({"type":1,"target":"SendTyping","arguments":["r1"]})" + rs);
    EXPECT_EQ(t1->received.size(), before) << "the typist does not hear itself";
    EXPECT_EQ(t2->received.back()["target"], "UserTyping");
    EXPECT_EQ(t2->received.back()["arguments"][0]["firstName"], "Ada");
}

// Checks that u2 never joins k1, yet u1, who did join k1, hears UserOnline as soon as u2's
// handshake completes, and then hears UserOffline on detach.
TEST_F(chat_hub_fixture, presence_goes_to_people_sharing_a_community)
{
    auto [c1, t1] = connect("u1");
    hub.receive(c1, R"({"type":1,"invocationId":"1","target":"JoinCommunity","arguments":["k1"]})" + rs);
    auto [c2, t2] = connect("u2");
    EXPECT_EQ(t1->received.back(), (nlohmann::json{{"type", 1}, {"target", "UserOnline"}, {"arguments", {"u2"}}}));
    hub.detach(c2);
    EXPECT_EQ(t1->received.back()["target"], "UserOffline");
    // Only u1's connection remains after u2 detaches.
    EXPECT_EQ(hub.connection_count(), 1u);
}

TEST_F(chat_hub_fixture, protocol_violations_close_the_connection)
{
    // Each case shows one way a client breaks the protocol; every case must end with a closing
    // frame and no connection left.
    const struct {
        const char* name;
        std::string first, second;
    } cases[] = {
        {"wrong protocol", R"({"protocol":"messagepack","version":1})" + rs, ""},
        {"garbage after handshake", handshake, "nonsense" + rs},
        {"oversized unterminated text", handshake, std::string(limits::max_pending_inbound_bytes + 1, 'x')},
    };
    for (const auto& c : cases) {
        const auto token = nlohmann::json::parse(*hub.negotiate("u1", now))["connectionToken"].get<std::string>();
        auto transport = std::make_shared<fake_transport>();
        const auto id = *hub.attach(token, "u1", "s", transport, now);
        hub.receive(id, c.first);
        // An empty second record means the case breaks the protocol in the handshake alone.
        if (!c.second.empty()) hub.receive(id, c.second);
        EXPECT_TRUE(transport->closed_with.has_value()) << c.name;
        EXPECT_EQ(hub.connection_count(), 0u) << c.name;
    }
}

// Checks that a connection whose handshake is not complete is sent nothing, that a close carries a
// reason, and that close_all reaches every connection, including unfinished ones.
TEST_F(chat_hub_fixture, nothing_reaches_a_connection_before_its_handshake_and_closed_users_are_told_why)
{
    const auto token = nlohmann::json::parse(*hub.negotiate("u1", now))["connectionToken"].get<std::string>();
    auto early = std::make_shared<fake_transport>();
    hub.attach(token, "u1", "s", early, now);
    // early has attached but never sent the handshake, so this user-wide send must skip it.
    hub.send_to_user("u1", "DmNotification", nlohmann::json::array({"x"}));
    EXPECT_TRUE(early->received.empty());

    auto [c2, t2] = connect("u2");
    hub.close_user_connection(c2, "Token expired");
    ASSERT_TRUE(t2->closed_with.has_value());
    // The closing frame is type 7 and carries the reason text and allowReconnect true.
    EXPECT_EQ((*t2->closed_with)["type"], 7);
    EXPECT_EQ((*t2->closed_with)["error"], "Token expired");
    EXPECT_EQ((*t2->closed_with)["allowReconnect"], true);

    hub.close_all("Service is stopping");
    EXPECT_TRUE(early->closed_with.has_value());
    EXPECT_EQ(hub.connection_count(), 0u);
}

// Checks that the per-user bound counts pending negotiations and open connections together. Half
// the allowance is filled by open connections and the rest by unused negotiations.
TEST_F(chat_hub_fixture, a_user_holds_at_most_the_allowed_connections_negotiated_or_open)
{
    std::vector<std::string> open;
    std::vector<std::shared_ptr<fake_transport>> transports;
    while (open.size() < limits::max_connections_per_user / 2) {
        auto [id, transport] = connect("u1");
        open.push_back(id);
        transports.push_back(transport);
    }
    // held starts at the number already open, so the loop stops exactly at
    // limits::max_connections_per_user.
    for (auto held = open.size(); held < limits::max_connections_per_user; ++held) {
        ASSERT_TRUE(hub.negotiate("u1", now).has_value()) << held;
    }
    const auto refused = hub.negotiate("u1", now);
    ASSERT_FALSE(refused.has_value());
    EXPECT_NE(refused.error().find("Too many live connections"), std::string::npos) << refused.error();
    EXPECT_TRUE(hub.negotiate("u2", now).has_value()) << "the bound is per user";

    hub.detach(open.front());
    EXPECT_TRUE(hub.negotiate("u1", now).has_value()) << "a closed connection gives its place back";
    // Detaching freed one place, which the previous negotiate took, so the user is full again.
    EXPECT_FALSE(hub.negotiate("u1", now).has_value());
    // At now plus the lifetime every pending negotiation has expired, so the user has room again
    // even though no negotiation was used.
    EXPECT_TRUE(hub.negotiate("u1", now + limits::negotiation_lifetime).has_value())
        << "so do negotiations left unused until they expire";
}

// Checks that a refused send makes the hub drop that connection. Peers sharing its community then
// hear it go offline, and no later send is offered to it.
TEST_F(chat_hub_fixture, a_connection_whose_transport_gives_up_is_forgotten)
{
    auto [c1, t1] = connect("u1");
    auto [c2, t2] = connect("u2");
    for (const auto& connection : {c1, c2}) join_community_and_room(connection);
    // Allows exactly one more frame, so the first notification is accepted and the second one is
    // refused.
    t2->capacity = t2->received.size() + 1;
    const auto event = nlohmann::json::array({"x"});
    hub.send_to_user("u2", "DmNotification", event);
    EXPECT_TRUE(hub.is_online("u2")) << "within its capacity";

    hub.send_to_user("u2", "DmNotification", event);
    EXPECT_FALSE(hub.is_online("u2"));
    EXPECT_EQ(hub.connection_count(), 1u);
    // u1 shares community k1 with u2, so it is told u2 went offline.
    EXPECT_EQ(t1->received.back(), (nlohmann::json{{"type", 1}, {"target", "UserOffline"}, {"arguments", {"u2"}}}));
    const auto offered = t2->offered;
    hub.send_to_group(group_kind::room, "r1", "ReceiveMessage", event);
    hub.send_to_user("u2", "DmNotification", event);
    // Neither the room fan-out nor the user send reaches the transport again, so offered stays
    // where it was.
    EXPECT_EQ(t2->offered, offered) << "a forgotten connection is offered nothing more";
}

// Checks that close_ended_sessions compares only the named user's connections against the
// directory's ended sessions.
TEST_F(chat_hub_fixture, ended_sessions_close_their_own_connections_only)
{
    auto [ended, t_ended] = connect("u1", "s1");
    auto [kept, t_kept] = connect("u1", "s2");
    auto [other, t_other] = connect("u2", "s3");
    // s3 has ended too, but only the connections of the user named are looked at.
    directory.ended_sessions = {"s1", "s3"};

    hub.close_ended_sessions("u1");
    ASSERT_TRUE(t_ended->closed_with.has_value());
    EXPECT_EQ((*t_ended->closed_with)["error"], "Session ended");
    // A connection closed because its session ended is told not to reconnect.
    EXPECT_EQ((*t_ended->closed_with)["allowReconnect"], false) << "its tokens will not be honoured again";
    EXPECT_FALSE(t_kept->closed_with.has_value());
    EXPECT_FALSE(t_other->closed_with.has_value());
    // s2 and u2's s3 stay open.
    EXPECT_EQ(hub.connection_count(), 2u);
}

TEST_F(chat_hub_fixture, fan_out_skips_connections_that_lost_access_and_drops_them_from_the_group)
{
    // Each case removes grants from u2 after it has joined. still_hears_community records whether
    // the community grant survives.
    const struct {
        const char* name;
        std::set<std::pair<std::string, std::string>> lost;
        bool still_hears_community;
    } cases[] = {
        {"room became paid-only or inactive", {{"u2", "room:r1"}}, true},
        {"membership of the community ended", {{"u2", "room:r1"}, {"u2", "community:k1"}}, false},
    };
    const auto event = nlohmann::json::array({"x"});
    for (const auto& c : cases) {
        auto [c1, t1] = connect("u1");
        auto [c2, t2] = connect("u2");
        // Both users join k1 and r1 before access changes, so every denial happens at fan-out time
        // rather than at join.
        for (const auto& connection : {c1, c2}) join_community_and_room(connection);
        for (const auto& grant : c.lost) directory.grants.erase(grant);
        t1->received.clear();
        t2->received.clear();

        // u2 sends typing with an invocationId. Lacking room access, it gets an error completion,
        // and u1 is not told about it.
        hub.receive(c2, R"({"type":1,"invocationId":"t","target":"SendTyping","arguments":["r1"]})" + rs);
        hub.send_to_group(group_kind::room, "r1", "ReceiveMessage", event);
        hub.send_to_audience({"room:r1"}, {}, "ReactionUpdated", event);
        hub.send_to_group(group_kind::community, "k1", "UserOnline", event);
        // u1 receives the room message, the audience event and the community event, which is three
        // frames, and no typing notice.
        EXPECT_EQ(t1->received.size(), 3u) << c.name;
        ASSERT_FALSE(t2->received.empty()) << c.name;
        EXPECT_TRUE(t2->received[0].contains("error")) << c.name << ": typing where it may not read";
        // u2 receives its typing error, plus the community event only when it still holds k1.
        EXPECT_EQ(t2->received.size(), c.still_hears_community ? 2u : 1u) << c.name;

        // Dropped from the group, it needs a fresh join once access returns.
        directory.grants.insert(c.lost.begin(), c.lost.end());
        // The room grant is back, but u2 was removed from r1 when it was skipped, so it still
        // receives nothing from the room.
        hub.send_to_group(group_kind::room, "r1", "ReceiveMessage", event);
        EXPECT_EQ(t2->received.size(), c.still_hears_community ? 2u : 1u) << c.name;
        // Detach both so that the next case starts without their connections or group memberships.
        hub.detach(c1);
        hub.detach(c2);
    }
}

}  // namespace
}  // namespace cloverhub::hub
