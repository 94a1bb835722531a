/*
 * Tests direct messaging on the hub_server fixture. A conversation's HTTP endpoints and hub
 * methods must reach only its two participants. A block in either direction must refuse every
 * write with 403. Starting a conversation needs a paid role and a real, different user. SetUp has
 * the paid member open a conversation with the owner and gives it one message from each, and the
 * tests reuse those ids.
 */
#include "hub_server_fixture.hpp"

#include <algorithm>

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;

constexpr auto get = http::verb::get;
constexpr auto put = http::verb::put;
constexpr auto post = http::verb::post;
constexpr auto del = http::verb::delete_;

// A conversation between the paid member and the owner, with one message from each, on the
// community of hub_server; the free member takes part in no conversation.
class dm_rules : public hub_server {
protected:
    void SetUp() override
    {
        hub_server::SetUp();
        // It is the paid member who opens the conversation, since a caller without a paid role is
        // refused (see the last test).
        const auto started = call({post, "/api/dm/conversations", json{{"targetUserId", owner_.id}}, paid_.token});
        ASSERT_EQ(started.status, 200u) << started.body.dump();
        conversation_ = started.body["conversation"]["id"];
        paid_message_ = send(paid_, "from Pia").body["data"]["id"];
        owner_message_ = send(owner_, "from Olive").body["data"]["id"];
    }

    // With the default empty rest this is the path of the conversation itself.
    std::string path(const std::string& rest = "") const { return "/api/dm/conversations/" + conversation_ + rest; }

    api_reply send(const user& from, const std::string& content)
    {
        return call({post, path("/messages"), json{{"content", content}}, from.token});
    }

    std::vector<std::string> contents(const user& reader)
    {
        const auto history = call({get, path("/messages"), {}, reader.token});
        std::vector<std::string> found;
        for (const auto& message : history.body["messages"]) {
            found.push_back(message["content"]);
        }
        return found;
    }

    bool blocked_in_list(const user& viewer)
    {
        const auto listed = call({get, "/api/dm/conversations", {}, viewer.token});
        // Only the first conversation is read. In this fixture each participant has exactly one.
        return listed.body["conversations"][0]["isBlocked"];
    }

    std::string conversation_, paid_message_, owner_message_;
};

TEST_F(dm_rules, only_the_two_participants_reach_a_conversation)
{
    struct endpoint {
        http::verb method;
        std::string rest;
    };
    const std::vector<endpoint> endpoints{
        {get, "/messages"},
        {post, "/messages"},
        {put, "/messages/" + paid_message_},
        {del, "/messages/" + paid_message_},
        {post, "/messages/" + paid_message_ + "/reactions"},
        {post, "/read"},
        {post, "/messages/upload-image"},
        {post, "/messages/upload-file"},
        {post, "/messages/upload-video"},
    };
    const json body{{"content", "let me in"}, {"emoji", "👍"}};
    for (const auto& e : endpoints) {
        // The free member and the outsider both get 404 from every endpoint, uploads included,
        // with the same body each time.
        EXPECT_EQ(call({e.method, path(e.rest), body, member_.token}).status, 404u) << e.rest;
        EXPECT_EQ(call({e.method, path(e.rest), body, outsider_.token}).status, 404u) << e.rest;
    }
    // Both seeded messages remain, in the order they were sent, so none of the refused calls
    // changed anything.
    EXPECT_EQ(contents(owner_), (std::vector<std::string>{"from Pia", "from Olive"})) << "nothing changed";

    // On the hub an outsider can neither listen in nor pretend to type.
    const auto stranger = hub_test_client::signed_in(port(), member_.token);
    // Each invocation is run to completion, and its last frame must carry an error.
    for (const auto* method : {"JoinDmConversation", "SendDmTyping"}) {
        const auto answer = stranger->until_completion(stranger->invoke(method, conversation_));
        ASSERT_FALSE(answer.empty());
        EXPECT_TRUE(answer.back().contains("error")) << method;
    }
    const auto owner = hub_test_client::signed_in(port(), owner_.token);
    const auto paid = hub_test_client::signed_in(port(), paid_.token);
    // Both participants may join the conversation's hub group without an error.
    for (auto* client : {owner.get(), paid.get()}) {
        const auto joined = client->until_completion(client->invoke("JoinDmConversation", conversation_));
        EXPECT_FALSE(joined.back().contains("error"));
    }
    EXPECT_FALSE(paid->until_completion(paid->invoke("SendDmTyping", conversation_)).back().contains("error"));
    // The frames gathered up to JoinCommunity's completion must include a UserTyping push for this
    // conversation, caused by the paid member's typing call.
    const auto typing = owner->until_completion(owner->invoke("JoinCommunity", community_));
    EXPECT_TRUE(std::ranges::any_of(typing, [&](const json& message) {
        return message.value("target", "") == "UserTyping" &&
               message["arguments"][0]["conversationId"] == conversation_;
    })) << json(typing).dump();
    // A message sent while the stranger is connected must not reach them. No frame they gather may
    // carry a target, meaning no push.
    send(paid_, "live");
    const auto unseen = stranger->until_completion(stranger->invoke("JoinCommunity", community_));
    EXPECT_FALSE(std::ranges::any_of(unseen, [](const json& message) { return message.contains("target"); }))
        << json(unseen).dump();
}

TEST_F(dm_rules, a_block_stops_writing_both_ways_in_either_direction)
{
    struct block_case {
        const char* name;
        const user* blocker;
        const user* blocked;
    };
    // Both directions run in one loop. Each case removes its block at the end, so the next case
    // starts unblocked.
    for (const auto& c : {block_case{"owner blocks", &owner_, &paid_}, block_case{"paid blocks", &paid_, &owner_}}) {
        ASSERT_EQ(call({post, "/api/blocks/" + c.blocked->id, json::object(), c.blocker->token}).status, 200u);
        EXPECT_TRUE(blocked_in_list(*c.blocker)) << c.name;
        // isBlocked reflects only blocks the viewer made, so the blocked side sees false.
        EXPECT_FALSE(blocked_in_list(*c.blocked)) << c.name << ": the list shows the viewer's own blocks";

        for (const auto* writer : {c.blocker, c.blocked}) {
            // Each writer edits its own message, so the refusal comes from the block and not from
            // ownership. Both writers react to the owner's message.
            const auto& own = writer == &paid_ ? paid_message_ : owner_message_;
            const std::vector<std::pair<http::verb, std::string>> writes{
                {post, "/messages"},
                {put, "/messages/" + own},
                {post, "/messages/" + owner_message_ + "/reactions"},
                {post, "/messages/upload-video"},
            };
            for (const auto& [method, rest] : writes) {
                const auto refused =
                    call({method, path(rest), json{{"content", "edited"}, {"emoji", "👍"}}, writer->token});
                EXPECT_EQ(refused.status, 403u) << c.name << " " << rest;
                EXPECT_EQ(refused.body["message"], "You cannot send messages to this user.") << c.name << " " << rest;
            }
        }
        EXPECT_EQ(contents(owner_), (std::vector<std::string>{"from Pia", "from Olive"})) << c.name;
        // The refused reactions left the owner's message with no reactions.
        EXPECT_TRUE(call({get, path("/messages"), {}, owner_.token}).body["messages"][1]["reactions"].empty());
        EXPECT_EQ(call({post, "/api/dm/conversations", json{{"targetUserId", c.blocker->id}}, c.blocked->token}).status,
                  403u)
            << c.name << ": the blocked user cannot start one either";
        ASSERT_EQ(call({del, "/api/blocks/" + c.blocked->id, {}, c.blocker->token}).status, 200u);
    }
    // After both blocks are lifted, sending works again.
    EXPECT_EQ(send(owner_, "friends again").status, 200u);
}

TEST_F(dm_rules, starting_a_conversation_needs_a_paid_role_and_another_real_user)
{
    struct start_case {
        const char* name;
        const user* caller;
        std::string target;
        unsigned status;
        std::string message;
    };
    // A caller without a paid role gets 403. Targeting oneself gets 400. A well-formed id that
    // matches no user gets 404.
    const std::vector<start_case> cases{
        {"no paid role", &member_, owner_.id, 403u,
         "Direct messaging is available to members with an active membership."},
        {"oneself", &paid_, paid_.id, 400u, "You cannot start a conversation with yourself."},
        {"nobody", &paid_, "00000000-0000-4000-8000-000000000000", 404u, "User not found."},
    };
    for (const auto& c : cases) {
        const auto refused = call({post, "/api/dm/conversations", json{{"targetUserId", c.target}}, c.caller->token});
        EXPECT_EQ(refused.status, c.status) << c.name;
        EXPECT_EQ(refused.body["message"], c.message) << c.name;
    }
    // The refused start left the free member with no conversations.
    EXPECT_TRUE(call({get, "/api/dm/conversations", {}, member_.token}).body["conversations"].empty());

    // A paid role in any community entitles, toward anyone, also outside that community.
    const auto started = call({post, "/api/dm/conversations", json{{"targetUserId", outsider_.id}}, paid_.token});
    ASSERT_EQ(started.status, 200u) << started.body.dump();
    EXPECT_EQ(started.body["conversation"]["otherUser"]["userId"], outsider_.id);
}

}  // namespace
}  // namespace cloverhub::testing
