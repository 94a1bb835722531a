/*
 * Serves the messages of a community chat room: history, sending, editing, deleting, reactions,
 * attachment and video uploads, and a video's status. Each handler first resolves a room_caller
 * through require_room_reader or require_room_writer, then acts through the message and room
 * stores, and broadcasts the resulting message JSON to the room's event group. A send or a video
 * upload stores the message and the author's read mark in one transaction. After the commit it
 * announces the message to the other readers as unread marks, room notifications and mention
 * events.
 */
#include "common/api_error.hpp"
#include "common/views.hpp"
#include "messaging/channel_messages.hpp"
#include "messaging/chat_access.hpp"
#include "messaging/message_input.hpp"
#include "messaging/message_store.hpp"
#include "messaging/message_views.hpp"
#include "messaging/notification_store.hpp"
#include "messaging/routes.hpp"
#include "messaging/video_attachments.hpp"

#include <set>

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;
using store::community_role;

// How much of a message the room and mention notifications quote.
constexpr std::size_t notification_snippet_characters = 100;

// Every room broadcast targets this group; a room id "r1" gives "room:r1".
std::string room_group(std::string_view room_id)
{
    return "room:" + std::string{room_id};
}

nlohmann::json room_message_json(service_context& context, const room_caller& reader,
                                 const store::message_record& message)
{
    // message_json is given the author's role. The caller's own role is reused when they wrote the
    // message, which saves a lookup. An author with no role in the community is shown as a plain
    // member.
    const auto role = message.author_id == reader.member.caller.user_id
                          ? reader.member.role
                          : store::community_store{context.db()}
                                .role_of(reader.room.community_id, message.author_id)
                                .value_or(community_role::member);
    return message_json(context, message, reader.room.community_id, static_cast<int>(role));
}

store::message_record message_in_room(service_context& context, const room_caller& reader, const route_context& route)
{
    // The room kind and id are passed, so the path's message is looked up within this room's
    // channel.
    return channel_message(context, route, store::channel_kind::room, reader.room.id);
}

// An empty refusal lets any reader through, as reactions need.
store::message_record own_message(service_context& context, const room_caller& reader, const route_context& route,
                                  std::string_view refusal)
{
    return own_channel_message(context, route, store::channel_kind::room, reader.room.id, reader.member.caller.user_id,
                               refusal);
}

room_caller require_room_writer(service_context& context, const route_context& route)
{
    auto reader = require_room_reader(context, route);
    // Write permission is a separate flag from read. A reader without it gets 403 here, before any
    // body is read.
    if (!reader.permission.can_write) {
        throw api_error{403, "Only admins and owners can post in this channel."};
    }
    return reader;
}

// Stores a "mention" notification for each mentioned reader; part of the send's transaction.
void store_mentions(service_context& context, const room_caller& writer, const store::message_record& message,
                    const std::vector<std::string>& mentioned)
{
    // When no one is mentioned, nothing is stored and the author and name lookups are skipped.
    if (mentioned.empty()) return;
    // The quoted text is cut to 100 characters, the same cut announce_message uses for its events.
    const auto snippet = character_prefix(quoted_text(message.content), notification_snippet_characters);
    // One set of fields is built and shared by every mentioned user's notification.
    auto fields = notification_by(context, message.author_id, "mention", "@Mentioned in #" + writer.room.name,
                                  display_name(context, message.author_id) + ": " + snippet);
    fields.room_id = writer.room.id;
    fields.community_id = writer.room.community_id;
    fields.message_id = message.id;
    store::notification_store notifications{context.db()};
    for (const auto& user : mentioned) {
        // Each mentioned user gets their own row with the same fields and time. send_message has
        // already dropped the author and anyone who cannot read the room.
        notifications.add(user, fields, context.now_ms());
    }
}

// Tells the community's other members who may read the room: an unread mark for everyone, a room
// notification for those who did not switch it off, and a mention for each mentioned reader.
void announce_message(service_context& context, const room_caller& reader, const store::message_record& message,
                      const std::vector<std::string>& mentioned)
{
    store::chat_room_store rooms{context.db()};
    const auto muted_list = rooms.muted_users(reader.room.id);
    // A set, so each member's muted check in the loop below is a lookup rather than a scan.
    const std::set<std::string> muted(muted_list.begin(), muted_list.end());
    const std::set<std::string> mentioned_set(mentioned.begin(), mentioned.end());
    const auto author = store::user_store{context.db()}.find_by_id(message.author_id);
    const auto author_name = display_name(context, message.author_id);
    // The iterator stays default-constructed when the author is missing. has_image tests author
    // first, so that iterator is never compared or dereferenced.
    const auto image = author ? author->texts.find("profileImageUrl") : store::text_values::const_iterator{};
    const bool has_image = author && image != author->texts.end();
    const auto snippet = character_prefix(quoted_text(message.content), notification_snippet_characters);
    nlohmann::json room_event{
        {"roomId", reader.room.id},
        {"roomName", reader.room.name},
        {"communityId", reader.room.community_id},
        {"authorName", author_name},
        {"messageSnippet", snippet},
        {"authorProfileImageUrl", has_image ? nlohmann::json(image->second) : nlohmann::json(nullptr)},
        {"authorProfileColor", author ? nlohmann::json(author->profile_color) : nlohmann::json(nullptr)},
        {"timestamp", iso_time(message.created_at)},
    };

    std::vector<std::string> readers;
    std::vector<std::string> notified;
    // Every community member is checked against the room's rules by role. The author is skipped,
    // so they get none of these events for their own message.
    for (const auto& member : rooms.members(reader.room.community_id)) {
        if (member.user_id == message.author_id ||
            !room_permission_for(reader.room, static_cast<community_role>(member.role)).can_read) {
            continue;
        }
        readers.push_back(member.user_id);
        // Muting drops only the room notification: a muted reader still gets the unread mark and,
        // if mentioned, the mention event.
        if (!muted.contains(member.user_id)) notified.push_back(member.user_id);
        // A mention event goes only to a mentioned user who also passes the read check above. It
        // is a copy of the room event with the message id added.
        if (mentioned_set.contains(member.user_id)) {
            auto mention = room_event;
            mention["messageId"] = message.id;
            context.events().to_user(member.user_id, "MentionNotification", nlohmann::json::array({mention}));
        }
    }
    // Each of the two broadcasts goes out once to a whole list. The unread mark carries only the
    // room id.
    context.events().to_audience({}, readers, "UnreadStateChanged", nlohmann::json::array({reader.room.id}));
    context.events().to_audience({}, notified, "ChatRoomNotification", nlohmann::json::array({room_event}));
}

api_response get_messages(service_context& context, const route_context& route)
{
    const auto reader = require_room_reader(context, route);
    const auto request = read_page_request(route.request);
    // Pages run back from before_ms with the requested size.
    const auto page = store::message_store{context.db()}.page(store::channel_kind::room, reader.room.id,
                                                              request.before_ms, request.page_size, false);
    auto messages = nlohmann::json::array();
    for (const auto& message : page.messages) {
        messages.push_back(room_message_json(context, reader, message));
    }
    // The cursor handed back is the created_at of the page's first message, or none for an empty
    // page.
    return history_answer(std::move(messages), page.has_more,
                          page.messages.empty() ? std::nullopt : std::optional{page.messages.front().created_at});
}

api_response send_message(service_context& context, const route_context& route)
{
    const auto writer = require_room_writer(context, route);
    auto input = read_message_input(context, route.request, writer.member.caller.user_id, true);
    // The reply target is checked against this room's channel before anything is stored.
    check_reply_target(context, input.reply_to_message_id, store::channel_kind::room, writer.room.id, "room");
    // Only people who can read the room can be mentioned in it.
    std::vector<std::string> mentioned;
    // Mentions of the author, and of anyone whose role cannot read the room, are dropped without
    // an error. A non-member's empty role is passed to room_permission_for as it stands.
    for (const auto& user : input.mentioned_user_ids) {
        const auto role = store::community_store{context.db()}.role_of(writer.room.community_id, user);
        if (user != writer.member.caller.user_id && room_permission_for(writer.room, role).can_read) {
            mentioned.push_back(user);
        }
    }
    // mentioned is an lvalue here, so it is copied into the message and stays available for
    // store_mentions and announce_message.
    store::new_message message{store::channel_kind::room,
                               writer.room.id,
                               writer.member.caller.user_id,
                               std::move(input.content),
                               std::move(input.reply_to_message_id),
                               std::move(input.image_urls),
                               std::move(input.file),
                               std::nullopt,
                               mentioned};
    // One commit for the message and the author's read mark: each commit waits for the disk.
    store::transaction work{context.db()};
    // The stored record supplies the id and created_at that the read mark, the mentions and the
    // broadcasts all use.
    const auto stored = store::message_store{context.db()}.insert(message, context.now_ms());
    // The author's read mark is set to the time of their own message, so sending does not leave
    // the room unread for them.
    store::chat_room_store{context.db()}.mark_read(writer.room.id, writer.member.caller.user_id, stored.created_at);
    store_mentions(context, writer, stored, mentioned);
    work.commit();
    // Events go out only after the commit, so receivers are never told of a message whose
    // transaction failed.
    const auto json = room_message_json(context, writer, stored);
    context.events().to_group(room_group(writer.room.id), "ReceiveMessage", nlohmann::json::array({json}));
    announce_message(context, writer, stored, mentioned);
    return json_response(200, {{"success", true}, {"data", json}});
}

api_response edit_message(service_context& context, const route_context& route)
{
    const auto reader = require_room_reader(context, route);
    const auto message = own_message(context, reader, route, "You can only edit your own messages.");
    // The edited record is broadcast with the same ReceiveMessage event as a new message.
    const auto json = room_message_json(context, reader, edit_text_of(context, route.request, message.id));
    context.events().to_group(room_group(reader.room.id), "ReceiveMessage", nlohmann::json::array({json}));
    return json_response(200, {{"success", true}, {"message", "Message updated."}});
}

api_response delete_message(service_context& context, const route_context& route)
{
    const auto reader = require_room_reader(context, route);
    const auto message = own_message(context, reader, route, "You can only delete your own messages.");
    // The record returned for the deleted message is still broadcast with ReceiveMessage.
    const auto json = room_message_json(context, reader, delete_message_of(context, message.id));
    context.events().to_group(room_group(reader.room.id), "ReceiveMessage", nlohmann::json::array({json}));
    return json_response(200, {{"success", true}, {"message", "Message deleted."}});
}

api_response toggle_reaction(service_context& context, const route_context& route)
{
    const auto reader = require_room_reader(context, route);
    // The empty refusal lets any reader react to any message in the room, not only to their own.
    const auto message = own_message(context, reader, route, {});
    const auto json = room_message_json(
        context, reader, toggle_reaction_of(context, route.request, message.id, reader.member.caller.user_id));
    // Reactions get their own event, built by reaction_event from the message id and the updated
    // JSON.
    context.events().to_group(room_group(reader.room.id), "ReactionUpdated",
                              nlohmann::json::array({reaction_event(message.id, json)}));
    return json_response(200, {{"success", true}, {"data", json}});
}

api_response upload_image(service_context& context, const route_context& route)
{
    const auto writer = require_room_writer(context, route);
    // Only writers may upload. No message is stored or broadcast here; the answer is what
    // image_attachment_answer builds.
    return image_attachment_answer(context, route.request, writer.member.caller.user_id);
}

api_response upload_file(service_context& context, const route_context& route)
{
    const auto writer = require_room_writer(context, route);
    return file_attachment_answer(context, route.request, writer.member.caller.user_id);
}

// The message appears at once with its video uploading; the video host announces it again as
// the video becomes ready.
api_response upload_video(service_context& context, const route_context& route)
{
    const auto writer = require_room_writer(context, route);
    store::new_message message;
    message.kind = store::channel_kind::room;
    message.channel_id = writer.room.id;
    message.author_id = writer.member.caller.user_id;
    message.content = read_video_caption(route.request);
    // The message starts in the uploading state, which video_status reports until the state
    // changes.
    message.video_status = static_cast<std::int64_t>(store::video_state::uploading);
    store::transaction work{context.db()};
    const auto stored = store::message_store{context.db()}.insert(message, context.now_ms());
    store::chat_room_store{context.db()}.mark_read(writer.room.id, writer.member.caller.user_id, stored.created_at);
    // The upload is opened with the new message id inside the transaction, so a throw here comes
    // before the commit.
    const auto upload = video::open_upload(context, writer.member.caller.user_id, message_video_kind, stored.id);
    work.commit();
    const auto json = room_message_json(context, writer, stored);
    context.events().to_group(room_group(writer.room.id), "ReceiveMessage", nlohmann::json::array({json}));
    // A video message carries no mentions, so only unread marks and room notifications go out.
    announce_message(context, writer, stored, {});
    return video_upload_answer(upload, stored.id);
}

api_response video_status(service_context& context, const route_context& route)
{
    const auto reader = require_room_reader(context, route);
    const auto message = message_in_room(context, reader, route);
    // A message with no video status reports 0 and a null playback id.
    return json_response(200, {{"success", true},
                               {"videoStatus", message.video_status.value_or(0)},
                               {"muxPlaybackId", message.mux_playback_id ? nlohmann::json(*message.mux_playback_id)
                                                                         : nlohmann::json(nullptr)}});
}

}  // namespace

void add_chat_message_routes(router& routes, const context_ptr& context)
{
    const auto bind = context_binder(context);
    const std::string base = "/api/community/{communityId}/chatrooms/{roomId}/messages";
    routes.add("GET", base, bind(get_messages));
    routes.add("POST", base, bind(send_message));
    // The two attachment routes take a body limit of the largest attachment plus the form
    // overhead. The other routes pass no limit.
    routes.add("POST", base + "/upload-image", bind(upload_image),
               attachment_limits::max_image_bytes + attachment_limits::form_overhead);
    routes.add("POST", base + "/upload-file", bind(upload_file),
               attachment_limits::max_file_bytes + attachment_limits::form_overhead);
    routes.add("POST", base + "/upload-video", bind(upload_video));
    routes.add("PUT", base + "/{messageId}", bind(edit_message));
    routes.add("DELETE", base + "/{messageId}", bind(delete_message));
    routes.add("POST", base + "/{messageId}/reactions", bind(toggle_reaction));
    routes.add("GET", base + "/{messageId}/video-status", bind(video_status));
}

}  // namespace cloverhub::api
