/*
 * Unit tests of hub_dispatcher and group_registry, with no network. The fixture registers
 * connections c1 and c2 for users u1 and u2 and grants read access through a fake directory. Tests
 * then pass hand-built client messages to dispatch and inspect its reply and deliveries. They
 * cover which join methods succeed, how typing fans out to a joined room, how bad invocations are
 * refused, and how the registry tracks connections per user and per group.
 */
#include "hub/hub_dispatcher.hpp"

#include "fake_hub_directory.hpp"

#include <gtest/gtest.h>

namespace cloverhub::hub {
namespace {

// Builds an invocation with a single string argument. Passing std::nullopt as invocation_id makes
// a call that expects no reply, as the second SendTyping below does.
client_message invoke(std::string target, std::string id, std::optional<std::string> invocation_id = "1")
{
    client_message message;
    message.type = message_type::invocation;
    message.target = std::move(target);
    message.invocation_id = std::move(invocation_id);
    message.arguments = nlohmann::json::array({std::move(id)});
    return message;
}

struct hub_fixture : ::testing::Test {
    group_registry groups;
    fake_directory directory;
    hub_dispatcher dispatcher{groups, directory};

    void SetUp() override
    {
        groups.add_connection("c1", "u1");
        groups.add_connection("c2", "u2");
        // u1 may read r1, d1 and k1, and u2 only r1. No grant covers an inbox-admin or
        // inbox-thread group, so those joins should fail.
        directory.grants = {{"u1", "room:r1"}, {"u2", "room:r1"}, {"u1", "dm:d1"}, {"u1", "community:k1"}};
    }
};

TEST_F(hub_fixture, joins_only_groups_the_user_may_read)
{
    const struct {
        const char* target;
        const char* id;
        bool allowed;
        const char* group;
    } cases[] = {
        {"JoinRoom", "r1", true, "room:r1"},
        {"JoinRoom", "r2", false, "room:r2"},
        {"JoinDmConversation", "d1", true, "dm:d1"},
        {"JoinCommunity", "k1", true, "community:k1"},
        {"JoinInboxAdmin", "k1", false, "inbox-admin:k1"},
        {"JoinInboxThread", "t1", false, "inbox-thread:t1"},
    };
    for (const auto& c : cases) {
        const auto result = dispatcher.dispatch("c1", invoke(c.target, c.id));
        ASSERT_TRUE(result.reply.has_value());
        // Every join gets a reply, and success is judged by whether its text holds an "error" key.
        EXPECT_EQ(result.reply->find("\"error\"") == std::string::npos, c.allowed) << c.target << " " << c.id;
        EXPECT_EQ(groups.in_group("c1", c.group), c.allowed) << c.group;
    }
    dispatcher.dispatch("c1", invoke("LeaveRoom", "r1"));
    EXPECT_FALSE(groups.in_group("c1", "room:r1"));
}

TEST_F(hub_fixture, typing_reaches_the_other_members_of_a_joined_room_only)
{
    // A read grant alone is not enough: typing needs the room to have been joined on this
    // connection first.
    const auto refused = dispatcher.dispatch("c1", invoke("SendTyping", "r1"));
    EXPECT_TRUE(refused.deliveries.empty());
    EXPECT_NE(refused.reply->find("\"error\""), std::string::npos);

    dispatcher.dispatch("c1", invoke("JoinRoom", "r1"));
    const auto sent = dispatcher.dispatch("c1", invoke("SendTyping", "r1", std::nullopt));
    EXPECT_FALSE(sent.reply.has_value());
    ASSERT_EQ(sent.deliveries.size(), 1u);
    EXPECT_EQ(sent.deliveries[0].group, "room:r1");
    EXPECT_EQ(sent.deliveries[0].except_connection, "c1");
    // The frame ends with the record separator, so its last character is cut off before parsing.
    const auto frame = nlohmann::json::parse(sent.deliveries[0].frame.substr(0, sent.deliveries[0].frame.size() - 1));
    EXPECT_EQ(frame["target"], "UserTyping");
    EXPECT_EQ(frame["arguments"][0]["userId"], "u1");
    EXPECT_EQ(frame["arguments"][0]["firstName"], "Ada");
    EXPECT_EQ(frame["arguments"][0]["roomId"], "r1");
}

TEST_F(hub_fixture, refuses_unknown_methods_and_bad_arguments_with_an_error_completion)
{
    client_message two_args = invoke("JoinRoom", "r1");
    two_args.arguments.push_back("r2");
    client_message number = invoke("JoinRoom", "r1");
    number.arguments = nlohmann::json::array({5});
    // Every message here should be refused: an unknown method, an empty id, a 500-character id, a
    // second argument, and a non-string argument.
    for (const auto& message : {invoke("DropTables", "r1"), invoke("JoinRoom", ""),
                                invoke("JoinRoom", std::string(500, 'x')), two_args, number}) {
        const auto result = dispatcher.dispatch("c1", message);
        ASSERT_TRUE(result.reply.has_value()) << message.target;
        EXPECT_NE(result.reply->find("\"error\""), std::string::npos) << message.target;
        EXPECT_TRUE(result.deliveries.empty());
    }
    EXPECT_FALSE(groups.in_group("c1", "room:r1"));
}

TEST(group_registry, tracks_first_and_last_connections_and_cleans_groups)
{
    group_registry groups;
    EXPECT_TRUE(groups.add_connection("c1", "u1"));
    // add_connection reports true only for a user's first connection, and remove_connection
    // reports true only when it removes that user's last one.
    EXPECT_FALSE(groups.add_connection("c2", "u1"));
    groups.add_to_group("c1", "room:r1");
    groups.add_to_group("c2", "room:r1");
    // ghost was never added as a connection, so it is left out of the group's members.
    groups.add_to_group("ghost", "room:r1");
    EXPECT_EQ(groups.group_members("room:r1"), (std::vector<std::string>{"c1", "c2"}));
    EXPECT_FALSE(groups.remove_connection("c1"));
    EXPECT_EQ(groups.group_members("room:r1"), (std::vector<std::string>{"c2"}));
    EXPECT_TRUE(groups.remove_connection("c2"));
    EXPECT_TRUE(groups.group_members("room:r1").empty());
    EXPECT_TRUE(groups.user_connections("u1").empty());
    // Removing a connection that is already gone reports false, not a second last-removal.
    EXPECT_FALSE(groups.remove_connection("c2"));
}

}  // namespace
}  // namespace cloverhub::hub
