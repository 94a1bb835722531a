/*
 * End-to-end tests of direct messages, blocking, the member-to-administrator inbox, follows,
 * reports and email preferences, driven through HTTP calls on the shared community fixture. Each
 * call carries a user's token. events_ records real-time messages with their audience group and
 * arguments, so the tests check who would be told as well as what the API answers.
 * hub::store_directory is queried directly to confirm who may join a conversation's or thread's
 * group.
 */
#include "community_fixture.hpp"
#include "hub/store_directory.hpp"

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;

constexpr auto get = http::verb::get;
constexpr auto put = http::verb::put;
constexpr auto post = http::verb::post;
constexpr auto del = http::verb::delete_;

// The shared community, with direct-message and inbox paths.
class messaging_api : public community_server {
protected:
    messaging_api() : community_server("Talkers", "stranger@example.com", "Sid") {}

    // Posts targetUserId with the sender's token and checks the status. It returns the reply's
    // conversation object, or an empty json value when the reply has none, as on a refusal.
    json start_conversation(const user& from, const user& to, unsigned expected = 200)
    {
        const auto reply = call({post, "/api/dm/conversations", json{{"targetUserId", to.id}}, from.token});
        EXPECT_EQ(reply.status, expected) << reply.body.dump();
        return reply.body.value("conversation", json{});
    }

    // rest is appended as given, so it may be a sub-path or a query string such as ?page=1.
    std::string inbox(const std::string& rest = "") const { return "/api/community/" + community_ + "/inbox" + rest; }
};

TEST_F(messaging_api, direct_messages_reach_both_participants_and_nobody_else)
{
    start_conversation(member_, owner_, 403);  // only paid roles start conversations
    const auto conversation = start_conversation(paid_, owner_);
    EXPECT_EQ(conversation["otherUser"]["userId"], owner_.id);
    // Starting again with the same pair returns the existing conversation with the same id.
    EXPECT_EQ(start_conversation(paid_, owner_)["id"], conversation["id"]) << "one conversation per pair";
    const std::string id = conversation["id"];
    const auto path = "/api/dm/conversations/" + id + "/messages";

    const auto sent = call({post, path, json{{"content", "hi Olive"}}, paid_.token});
    ASSERT_EQ(sent.status, 200u) << sent.body.dump();
    EXPECT_EQ(sent.body["data"]["communityId"], "dm");
    // Direct messages use the fixed community id dm, and the conversation's conversationId serves
    // as the room.
    EXPECT_EQ(sent.body["data"]["chatRoomId"], conversation["conversationId"]);
    std::vector<std::string> audiences;
    for (const auto& event : events_->named("ReceiveMessage")) audiences.push_back(event.audience);
    // Each message goes to the conversation's group and to both participants' user groups. The
    // expected order puts the smaller user id first, whichever participant sent it.
    EXPECT_EQ(audiences, (std::vector<std::string>{"dm:" + id, "user:" + std::min(owner_.id, paid_.id),
                                                   "user:" + std::max(owner_.id, paid_.id)}));

    const auto listed = call({get, "/api/dm/conversations", {}, owner_.token}).body["conversations"];
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["hasUnread"], true);
    EXPECT_EQ(listed[0]["lastMessageSnippet"], "hi Olive");
    // Reading the conversation clears the owner's unread flag.
    ASSERT_EQ(call({post, "/api/dm/conversations/" + id + "/read", json::object(), owner_.token}).status, 200u);
    EXPECT_EQ(call({get, "/api/dm/conversations", {}, owner_.token}).body["conversations"][0]["hasUnread"], false);
    // The owner's first notification points at this conversation.
    const auto notice = call({get, "/api/notifications", {}, owner_.token}).body["notifications"][0];
    EXPECT_EQ(notice["type"], "dm");
    EXPECT_EQ(notice["roomId"], id);

    // Outsiders can neither read nor write, nor join the hub group.
    EXPECT_EQ(call({get, path, {}, member_.token}).status, 404u);
    EXPECT_EQ(call({post, path, json{{"content", "let me in"}}, member_.token}).status, 404u);
    hub::store_directory directory{*context_};
    // The directory decides hub group joins directly, so this checks the real-time side apart from
    // HTTP.
    EXPECT_TRUE(directory.may_join(owner_.id, hub::group_kind::dm_conversation, id));
    EXPECT_FALSE(directory.may_join(member_.id, hub::group_kind::dm_conversation, id));

    // Deleted direct messages stay in the history as markers.
    const auto message_path = path + "/" + sent.body["data"]["id"].get<std::string>();
    // Only the sender may delete a message; the other participant gets 403.
    EXPECT_EQ(call({del, message_path, {}, owner_.token}).status, 403u);
    ASSERT_EQ(call({del, message_path, {}, paid_.token}).status, 200u);
    const auto history = call({get, path, {}, owner_.token}).body["messages"];
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0]["isDeleted"], true);
}

TEST_F(messaging_api, a_blocked_user_cannot_write_and_nothing_is_stored)
{
    const std::string id = start_conversation(paid_, owner_)["id"];
    const auto path = "/api/dm/conversations/" + id + "/messages";
    ASSERT_EQ(call({post, "/api/blocks/" + paid_.id, json::object(), owner_.token}).status, 200u);
    // Seen from paid_'s side, paid_ has blocked nobody but is blocked by the owner.
    const auto status = call({get, "/api/blocks/" + owner_.id + "/status", {}, paid_.token}).body;
    EXPECT_EQ(status["isBlocked"], false);
    EXPECT_EQ(status["isBlockedBy"], true);
    EXPECT_EQ(call({get, "/api/blocks", {}, owner_.token}).body["users"][0]["userId"], paid_.id);
    EXPECT_EQ(call({get, "/api/dm/conversations", {}, owner_.token}).body["conversations"][0]["isBlocked"], true);

    const auto refused = call({post, path, json{{"content", "please"}}, paid_.token});
    EXPECT_EQ(refused.status, 403u);
    EXPECT_EQ(refused.body["message"], "You cannot send messages to this user.");
    EXPECT_EQ(call({post, path, json{{"content", "nor me"}}, owner_.token}).status, 403u) << "blocking works both ways";
    EXPECT_TRUE(call({get, path, {}, owner_.token}).body["messages"].empty());
    // A refused message is neither stored nor announced.
    EXPECT_TRUE(events_->named("ReceiveMessage").empty());

    ASSERT_EQ(call({del, "/api/blocks/" + paid_.id, {}, owner_.token}).status, 200u);
    // Removing the block lets paid_ write again.
    EXPECT_EQ(call({post, path, json{{"content", "thanks"}}, paid_.token}).status, 200u);
}

TEST_F(messaging_api, a_member_thread_and_the_administrators_answer_each_other)
{
    EXPECT_TRUE(call({get, inbox("/my-thread"), {}, member_.token}).body["thread"].is_null());
    const auto sent = call({post, inbox("/my-thread/messages"), json{{"content", "  help please "}}, member_.token});
    ASSERT_EQ(sent.status, 200u) << sent.body.dump();
    // Surrounding spaces are trimmed from the content.
    EXPECT_EQ(sent.body["data"]["content"], "help please");
    EXPECT_EQ(sent.body["data"]["chatRoomId"], "inbox_" + community_ + "_" + member_.id);
    const auto admin_counts = events_->named("InboxAdminUnreadChanged");
    ASSERT_EQ(admin_counts.size(), 1u);
    EXPECT_EQ(admin_counts[0].audience, "inbox-admin:" + community_);
    // Administrators receive the community id and the new unread count, which is 1 here.
    EXPECT_EQ(admin_counts[0].arguments, json::array({community_, 1}));

    EXPECT_EQ(call({get, inbox(), {}, member_.token}).status, 403u) << "members do not see the thread list";
    const auto threads = call({get, inbox("?page=1&pageSize=100"), {}, owner_.token}).body;
    ASSERT_EQ(threads["threads"].size(), 1u);
    EXPECT_EQ(threads["unreadCount"], 1);
    const std::string thread = threads["threads"][0]["id"];

    hub::store_directory directory{*context_};
    // The thread's member and the owner may join its group; another member may not.
    EXPECT_TRUE(directory.may_join(member_.id, hub::group_kind::inbox_thread, thread));
    EXPECT_TRUE(directory.may_join(owner_.id, hub::group_kind::inbox_thread, thread));
    EXPECT_FALSE(directory.may_join(paid_.id, hub::group_kind::inbox_thread, thread));

    const auto reply = call({post, inbox("/" + thread + "/messages"), json{{"content", "on it"}}, owner_.token});
    ASSERT_EQ(reply.status, 200u);
    EXPECT_EQ(reply.body["data"]["author"]["role"], 3);
    const auto member_signal = events_->named("InboxMemberUnreadChanged");
    ASSERT_EQ(member_signal.size(), 1u);
    EXPECT_EQ(member_signal[0].audience, "user:" + member_.id);
    // The member is told which thread in which community has a new answer.
    EXPECT_EQ(member_signal[0].arguments, json::array({community_, thread}));
    // The two messages are the member's question and the owner's answer.
    EXPECT_EQ(call({get, inbox("/my-thread/messages"), {}, member_.token}).body["messages"].size(), 2u);
    EXPECT_EQ(call({get, inbox("/unread-count"), {}, owner_.token}).body["unreadCount"], 0);

    // sendToAll with an empty memberIds list reaches member_ and paid_, which gives sentCount 2.
    // The owner and the outsider are not among them.
    const auto broadcast =
        call({post, inbox("/broadcast"),
              json{{"content", "Meetup on Friday"}, {"sendToAll", true}, {"memberIds", json::array()}}, owner_.token});
    ASSERT_EQ(broadcast.status, 200u);
    EXPECT_EQ(broadcast.body["sentCount"], 2);
    std::vector<std::string> reached;
    for (const auto& event : events_->named("InboxBroadcastReceived")) {
        // Only user groups are counted; substr(5) strips the five characters of user:.
        if (event.audience.starts_with("user:")) reached.push_back(event.audience.substr(5));
    }
    std::ranges::sort(reached);
    auto expected = std::vector<std::string>{member_.id, paid_.id};
    std::ranges::sort(expected);
    EXPECT_EQ(reached, expected) << "every member below administrator, once each";
    // Naming someone outside the community in memberIds makes the broadcast fail with 400.
    EXPECT_EQ(call({post, inbox("/broadcast"),
                    json{{"content", "x"}, {"sendToAll", false}, {"memberIds", {outsider_.id}}}, owner_.token})
                  .status,
              400u);
}

TEST_F(messaging_api, public_profiles_follows_and_reports)
{
    EXPECT_EQ(call({get, "/api/public/profiles/by-id/" + owner_.id}).body["profile"]["followerCount"], 0);
    ASSERT_EQ(call({post, "/api/follows/" + owner_.id, json::object(), member_.token}).status, 200u);
    // After member_ follows the owner, the owner's profile shows the follow from the caller's side
    // and one follower.
    const auto profile = call({get, "/api/public/profiles/by-id/" + owner_.id, {}, member_.token}).body["profile"];
    EXPECT_EQ(profile["isFollowing"], true);
    EXPECT_EQ(profile["followerCount"], 1);
    EXPECT_FALSE(profile.contains("email")) << "a public profile never shows the address";
    // member_ may not follow itself.
    EXPECT_EQ(call({post, "/api/follows/" + member_.id, json::object(), member_.token}).status, 400u);
    ASSERT_EQ(call({del, "/api/follows/" + owner_.id, {}, member_.token}).status, 200u);
    EXPECT_EQ(call({get, "/api/follows/" + owner_.id + "/status", {}, member_.token}).body["isFollowing"], false);
    EXPECT_EQ(call({get, "/api/public/profiles/nobody-here"}).status, 404u);

    EXPECT_EQ(call({post, "/api/reports", json{{"contentType", "user"}, {"contentId", owner_.id}, {"reason", "spam"}},
                    member_.token})
                  .status,
              200u);
    // An unknown content type is refused with 400.
    EXPECT_EQ(call({post, "/api/reports", json{{"contentType", "planet"}, {"contentId", owner_.id}, {"reason", "spam"}},
                    member_.token})
                  .status,
              400u);

    const auto preferences = "/api/community/" + community_ + "/email-preferences";
    // Post emails are on for the member until the member turns them off.
    EXPECT_EQ(call({get, preferences, {}, member_.token}).body["postEmailsEnabled"], true);
    ASSERT_EQ(call({put, preferences, json{{"postEmailsEnabled", false}, {"eventEmailsEnabled", true}}, member_.token})
                  .status,
              200u);
    EXPECT_EQ(call({get, preferences, {}, member_.token}).body["postEmailsEnabled"], false);
    // Someone outside the community may not read its preferences.
    EXPECT_EQ(call({get, preferences, {}, outsider_.token}).status, 403u);
}

}  // namespace
}  // namespace cloverhub::testing
