/*
 * Exercises the community chat API over HTTP: room administration and sidebars, sending, paging,
 * editing and reacting to messages, mentions with the notification list, and input and upload
 * validation. The chat_api fixture builds on community_server and creates three rooms before each
 * test. Requests are then sent as the owner, a free member, a paid member or an outsider. Besides
 * HTTP replies, tests inspect the realtime pushes recorded by events_, database rows, the hub's
 * store_directory join rules and files in the uploads directory.
 */
#include "community_fixture.hpp"
#include "hub/store_directory.hpp"
#include "upload_form.hpp"

#include <filesystem>

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;

constexpr auto get = http::verb::get;
constexpr auto put = http::verb::put;
constexpr auto post = http::verb::post;
constexpr auto del = http::verb::delete_;

// The shared community with three rooms in it: #general, the admin-only #announcements and
// #premium for one paid plan.
class chat_api : public community_server {
protected:
    // The arguments go to community_server; the access cases below expect outsider_ to be refused
    // in this community.
    chat_api() : community_server("Chatters", "outsider@example.com", "Otto") {}

    // Runs after the base SetUp so the community and its users exist. Rooms are created through
    // the API as the owner, so every test starts with exactly these three.
    void SetUp() override
    {
        community_server::SetUp();
        general_ = create_room(json{{"name", "general"}});
        announcements_ = create_room(json{{"name", "announcements"}, {"isAdminOnly", true}});
        // A paid room has to name plans; with plan-gold the access tests expect paid_ to get in
        // and member_ to be locked out.
        premium_ = create_room(json{{"name", "premium"}, {"isFree", false}, {"planIds", {"plan-gold"}}});
    }

    std::string rooms_path() const { return "/api/community/" + community_ + "/chatrooms"; }
    std::string messages_path(const std::string& room) const { return rooms_path() + "/" + room + "/messages"; }

    // Creates the room, then finds its id by listing rooms and matching on the name, so with
    // duplicate names the first listed match wins. If no room matches, it returns an empty string,
    // and the paths built from it fail later requests.
    std::string create_room(json body)
    {
        // isActive defaults to true unless the caller sets it.
        body["isActive"] = body.value("isActive", true);
        const auto created = call({post, rooms_path(), body, owner_.token});
        EXPECT_EQ(created.status, 200u) << created.body.dump();
        const auto listed = call({get, rooms_path(), {}, owner_.token});
        EXPECT_EQ(listed.status, 200u) << listed.body.dump();
        for (const auto& room : listed.body["rooms"]) {
            if (room["name"] == body["name"]) return room["id"];
        }
        return {};
    }

    api_reply send(const user& who, const std::string& room, json body)
    {
        return call({post, messages_path(room), body, who.token});
    }

    // query is appended verbatim, so a non-empty one must begin with '?'.
    json history(const user& who, const std::string& room, const std::string& query = "")
    {
        return call({get, messages_path(room) + query, {}, who.token}).body;
    }

    std::string general_, announcements_, premium_;
};

TEST_F(chat_api, administrators_arrange_rooms_and_members_see_their_sidebar)
{
    // Only administrators change rooms, and the form's rules are enforced.
    EXPECT_EQ(call({post, rooms_path(), json{{"name", "mine"}}, member_.token}).status, 403u);
    // A name of only spaces is refused as missing, so names are trimmed before the required check.
    const auto unnamed = call({post, rooms_path(), json{{"name", "  "}}, owner_.token});
    EXPECT_EQ(unnamed.status, 400u);
    EXPECT_EQ(unnamed.body["message"], "Name is required");
    // A paid room with no planIds is refused.
    EXPECT_EQ(call({post, rooms_path(), json{{"name", "paid"}, {"isFree", false}}, owner_.token}).status, 400u);

    ASSERT_EQ(call({post, rooms_path() + "/groups", json{{"name", "Projects"}}, owner_.token}).status, 200u);
    // The new group is the community's first, so groups[0] of the room list is it.
    const std::string group = call({get, rooms_path(), {}, owner_.token}).body["groups"][0]["id"];
    // Items without groupId end up ungrouped, and sort orders count within each list. premium 0
    // and general 1 order the ungrouped rooms, while announcements moves into the group at
    // position 0; the reply carries the new layout.
    const auto reordered = call({put, rooms_path() + "/reorder",
                                 json{{"items",
                                       {{{"id", premium_}, {"sortOrder", 0}},
                                        {{"id", general_}, {"sortOrder", 1}},
                                        {{"id", announcements_}, {"groupId", group}, {"sortOrder", 0}}}}},
                                 owner_.token});
    ASSERT_EQ(reordered.status, 200u) << reordered.body.dump();
    EXPECT_EQ(reordered.body["groups"][0]["rooms"][0]["id"], announcements_);

    // The sidebar is computed per user: isLocked follows the caller's plans, and a non-member gets
    // 403 instead of a sidebar.
    const auto sidebar = call({get, rooms_path() + "/sidebar", {}, member_.token}).body;
    ASSERT_EQ(sidebar["ungroupedRooms"].size(), 2u);
    EXPECT_EQ(sidebar["ungroupedRooms"][0]["id"], premium_);
    EXPECT_EQ(sidebar["ungroupedRooms"][0]["isLocked"], true) << "a free member cannot read a plan room";
    EXPECT_EQ(sidebar["ungroupedRooms"][1]["isLocked"], false);
    EXPECT_EQ(sidebar["groups"][0]["rooms"][0]["isAdminOnly"], true);
    EXPECT_EQ(call({get, rooms_path() + "/sidebar", {}, paid_.token}).body["ungroupedRooms"][0]["isLocked"], false);
    EXPECT_EQ(call({get, rooms_path() + "/sidebar", {}, outsider_.token}).status, 403u);

    // An inactive room disappears from members' sidebars.
    ASSERT_EQ(
        call({put, rooms_path() + "/" + general_, json{{"name", "general"}, {"isActive", false}}, owner_.token}).status,
        200u);
    EXPECT_EQ(call({get, rooms_path() + "/sidebar", {}, member_.token}).body["ungroupedRooms"].size(), 1u);
    // An inactive room refuses even reads to members.
    EXPECT_EQ(call({get, messages_path(general_), {}, member_.token}).status, 403u);

    // Deleting a room takes its messages along.
    ASSERT_EQ(send(owner_, premium_, json{{"content", "soon gone"}}).status, 200u);
    ASSERT_EQ(call({del, rooms_path() + "/" + premium_, {}, owner_.token}).status, 200u);
    // After deletion the room's messages endpoint answers 404, and the direct count query confirms
    // no message row keeps the deleted room's id.
    EXPECT_EQ(call({get, messages_path(premium_), {}, owner_.token}).status, 404u);
    auto left = context_->db().prepare("SELECT COUNT(*) FROM messages WHERE channel_id = ?");
    left.bind(1, premium_);
    ASSERT_TRUE(left.step());
    EXPECT_EQ(left.integer(0), 0);
}

TEST_F(chat_api, a_sent_message_is_stored_pushed_to_the_room_and_announced_to_the_others)
{
    // Surrounding spaces are trimmed before storing, and a plain member's author role is 0.
    const auto sent = send(member_, general_, json{{"content", "  hello room  "}});
    ASSERT_EQ(sent.status, 200u) << sent.body.dump();
    const auto& data = sent.body["data"];
    EXPECT_EQ(data["content"], "hello room");
    EXPECT_EQ(data["chatRoomId"], general_);
    EXPECT_EQ(data["communityId"], community_);
    EXPECT_EQ(data["author"]["userId"], member_.id);
    EXPECT_EQ(data["author"]["role"], 0);
    EXPECT_EQ(data["isDeleted"], false);

    // events_ records the server's pushes. ReceiveMessage goes once to the room audience, "room:"
    // followed by the room id, and carries the stored message's id.
    const auto received = events_->named("ReceiveMessage");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].audience, "room:" + general_);
    EXPECT_EQ(received[0].arguments[0]["id"], data["id"]);
    const auto notices = events_->named("ChatRoomNotification");
    // Only the other readers of the room get the notice; the outsider is not in the community and
    // the author is skipped.
    ASSERT_EQ(notices.size(), 2u) << "the owner and the paid member, never the author";
    EXPECT_EQ(notices[0].arguments[0]["roomName"], "general");
    EXPECT_EQ(notices[0].arguments[0]["authorName"], "Milo User");
    EXPECT_EQ(notices[0].arguments[0]["messageSnippet"], "hello room");
    // UnreadStateChanged is expected twice as well.
    EXPECT_EQ(events_->named("UnreadStateChanged").size(), 2u);

    // The owner sees the room unread until marking it read.
    const auto unread = [&] {
        const auto states = call({get, rooms_path() + "/unread-state", {}, owner_.token});
        for (const auto& state : states.body["roomStates"]) {
            if (state["roomId"] == general_) return state["hasUnread"].get<bool>();
        }
        return false;
    };
    EXPECT_TRUE(unread());
    // Marking read takes the timestamp of the last message seen; passing the sent message's
    // createdAt clears the unread flag.
    ASSERT_EQ(call({put, rooms_path() + "/" + general_ + "/read", json{{"lastMessageTimestamp", data["createdAt"]}},
                    owner_.token})
                  .status,
              200u);
    EXPECT_FALSE(unread());

    // A member who switched the room's notifications off gets no room notification.
    EXPECT_EQ(call({put, rooms_path() + "/" + general_ + "/notifications", json::object(), owner_.token})
                  .body["notificationsEnabled"],
              false);
    // Clearing the recorder leaves only the second send's events, so the single remaining notice
    // must be the paid member's.
    events_->clear();
    ASSERT_EQ(send(member_, general_, json{{"content", "again"}}).status, 200u);
    ASSERT_EQ(events_->named("ChatRoomNotification").size(), 1u);
    EXPECT_EQ(events_->named("ChatRoomNotification")[0].audience, "user:" + paid_.id);
}

// Pages step backwards in time, but each page lists oldest first. With three messages and pageSize
// 2, the first page is two and three with hasMore true, and passing its oldestTimestamp as before
// returns one with hasMore false.
TEST_F(chat_api, history_pages_backwards_by_time)
{
    for (const auto* text : {"one", "two", "three"}) {
        ASSERT_EQ(send(member_, general_, json{{"content", text}}).status, 200u);
    }
    const auto newest = history(owner_, general_, "?pageSize=2");
    ASSERT_EQ(newest["messages"].size(), 2u);
    EXPECT_EQ(newest["messages"][0]["content"], "two");
    EXPECT_EQ(newest["messages"][1]["content"], "three");
    EXPECT_EQ(newest["hasMore"], true);
    const auto older = history(owner_, general_, "?pageSize=2&before=" + newest["oldestTimestamp"].get<std::string>());
    ASSERT_EQ(older["messages"].size(), 1u);
    EXPECT_EQ(older["messages"][0]["content"], "one");
    EXPECT_EQ(older["hasMore"], false);
    // A before value that is not a timestamp is refused with 400.
    EXPECT_EQ(call({get, messages_path(general_) + "?before=yesterday", {}, owner_.token}).status, 400u);
}

// Each case checks read access (GET messages) and write access (POST a message). Admin-only rooms
// let members read but only administrators post, and plan rooms shut free members out of both.
TEST_F(chat_api, room_access_follows_membership_plans_and_admin_only_posting)
{
    struct access_case {
        const char* what;
        const user* who;
        std::string room;
        unsigned read;
        unsigned write;
    };
    const std::vector<access_case> cases{
        {"outsider in a free room", &outsider_, general_, 403, 403},
        {"member in a free room", &member_, general_, 200, 200},
        {"member in an admin-only room", &member_, announcements_, 200, 403},
        {"owner in an admin-only room", &owner_, announcements_, 200, 200},
        {"free member in a plan room", &member_, premium_, 403, 403},
        {"paid member in a plan room", &paid_, premium_, 200, 200},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(call({get, messages_path(entry.room), {}, entry.who->token}).status, entry.read) << entry.what;
        EXPECT_EQ(send(*entry.who, entry.room, json{{"content", "hi"}}).status, entry.write) << entry.what;
    }

    // The hub's group joins follow the same rules.
    hub::store_directory directory{*context_};
    // may_join follows read access: the admin-only room is joinable by a member, a plan room only
    // with the plan, and an unknown room id gives false.
    EXPECT_TRUE(directory.may_join(member_.id, hub::group_kind::room, general_));
    EXPECT_TRUE(directory.may_join(member_.id, hub::group_kind::room, announcements_));
    EXPECT_FALSE(directory.may_join(member_.id, hub::group_kind::room, premium_));
    EXPECT_TRUE(directory.may_join(paid_.id, hub::group_kind::room, premium_));
    EXPECT_FALSE(directory.may_join(outsider_.id, hub::group_kind::room, general_));
    EXPECT_FALSE(directory.may_join(member_.id, hub::group_kind::room, "no-such-room"));
}

TEST_F(chat_api, only_the_author_edits_or_deletes_and_every_change_is_pushed)
{
    const std::string id = send(member_, general_, json{{"content", "first draft"}}).body["data"]["id"];
    const auto path = messages_path(general_) + "/" + id;
    // Even the community owner may not edit or delete a member's message, and a blank edit is 400.
    EXPECT_EQ(call({put, path, json{{"content", "owner's words"}}, owner_.token}).status, 403u);
    EXPECT_EQ(call({del, path, {}, owner_.token}).status, 403u);
    EXPECT_EQ(call({put, path, json{{"content", "   "}}, member_.token}).status, 400u);
    // Cleared so that pushed holds only the edit and delete events.
    events_->clear();

    ASSERT_EQ(call({put, path, json{{"content", "final"}}, member_.token}).status, 200u);
    auto pushed = events_->named("ReceiveMessage");
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed[0].arguments[0]["content"], "final");
    // An edit is pushed on ReceiveMessage, the same event as a new message, with editedAt present.
    EXPECT_TRUE(pushed[0].arguments[0].contains("editedAt"));
    EXPECT_EQ(history(owner_, general_)["messages"][0]["content"], "final");

    // The delete push keeps the message id with isDeleted true and empty content, while history
    // drops the message and later edits get 404.
    ASSERT_EQ(call({del, path, {}, member_.token}).status, 200u);
    pushed = events_->named("ReceiveMessage");
    ASSERT_EQ(pushed.size(), 2u);
    EXPECT_EQ(pushed[1].arguments[0]["id"], id);
    EXPECT_EQ(pushed[1].arguments[0]["isDeleted"], true);
    EXPECT_EQ(pushed[1].arguments[0]["content"], "") << "a deleted message keeps none of its text";
    EXPECT_TRUE(history(owner_, general_)["messages"].empty());
    EXPECT_EQ(call({put, path, json{{"content", "undead"}}, member_.token}).status, 404u);
}

TEST_F(chat_api, reactions_toggle_per_user_and_are_pushed)
{
    const std::string id = send(member_, general_, json{{"content", "react to me"}}).body["data"]["id"];
    const auto path = messages_path(general_) + "/" + id + "/reactions";
    // Posting the same emoji toggles the caller's own reaction. Member then owner gives count 2
    // with userIds in reaction order, and the member's second post removes only the member's id.
    ASSERT_EQ(call({post, path, json{{"emoji", "👍"}}, member_.token}).status, 200u);
    const auto both = call({post, path, json{{"emoji", "👍"}}, owner_.token});
    ASSERT_EQ(both.status, 200u);
    EXPECT_EQ(both.body["data"]["reactions"],
              (json::array({{{"emoji", "👍"}, {"count", 2}, {"userIds", {member_.id, owner_.id}}}})));
    const auto undone = call({post, path, json{{"emoji", "👍"}}, member_.token});
    EXPECT_EQ(undone.body["data"]["reactions"][0]["userIds"], json::array({owner_.id}));
    // Every toggle pushes ReactionUpdated to the room, so three posts give three events, the last
    // showing count 1.
    const auto pushed = events_->named("ReactionUpdated");
    ASSERT_EQ(pushed.size(), 3u);
    EXPECT_EQ(pushed[2].audience, "room:" + general_);
    EXPECT_EQ(pushed[2].arguments[0]["id"], id);
    EXPECT_EQ(pushed[2].arguments[0]["reactions"][0]["count"], 1);
    // An empty emoji is refused.
    EXPECT_EQ(call({post, path, json{{"emoji", ""}}, member_.token}).status, 400u);
}

TEST_F(chat_api, mentions_notify_readers_and_fill_their_notification_list)
{
    // A send into a room the author cannot write to fails with 403 before any mention is handled.
    const auto sent = send(member_, premium_, json{{"content", "@Olive look"}, {"mentionedUserIds", {owner_.id}}});
    EXPECT_EQ(sent.status, 403u) << "a free member cannot write in a plan room";
    // Mentioned ids are filtered to users who belong in the room, so the outsider is dropped,
    // leaving two mentions and two MentionNotification pushes.
    const auto ok =
        send(paid_, general_,
             json{{"content", "@Olive @Milo look"}, {"mentionedUserIds", {owner_.id, member_.id, outsider_.id}}});
    ASSERT_EQ(ok.status, 200u);
    EXPECT_EQ(ok.body["data"]["mentions"].size(), 2u) << "the outsider cannot be mentioned";
    const auto mentions = events_->named("MentionNotification");
    ASSERT_EQ(mentions.size(), 2u);
    EXPECT_EQ(mentions[0].arguments[0]["messageId"], ok.body["data"]["id"]);

    // The owner's list holds only the #general mention, because the refused send stored no
    // notification; unreadCount counts the unread entries.
    const auto list = call({get, "/api/notifications?pageSize=20", {}, owner_.token}).body;
    ASSERT_EQ(list["notifications"].size(), 1u);
    const auto& entry = list["notifications"][0];
    EXPECT_EQ(entry["type"], "mention");
    EXPECT_EQ(entry["title"], "@Mentioned in #general");
    EXPECT_EQ(entry["roomId"], general_);
    EXPECT_EQ(entry["isRead"], false);
    EXPECT_EQ(list["unreadCount"], 1);
    // Another user's notification is treated as not found.
    EXPECT_EQ(call({http::verb::patch, "/api/notifications/" + entry["id"].get<std::string>() + "/read", json::object(),
                    member_.token})
                  .status,
              404u)
        << "nobody marks another user's notification";
    ASSERT_EQ(call({http::verb::patch, "/api/notifications/read-all", json::object(), owner_.token}).status, 200u);
    EXPECT_EQ(call({get, "/api/notifications", {}, owner_.token}).body["unreadCount"], 0);
}

TEST_F(chat_api, bad_messages_and_uploads_are_refused_and_store_nothing)
{
    // 4001 characters is one over the limit; the later send of exactly 4000 succeeds, fixing the
    // bound at 4000 inclusive.
    const std::string too_long(4001, 'x');
    // Each case must give 400 with a non-empty message: an external image URL, five images, a
    // reply id matching no message and non-string content.
    const auto cases = std::vector<std::pair<const char*, json>>{
        {"body over the limit", json{{"content", too_long}}},
        {"empty body", json{{"content", "   "}}},
        {"image from elsewhere", json{{"content", "x"}, {"imageUrls", {"https://tracker.example/pixel.png"}}}},
        {"five images", json{{"content", "x"}, {"imageUrls", json::array({"a", "b", "c", "d", "e"})}}},
        {"reply to nothing", json{{"content", "x"}, {"replyToMessageId", "00000000-0000-4000-8000-000000000000"}}},
        {"content of the wrong type", json{{"content", 7}}},
    };
    for (const auto& [what, body] : cases) {
        const auto reply = send(member_, general_, body);
        EXPECT_EQ(reply.status, 400u) << what;
        EXPECT_FALSE(reply.body.value("message", "").empty()) << what;
    }
    // Raw bodies that are blank, a JSON array or truncated JSON are passed as the sixth call
    // argument in place of a JSON body, and each must also give 400.
    for (const auto* raw : {"   ", "[1, 2]", "{\"content\": "}) {
        EXPECT_EQ(call({post, messages_path(general_), std::nullopt, member_.token, {}, std::string{raw}}).status, 400u)
            << raw;
    }
    EXPECT_EQ(send(member_, general_, json{{"content", std::string(4000, 'x')}}).status, 200u);
    // Only the 4000-character message was stored, so none of the refused sends left a row.
    EXPECT_EQ(history(owner_, general_)["messages"].size(), 1u);

    const auto uploads = root_ / "data" / "uploads";
    // Counts entries in the uploads directory, treating a missing directory as zero files.
    const auto files = [&] {
        return std::filesystem::exists(uploads)
                   ? std::distance(std::filesystem::directory_iterator{uploads}, std::filesystem::directory_iterator{})
                   : 0;
    };
    // Both upload kinds send the same multipart form built by upload_form with the name notes.txt;
    // only the path suffix differs.
    const auto upload = [&](const std::string& kind, std::string_view content) {
        return call({post,
                     messages_path(general_) + "/upload-" + kind,
                     std::nullopt,
                     member_.token,
                     {{"Content-Type", upload_form_type}},
                     upload_form(content, "notes.txt")});
    };
    // The image check goes by content, not by name: plain text is refused and no file is written.
    const auto refused = upload("image", "plain text, not a picture");
    EXPECT_EQ(refused.status, 400u);
    EXPECT_EQ(refused.body["message"], "Invalid file type. Only images are allowed.");
    EXPECT_EQ(files(), 0);

    // The eight-byte PNG signature followed by filler bytes passes the image check even under the
    // name notes.txt.
    const auto image = upload("image", std::string{"\x89PNG\r\n\x1A\n", 8} + std::string(32, '\x01'));
    ASSERT_EQ(image.status, 200u);
    const auto file = upload("file", "plain text is fine as a file");
    ASSERT_EQ(file.status, 200u);
    EXPECT_EQ(file.body["fileName"], "notes.txt");
    // fileSize is the byte length of the uploaded text, which is 28 characters.
    EXPECT_EQ(file.body["fileSize"], 28);
    // The content is a single zero-width space, and the message is accepted carrying the image URL
    // and file details taken from the upload replies.
    const auto with_attachments = send(member_, general_,
                                       json{{"content", "\u200B"},
                                            {"imageUrls", {image.body["imageUrl"]}},
                                            {"fileUrl", file.body["fileUrl"]},
                                            {"fileName", "notes.txt"},
                                            {"fileSize", 28},
                                            {"fileContentType", file.body["contentType"]}});
    ASSERT_EQ(with_attachments.status, 200u) << with_attachments.body.dump();
    EXPECT_EQ(with_attachments.body["data"]["imageUrls"].size(), 1u);
    EXPECT_EQ(with_attachments.body["data"]["fileName"], "notes.txt");
    // Uploads follow posting rights: a member gets 403 in the admin-only room even with no form
    // sent.
    EXPECT_EQ(call({post, messages_path(announcements_) + "/upload-image", std::nullopt, member_.token}).status, 403u);
}

}  // namespace
}  // namespace cloverhub::testing
