/*
 * Serves the HTTP API for direct messages between two users. It covers listing and starting
 * conversations, paging, sending, editing, deleting and reacting to messages, read marks, people
 * search and attachment uploads. add_dm_routes binds each handler to the shared service_context.
 * Every handler under a conversation path first calls require_participant, which authenticates the
 * caller and answers 404 unless the caller is one of the two participants; handlers that let
 * content reach the other person also call require_not_blocked. Writes that store a message
 * together with its read mark or notification share one transaction, and live events go out
 * through publish only after that transaction commits.
 */
#include "account/social_store.hpp"
#include "common/api_error.hpp"
#include "common/authentication.hpp"
#include "common/json_input.hpp"
#include "common/request_info.hpp"
#include "common/views.hpp"
#include "messaging/channel_messages.hpp"
#include "messaging/dm_store.hpp"
#include "messaging/message_input.hpp"
#include "messaging/message_store.hpp"
#include "messaging/message_views.hpp"
#include "messaging/notification_store.hpp"
#include "messaging/routes.hpp"
#include "messaging/video_attachments.hpp"

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;

// How much of the newest message the conversation list and notifications quote.
constexpr std::size_t snippet_characters = 80;
// Most people the new-message picker lists.
constexpr int user_search_limit = 20;
// Direct messages carry this in place of a community id.
constexpr std::string_view dm_community = "dm";

/// The caller and a conversation the caller takes part in.
struct participant {
    // Authenticated caller returned by require_identity; the conversation below has already been
    // checked to include this user.
    identity caller;
    store::conversation_record conversation;
};

participant require_participant(service_context& context, const route_context& route)
{
    auto caller = require_identity(context, route.request);
    // A conversationId segment that cannot be decoded is treated like an unknown id, so it ends in
    // the same 404 as a conversation the caller is not part of.
    const auto key = decode_segment(route.params.at("conversationId"));
    auto conversation = key ? store::dm_store{context.db()}.find(*key) : std::nullopt;
    // Someone else's conversation is reported as missing, so its existence is not revealed.
    if (!conversation || !conversation->has(caller.user_id)) {
        throw api_error{404, "Conversation not found."};
    }
    return {std::move(caller), std::move(*conversation)};
}

// Names the event group of one conversation; for id abc it yields dm:abc.
std::string dm_group(std::string_view conversation_id)
{
    return "dm:" + std::string{conversation_id};
}

// Direct-message events reach the conversation's group and also both participants wherever
// they are connected, so a conversation the receiver has not opened yet still announces itself.
void publish(service_context& context, const store::conversation_record& conversation, std::string_view event,
             const nlohmann::json& argument)
{
    // Clients receive the payload as a one-element JSON array of arguments, sent both to the dm:
    // group and to each participant directly.
    context.events().to_audience({dm_group(conversation.id)}, {conversation.first_user_id, conversation.second_user_id},
                                 event, nlohmann::json::array({argument}));
}

// Whether the user may start conversations: a paid role or more in at least one community.
bool may_use_direct_messages(service_context& context, std::string_view user_id)
{
    // Returns true at the first membership at paid_member level or above. A user with no
    // memberships, or only lower roles, gets false.
    for (const auto& membership : store::community_store{context.db()}.for_member(user_id)) {
        if (membership.role >= store::community_role::paid_member) return true;
    }
    return false;
}

// Describes a conversation as viewer_id sees it. otherUser is the participant who is not the
// viewer. The last-message fields come from the newest dm message and are null when there is none.
// The id appears under both id and conversationId, and isBlocked passes the viewer first to
// is_blocked.
nlohmann::json conversation_json(service_context& context, const store::conversation_record& conversation,
                                 std::string_view viewer_id)
{
    const auto& other = conversation.other_than(viewer_id);
    const auto newest = store::message_store{context.db()}.newest(store::channel_kind::dm, conversation.id);
    return {
        {"id", conversation.id},
        {"conversationId", conversation.id},
        {"otherUser", person_json(context, other)},
        {"lastMessageAt", newest ? nlohmann::json(iso_time(newest->created_at)) : nlohmann::json(nullptr)},
        {"lastMessageSnippet", newest
                                   ? nlohmann::json(character_prefix(quoted_text(newest->content), snippet_characters))
                                   : nlohmann::json(nullptr)},
        {"hasUnread", store::dm_store{context.db()}.has_unread(conversation.id, viewer_id)},
        {"isBlocked", store::social_store{context.db()}.is_blocked(viewer_id, other)},
    };
}

api_response list_conversations(service_context& context, const route_context& route)
{
    // Each entry is built with conversation_json, so every conversation costs its own
    // newest-message, unread and block lookups.
    const auto caller = require_identity(context, route.request);
    auto list = nlohmann::json::array();
    for (const auto& conversation : store::dm_store{context.db()}.for_user(caller.user_id)) {
        list.push_back(conversation_json(context, conversation, caller.user_id));
    }
    return json_response(200, {{"success", true}, {"conversations", list}});
}

api_response start_conversation(service_context& context, const route_context& route)
{
    // Checks run in a fixed order, and each one stops the request. Writing to oneself gives 400,
    // an unknown target 404, a caller with no paid role in any community 403, and a block 403.
    // Here only is_blocked with the target passed first is checked. The answer has the same shape
    // as one list entry.
    const auto caller = require_identity(context, route.request);
    const json_input body{route.request};
    const auto target = body.required_string("targetUserId");
    if (target == caller.user_id) {
        throw api_error{400, "You cannot start a conversation with yourself."};
    }
    if (!store::user_store{context.db()}.find_by_id(target)) {
        throw api_error{404, "User not found."};
    }
    if (!may_use_direct_messages(context, caller.user_id)) {
        throw api_error{403, "Direct messaging is available to members with an active membership."};
    }
    if (store::social_store{context.db()}.is_blocked(target, caller.user_id)) {
        throw api_error{403, "You cannot send messages to this user."};
    }
    const auto conversation = store::dm_store{context.db()}.find_or_create(caller.user_id, target, context.now_ms());
    return json_response(
        200, {{"success", true}, {"conversation", conversation_json(context, conversation, caller.user_id)}});
}

api_response get_messages(service_context& context, const route_context& route)
{
    const auto member = require_participant(context, route);
    const auto request = read_page_request(route.request);
    // Deleted direct messages stay in the history as "This message was deleted.".
    const auto page = store::message_store{context.db()}.page(store::channel_kind::dm, member.conversation.id,
                                                              request.before_ms, request.page_size, true);
    auto messages = nlohmann::json::array();
    for (const auto& message : page.messages) {
        messages.push_back(message_json(context, message, dm_community, 0));
    }
    // The created_at of the page's first message goes to history_answer, or nullopt when the page
    // is empty.
    return history_answer(std::move(messages), page.has_more,
                          page.messages.empty() ? std::nullopt : std::optional{page.messages.front().created_at});
}

void require_not_blocked(service_context& context, const participant& member)
{
    const auto& other = member.conversation.other_than(member.caller.user_id);
    // Blocks in either direction stop the request with 403, while start_conversation checks only
    // one order of arguments.
    if (store::social_store{context.db()}.either_blocked(member.caller.user_id, other)) {
        throw api_error{403, "You cannot send messages to this user."};
    }
}

api_response send_message(service_context& context, const route_context& route)
{
    const auto member = require_participant(context, route);
    require_not_blocked(context, member);
    auto input = read_message_input(context, route.request, member.caller.user_id, false);
    // The reply target, if any, must belong to this conversation; the check runs before the
    // transaction opens.
    check_reply_target(context, input.reply_to_message_id, store::channel_kind::dm, member.conversation.id,
                       "conversation");
    // One commit for the message and the author's read mark: each commit waits for the disk.
    store::transaction work{context.db()};
    const auto stored = store::message_store{context.db()}.insert({store::channel_kind::dm,
                                                                   member.conversation.id,
                                                                   member.caller.user_id,
                                                                   std::move(input.content),
                                                                   std::move(input.reply_to_message_id),
                                                                   std::move(input.image_urls),
                                                                   std::move(input.file),
                                                                   std::nullopt,
                                                                   {}},
                                                                  context.now_ms());
    // The author's read mark moves to the new message's own created_at, so the author never sees
    // their own message as unread.
    store::dm_store{context.db()}.mark_read(member.conversation.id, member.caller.user_id, stored.created_at);
    const auto json = message_json(context, stored, dm_community, 0);

    const auto& receiver = member.conversation.other_than(member.caller.user_id);
    const auto name = display_name(context, member.caller.user_id);
    // The notification and event snippet is the quoted text shortened to 80 characters.
    const auto snippet = shortened(quoted_text(stored.content), snippet_characters);
    auto notice = notification_by(context, member.caller.user_id, "dm", name, snippet);
    // The notice records the conversation id and the message id so it points at this message.
    notice.room_id = member.conversation.id;
    notice.message_id = stored.id;
    store::notification_store{context.db()}.add(receiver, notice, context.now_ms());
    // Events are sent only after commit, so a failure before it announces nothing. ReceiveMessage
    // goes to the conversation and both participants, then DmNotification goes to the receiver
    // alone.
    work.commit();
    publish(context, member.conversation, "ReceiveMessage", json);
    context.events().to_user(receiver, "DmNotification",
                             nlohmann::json::array({{{"conversationId", member.conversation.id},
                                                     {"messageId", stored.id},
                                                     {"senderName", name},
                                                     {"messageSnippet", snippet}}}));
    return json_response(200, {{"success", true}, {"data", json}});
}

// An empty refusal lets either participant through, as reactions need.
store::message_record own_message(service_context& context, const participant& member, const route_context& route,
                                  std::string_view refusal)
{
    return own_channel_message(context, route, store::channel_kind::dm, member.conversation.id, member.caller.user_id,
                               refusal);
}

// Edits and reactions reach the other participant too, so a block stops them like new messages.
api_response edit_message(service_context& context, const route_context& route)
{
    const auto member = require_participant(context, route);
    require_not_blocked(context, member);
    const auto message = own_message(context, member, route, "You can only edit your own messages.");
    // The edited message goes out under ReceiveMessage, the same event a new message uses.
    publish(context, member.conversation, "ReceiveMessage",
            message_json(context, edit_text_of(context, route.request, message.id), dm_community, 0));
    return json_response(200, {{"success", true}, {"message", "Message updated."}});
}

api_response delete_message(service_context& context, const route_context& route)
{
    // Deletion has no block check, so a participant can still delete under a block. The deleted
    // form of the message is published as ReceiveMessage.
    const auto member = require_participant(context, route);
    const auto message = own_message(context, member, route, "You can only delete your own messages.");
    publish(context, member.conversation, "ReceiveMessage",
            message_json(context, delete_message_of(context, message.id), dm_community, 0));
    return json_response(200, {{"success", true}, {"message", "Message deleted."}});
}

api_response toggle_reaction(service_context& context, const route_context& route)
{
    const auto member = require_participant(context, route);
    require_not_blocked(context, member);
    const auto message = own_message(context, member, route, {});
    const auto json = message_json(
        context, toggle_reaction_of(context, route.request, message.id, member.caller.user_id), dm_community, 0);
    // ReactionUpdated carries the message id together with the updated message.
    publish(context, member.conversation, "ReactionUpdated", reaction_event(message.id, json));
    return json_response(200, {{"success", true}, {"data", json}});
}

api_response mark_read(service_context& context, const route_context& route)
{
    const auto member = require_participant(context, route);
    // The mark uses the server's current time, not the time of the newest message.
    store::dm_store{context.db()}.mark_read(member.conversation.id, member.caller.user_id, context.now_ms());
    return json_response(200, {{"success", true}});
}

// People the user may write to: those who share a community with the user and have not blocked them.
api_response search_users(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    // A missing search parameter becomes an empty string, giving the pattern % and so anyone who
    // qualifies, at most 20 of them.
    const auto search = trim(query_parameter(route.request, "search").value_or(""));
    // The search text is matched literally: LIKE's wildcards in it are escaped.
    const auto pattern = store::escape_like(search) + "%";
    // ?1 is the caller in three places. DISTINCT keeps one row for a person who shares several
    // communities with the caller. Both memberships must be unblocked, and users who blocked the
    // caller are left out; the query does not look at blocks made by the caller.
    auto rows = context.db().prepare(
        "SELECT DISTINCT u.id FROM community_members mine JOIN community_members theirs "
        "ON theirs.community_id = mine.community_id JOIN users u ON u.id = theirs.user_id "
        "WHERE mine.user_id = ?1 AND u.id <> ?1 AND mine.blocked_at IS NULL AND theirs.blocked_at IS NULL "
        "AND NOT EXISTS (SELECT 1 FROM blocks b WHERE b.blocker_id = u.id AND b.blocked_id = ?1) "
        "AND (u.first_name LIKE ?2 ESCAPE '\\' OR u.last_name LIKE ?2 ESCAPE '\\' "
        "OR (u.first_name || ' ' || u.last_name) LIKE ?2 ESCAPE '\\') "
        "ORDER BY u.first_name COLLATE NOCASE, u.last_name COLLATE NOCASE LIMIT ?3");
    rows.bind(1, caller.user_id).bind(2, pattern).bind(3, std::int64_t{user_search_limit});
    std::vector<std::string> ids;
    while (rows.step()) ids.push_back(rows.text(0));
    auto users = nlohmann::json::array();
    // person_json is called per id in query order, so the list stays sorted by first and last
    // name.
    for (const auto& id : ids) users.push_back(person_json(context, id));
    return json_response(200, {{"success", true}, {"users", users}});
}

api_response upload_image(service_context& context, const route_context& route)
{
    const auto member = require_participant(context, route);
    // Uploads are refused under a block, as sends are, before the attachment is handled.
    require_not_blocked(context, member);
    return image_attachment_answer(context, route.request, member.caller.user_id);
}

api_response upload_file(service_context& context, const route_context& route)
{
    const auto member = require_participant(context, route);
    require_not_blocked(context, member);
    return file_attachment_answer(context, route.request, member.caller.user_id);
}

// The message appears at once with its video uploading; the video host announces it again as
// the video becomes ready.
api_response upload_video(service_context& context, const route_context& route)
{
    const auto member = require_participant(context, route);
    require_not_blocked(context, member);
    store::new_message message;
    message.kind = store::channel_kind::dm;
    message.channel_id = member.conversation.id;
    message.author_id = member.caller.user_id;
    message.content = read_video_caption(route.request);
    // The message is stored in the uploading video state before any video data arrives.
    message.video_status = static_cast<std::int64_t>(store::video_state::uploading);
    store::transaction work{context.db()};
    const auto stored = store::message_store{context.db()}.insert(message, context.now_ms());
    store::dm_store{context.db()}.mark_read(member.conversation.id, member.caller.user_id, stored.created_at);
    // The upload is opened inside the transaction and tied to the stored message id, so the
    // message and its read mark are committed only after the upload opens.
    const auto upload = video::open_upload(context, member.caller.user_id, message_video_kind, stored.id);
    work.commit();
    // Published after commit, so clients first see the message in its uploading state.
    publish(context, member.conversation, "ReceiveMessage", message_json(context, stored, dm_community, 0));
    return video_upload_answer(upload, stored.id);
}

}  // namespace

void add_dm_routes(router& routes, const context_ptr& context)
{
    const auto bind = context_binder(context);
    // {conversationId} in base is the segment that require_participant decodes.
    const std::string base = "/api/dm/conversations/{conversationId}";
    routes.add("GET", "/api/dm/conversations", bind(list_conversations));
    routes.add("POST", "/api/dm/conversations", bind(start_conversation));
    routes.add("GET", "/api/dm/users", bind(search_users));
    routes.add("GET", base + "/messages", bind(get_messages));
    routes.add("POST", base + "/messages", bind(send_message));
    // The image and file routes pass a third argument of their attachment maximum plus form
    // overhead; the other routes pass none.
    routes.add("POST", base + "/messages/upload-image", bind(upload_image),
               attachment_limits::max_image_bytes + attachment_limits::form_overhead);
    routes.add("POST", base + "/messages/upload-file", bind(upload_file),
               attachment_limits::max_file_bytes + attachment_limits::form_overhead);
    routes.add("POST", base + "/messages/upload-video", bind(upload_video));
    routes.add("PUT", base + "/messages/{messageId}", bind(edit_message));
    routes.add("DELETE", base + "/messages/{messageId}", bind(delete_message));
    routes.add("POST", base + "/messages/{messageId}/reactions", bind(toggle_reaction));
    routes.add("POST", base + "/read", bind(mark_read));
}

}  // namespace cloverhub::api
