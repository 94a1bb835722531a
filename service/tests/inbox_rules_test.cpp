/*
 * Tests the community inbox: who may call the administrators' endpoints, who may join inbox hub
 * groups, how a broadcast is checked before anything is stored, and which hub events reach which
 * users. Each test starts from the hub_server community after the free member has written one
 * message to the administrators, so there is exactly one thread (id in thread_) and one unread
 * message. HTTP requests go through call(), while hub_test_client sessions invoke hub methods.
 * received_so_far collects the events pushed to a session up to the point of a later invocation.
 */
#include "hub_server_fixture.hpp"

#include <algorithm>

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;

// Short names for the HTTP verbs so the request tuples below stay on one line.
constexpr auto get = http::verb::get;
constexpr auto put = http::verb::put;
constexpr auto post = http::verb::post;

// The community of hub_server, where the free member has written to the administrators.
class inbox_rules : public hub_server {
protected:
    void SetUp() override
    {
        // The base setup runs first because the write below uses its community, users and tokens;
        // ASSERT_EQ aborts SetUp if the member's first message is refused.
        hub_server::SetUp();
        ASSERT_EQ(write_to_admins(member_, "hello admins").status, 200u);
        // With a single message written, the owner's inbox holds one thread, so entry 0 is the
        // member's thread.
        thread_ = call({get, inbox(), {}, owner_.token}).body["threads"][0]["id"];
    }

    // Builds inbox paths, e.g. inbox("/broadcast") gives
    // "/api/community/<community_>/inbox/broadcast"; an empty rest gives the listing itself.
    std::string inbox(const std::string& rest = "") const { return "/api/community/" + community_ + "/inbox" + rest; }

    api_reply write_to_admins(const user& member, const std::string& content)
    {
        // "/my-thread" addresses the caller's own thread, so the same path serves any member.
        return call({post, inbox("/my-thread/messages"), json{{"content", content}}, member.token});
    }

    api_reply broadcast(const json& body) { return call({post, inbox("/broadcast"), body, owner_.token}); }

    // Hub messages a client received before the completion of a harmless invocation.
    static std::vector<json> received_so_far(hub_test_client& client, const std::string& community)
    {
        // The session waits for JoinCommunity to complete, so events pushed before it have
        // arrived; only messages with a "target" are kept, which drops the completion reply and
        // leaves the pushed invocations.
        auto messages = client.until_completion(client.invoke("JoinCommunity", community));
        std::erase_if(messages, [](const json& message) { return !message.contains("target"); });
        return messages;
    }

    static std::size_t count(const std::vector<json>& messages, std::string_view target)
    {
        // count_if returns a signed difference, cast so callers can compare with unsigned literals
        // such as 0u.
        return static_cast<std::size_t>(
            std::ranges::count_if(messages, [&](const json& message) { return message["target"] == target; }));
    }

    // The unread count as the owner sees it; SetUp leaves it at 1.
    std::int64_t admin_unread() { return call({get, inbox("/unread-count"), {}, owner_.token}).body["unreadCount"]; }

    std::string thread_;
};

// Each administrator endpoint must return 403 to every non-administrator token and 401 without a
// token. Afterwards the thread and the unread count must be unchanged.
TEST_F(inbox_rules, every_administrator_endpoint_refuses_everyone_else)
{
    struct endpoint {
        http::verb method;
        std::string path;
    };
    const std::vector<endpoint> endpoints{
        {get, inbox()},
        {post, inbox("/broadcast")},
        {get, inbox("/unread-count")},
        {post, inbox("/thread-for-member/" + paid_.id)},
        {get, inbox("/" + thread_ + "/messages")},
        {post, inbox("/" + thread_ + "/messages")},
        {put, inbox("/" + thread_ + "/read")},
    };
    // One body carries both content and sendToAll so that a request wrongly let through on any
    // endpoint would have something to send; the checks after the loop catch that.
    const json body{{"content", "not mine to send"}, {"sendToAll", true}};
    for (const auto& e : endpoints) {
        for (const auto* who : {&member_, &paid_, &outsider_}) {
            EXPECT_EQ(call({e.method, e.path, body, who->token}).status, 403u) << e.path;
        }
        EXPECT_EQ(call({e.method, e.path, body}).status, 401u) << e.path;
    }
    // Still one message and one unread after every refused call, so none of them wrote or marked
    // anything read.
    EXPECT_EQ(call({get, inbox("/" + thread_ + "/messages"), {}, owner_.token}).body["messages"].size(), 1u)
        << "nothing was sent";
    EXPECT_EQ(admin_unread(), 1) << "nor read";
}

// Hub group joins: a member may join only their own thread, administrators may join any thread and
// the administrators' group. The test then shows that blocking the member ends all of this.
TEST_F(inbox_rules, a_thread_is_read_by_its_member_and_the_administrators_only)
{
    const auto member = hub_test_client::signed_in(port(), member_.token);
    const auto paid = hub_test_client::signed_in(port(), paid_.token);
    const auto owner = hub_test_client::signed_in(port(), owner_.token);
    struct join_case {
        const char* name;
        hub_test_client* client;
        const char* method;
        std::string id;
        bool allowed;
    };
    const std::vector<join_case> joins{
        {"member, own thread", member.get(), "JoinInboxThread", thread_, true},
        {"other member", paid.get(), "JoinInboxThread", thread_, false},
        {"administrator", owner.get(), "JoinInboxThread", thread_, true},
        {"member, administrators", member.get(), "JoinInboxAdmin", community_, false},
        {"administrator, administrators", owner.get(), "JoinInboxAdmin", community_, true},
    };
    // The last message of an invocation is its completion; carrying "error" means the join was
    // refused, and that must hold exactly for the disallowed cases.
    for (const auto& c : joins) {
        const auto answer = c.client->until_completion(c.client->invoke(c.method, c.id));
        ASSERT_FALSE(answer.empty()) << c.name;
        EXPECT_EQ(answer.back().contains("error"), !c.allowed) << c.name;
    }
    // paid_ has not written yet, so "/my-thread" gives null rather than falling back to someone
    // else's thread.
    EXPECT_TRUE(call({get, inbox("/my-thread"), {}, paid_.token}).body["thread"].is_null()) << "only one's own";

    // A member blocked from the community no longer reads the thread, and is not written to.
    const auto members = call({get, "/api/community/" + community_ + "/members?search=milo", {}, owner_.token});
    // The block endpoint takes the membership id from the member list, not the user id.
    const std::string membership = members.body["members"][0]["id"];
    ASSERT_EQ(
        call({post, "/api/community/" + community_ + "/members/" + membership + "/block", json::object(), owner_.token})
            .status,
        200u);
    // After the block, the member can neither join the thread nor read it, and the owner's reply
    // gets 409 with the message below.
    EXPECT_TRUE(member->until_completion(member->invoke("JoinInboxThread", thread_)).back().contains("error"));
    EXPECT_EQ(call({get, inbox("/my-thread/messages"), {}, member_.token}).status, 403u);
    const auto reply =
        call({post, inbox("/" + thread_ + "/messages"), json{{"content", "still there?"}}, owner_.token});
    EXPECT_EQ(reply.status, 409u);
    EXPECT_EQ(reply.body["message"], "This person is no longer a member of the community.");
    // No InboxMessageReceived reached the blocked member, so the refused reply pushed nothing.
    EXPECT_EQ(count(received_so_far(*member, community_), "InboxMessageReceived"), 0u);
}

// Each invalid broadcast body gets 400 with its own message, and none of them opens a thread, adds
// a message or creates a notification. A valid broadcast that names a member twice is delivered
// once.
TEST_F(inbox_rules, a_broadcast_names_somebody_before_anything_is_stored)
{
    struct refusal {
        const char* name;
        json body;
        std::string message;
    };
    // A missing memberIds list fails like an empty one, and listing an administrator counts as
    // naming a non-member.
    const std::vector<refusal> refusals{
        {"nobody chosen", json{{"content", "hi"}, {"sendToAll", false}, {"memberIds", json::array()}},
         "Choose at least one member to send to."},
        {"no list", json{{"content", "hi"}}, "Choose at least one member to send to."},
        {"an outsider", json{{"content", "hi"}, {"memberIds", {outsider_.id}}},
         "The field 'memberIds' names someone who is not a member."},
        {"an administrator", json{{"content", "hi"}, {"memberIds", {member_.id, owner_.id}}},
         "The field 'memberIds' names someone who is not a member."},
        {"not a list", json{{"content", "hi"}, {"memberIds", member_.id}},
         "The field 'memberIds' must be a list of at most 1000 user ids."},
    };
    for (const auto& r : refusals) {
        const auto refused = broadcast(r.body);
        EXPECT_EQ(refused.status, 400u) << r.name;
        EXPECT_EQ(refused.body["message"], r.message) << r.name;
    }

    // A community of administrators alone has nobody to broadcast to.
    const auto quiet = call(
        {post, "/api/community",
         json{{"name", "Quiet Corner"}, {"description", std::string(120, 'q')}, {"category", "Tech"}}, owner_.token});
    // Path of the new community's inbox; the owner who creates it has no members there yet.
    const std::string quiet_inbox = "/api/community/" + quiet.body["community"]["id"].get<std::string>() + "/inbox";
    const auto nobody =
        call({post, quiet_inbox + "/broadcast", json{{"content", "anyone?"}, {"sendToAll", true}}, owner_.token});
    EXPECT_EQ(nobody.status, 400u);
    EXPECT_EQ(nobody.body["message"], "This community has no members to send to.");
    EXPECT_TRUE(call({get, quiet_inbox, {}, owner_.token}).body["threads"].empty());

    // After all the refusals the original thread is still the only one, still holds one message,
    // and the member has no notifications.
    const auto threads = call({get, inbox(), {}, owner_.token}).body;
    EXPECT_EQ(threads["totalCount"], 1) << "no thread was opened";
    EXPECT_EQ(call({get, inbox("/" + thread_ + "/messages"), {}, owner_.token}).body["messages"].size(), 1u);
    EXPECT_TRUE(call({get, "/api/notifications", {}, member_.token}).body["notifications"].empty());

    // A member named twice gets the broadcast once, and it leaves the administrators' unread
    // mark of the member's own message alone.
    const auto sent = broadcast(json{{"content", "once"}, {"memberIds", {member_.id, member_.id}}});
    ASSERT_EQ(sent.status, 200u) << sent.body.dump();
    EXPECT_EQ(sent.body["sentCount"], 1);
    EXPECT_EQ(call({get, inbox("/my-thread/messages"), {}, member_.token}).body["messages"].size(), 2u);
    EXPECT_EQ(admin_unread(), 1);
}

// Broadcast hub events go only to the member who was chosen, with one event even though that
// member is reached in more than one way. The administrators get a single unread-count update, not
// the broadcast itself.
TEST_F(inbox_rules, broadcast_events_reach_the_chosen_members_and_the_administrators_only)
{
    // paid_ writes first so that it has its own thread to join; that also raises the
    // administrators' unread count to 2.
    ASSERT_EQ(write_to_admins(paid_, "me too").status, 200u);
    const std::string paid_thread = call({get, inbox("/my-thread"), {}, paid_.token}).body["thread"]["id"];
    const auto member = hub_test_client::signed_in(port(), member_.token);
    const auto paid = hub_test_client::signed_in(port(), paid_.token);
    const auto owner = hub_test_client::signed_in(port(), owner_.token);
    ASSERT_FALSE(member->until_completion(member->invoke("JoinInboxThread", thread_)).back().contains("error"));
    ASSERT_FALSE(paid->until_completion(paid->invoke("JoinInboxThread", paid_thread)).back().contains("error"));
    ASSERT_FALSE(owner->until_completion(owner->invoke("JoinInboxAdmin", community_)).back().contains("error"));

    ASSERT_EQ(broadcast(json{{"content", "just for Milo"}, {"memberIds", {member_.id}}}).status, 200u);

    const auto chosen = received_so_far(*member, community_);
    // The member's session is in the member's thread group and is also reached as a user, yet gets
    // the event once.
    ASSERT_EQ(count(chosen, "InboxBroadcastReceived"), 1u) << "once, though reached as a user and in the thread";
    // The projection compares each message's target; dereferencing is sound because the ASSERT
    // above found exactly one.
    const auto broadcast_event = *std::ranges::find(chosen, json("InboxBroadcastReceived"),
                                                    [](const json& message) { return message["target"]; });
    EXPECT_EQ(broadcast_event["arguments"][0]["content"], "just for Milo");
    // Room ids follow "inbox_<community>_<user>".
    EXPECT_EQ(broadcast_event["arguments"][0]["chatRoomId"], "inbox_" + community_ + "_" + member_.id);
    EXPECT_EQ(count(chosen, "InboxMemberUnreadChanged"), 1u);

    // paid_ was not named, so its session sees neither the broadcast nor an unread change.
    const auto other = received_so_far(*paid, community_);
    EXPECT_EQ(count(other, "InboxBroadcastReceived") + count(other, "InboxMemberUnreadChanged"), 0u)
        << json(other).dump();

    const auto administrators = received_so_far(*owner, community_);
    EXPECT_EQ(count(administrators, "InboxBroadcastReceived"), 0u) << "one event per member would flood them";
    ASSERT_EQ(count(administrators, "InboxAdminUnreadChanged"), 1u) << json(administrators).dump();
    const auto unread = *std::ranges::find(administrators, json("InboxAdminUnreadChanged"),
                                           [](const json& message) { return message["target"]; });
    // Arguments are the community id and the count; 2 matches the two unanswered member messages,
    // which the broadcast left unread.
    EXPECT_EQ(unread["arguments"], json::array({community_, 2}));
}

}  // namespace
}  // namespace cloverhub::testing
