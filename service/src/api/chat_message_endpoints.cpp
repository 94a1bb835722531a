/*
 * Handles the messages of one community chat room: paging, sending, editing, deleting, reactions,
 * uploads and video status. Every handler first resolves access with require_room_reader, or with
 * require_room_writer when it posts content, and finds messages only inside that room. A send
 * stores the message, the author's read mark and mention notifications in one transaction, then
 * pushes the message to the room's group and announces it to the other readers. Edits, deletions
 * and reactions re-read the stored message and push its new state to the room's group.
 */
#include "api/chat_access.hpp"
#include "api/json_input.hpp"
#include "api/message_input.hpp"
#include "api/message_views.hpp"
#include "api/request_info.hpp"
#include "api/routes.hpp"
#include "api/upload_helpers.hpp"
#include "api/views.hpp"
#include "api_error.hpp"
#include "store/message_store.hpp"
#include "store/notification_store.hpp"

#include <set>

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;
using store::community_role;

// Upload limits are in binary megabytes: 10 MiB is 10,485,760 bytes and 50 MiB is 52,428,800
// bytes.
constexpr std::size_t mebibyte = 1024 * 1024;
constexpr std::size_t chat_image_max_bytes = 10 * mebibyte;
constexpr std::size_t chat_file_max_bytes = 50 * mebibyte;
// Room for the multipart framing around the file itself.
constexpr std::size_t form_overhead = 64 * 1024;
// How much of a message the room and mention notifications quote.
constexpr std::size_t notification_snippet_characters = 100;
// Longest emoji sequence a reaction may carry, in bytes.
constexpr std::size_t max_emoji_bytes = 64;
// The attachments-only marker that the client sends as text.
constexpr std::string_view zero_width_space = "\u200B";

// Name of the live group that receives a room's message events.
std::string room_group(std::string_view room_id) { return "room:" + std::string{room_id}; }

nlohmann::json room_message_json(service_context& context, const room_caller& reader,
                                 const store::message_record& message)
{
    // The reader's own role is reused for their own messages; for other authors the current role
    // is looked up, and someone with no role shows as a plain member.
    const auto role = message.author_id == reader.member.caller.user_id
                          ? reader.member.role
                          : context.communities().role_of(reader.room.community_id, message.author_id)
                                .value_or(community_role::member);
    return message_json(context, message, reader.room.community_id, static_cast<int>(role));
}

store::message_record message_in_room(service_context& context, const room_caller& reader,
                                      const route_context& route)
{
    const auto key = decode_segment(route.params.at("messageId"));
    auto message = key ? store::message_store{context.db()}.find(*key) : std::nullopt;
    // A message that is missing, not a room message, or from another room all give the same 404,
    // so ids from other rooms cannot be told apart from unknown ones.
    if (!message || message->kind != store::channel_kind::room || message->channel_id != reader.room.id) {
        throw api_error{404, "Message not found."};
    }
    return std::move(*message);
}

store::message_record own_message(service_context& context, const room_caller& reader, const route_context& route,
                                  std::string_view refusal)
{
    auto message = message_in_room(context, reader, route);
    // A deleted message counts as missing for edits and deletions.
    if (message.is_deleted) {
        throw api_error{404, "Message not found."};
    }
    if (message.author_id != reader.member.caller.user_id) {
        // The refusal text lets edits and deletions each explain the 403 in their own words.
        throw api_error{403, std::string{refusal}};
    }
    return message;
}

room_caller require_room_writer(service_context& context, const route_context& route)
{
    auto reader = require_room_reader(context, route);
    // Readers who lack write permission get a 403 here, before any input is read.
    if (!reader.permission.can_write) {
        throw api_error{403, "Only admins and owners can post in this channel."};
    }
    return reader;
}

// Stores a "mention" notification for each mentioned reader; part of the send's transaction.
void store_mentions(service_context& context, const room_caller& writer, const store::message_record& message,
                    const std::vector<std::string>& mentioned)
{
    // Returns before any lookup when nobody is mentioned.
    if (mentioned.empty()) return;
    const auto author = context.users().find_by_id(message.author_id);
    const auto author_name = display_name(context, message.author_id);
    const auto image = author->texts.find("profileImageUrl");
    // A message that carries only the zero width space marker is quoted as empty. Only the first
    // 100 characters are quoted.
    const auto snippet = character_prefix(message.content == zero_width_space ? "" : message.content,
                                          notification_snippet_characters);
    store::notification_store notifications{context.db()};
    for (const auto& user : mentioned) {
        notifications.add(user,
                          {"mention", "@Mentioned in #" + writer.room.name, author_name + ": " + snippet,
                           image == author->texts.end() ? std::nullopt : std::optional<std::string>{image->second},
                           author->profile_color, initials_of(author_name), writer.room.id, writer.room.community_id,
                           message.id},
                          context.now_ms());
    }
}

// Tells the community's other members who may read the room: an unread mark for everyone, a room
// notification for those who did not switch it off, and a mention for each mentioned reader.
void announce_message(service_context& context, const room_caller& reader, const store::message_record& message,
                      const std::vector<std::string>& mentioned)
{
    store::chat_room_store rooms{context.db()};
    const auto muted_list = rooms.muted_users(reader.room.id);
    // Sets turn the per-member muted and mentioned tests into lookups instead of list scans.
    const std::set<std::string> muted(muted_list.begin(), muted_list.end());
    const std::set<std::string> mentioned_set(mentioned.begin(), mentioned.end());
    const auto author = context.users().find_by_id(message.author_id);
    const auto author_name = display_name(context, message.author_id);
    // With no author the iterator stays default-built and is never compared, because has_image
    // tests author first.
    const auto image = author ? author->texts.find("profileImageUrl") : store::text_values::const_iterator{};
    const bool has_image = author && image != author->texts.end();
    const auto snippet = character_prefix(message.content == zero_width_space ? "" : message.content,
                                          notification_snippet_characters);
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
    for (const auto& member : rooms.members(reader.room.community_id)) {
        // The author and members whose role cannot read the room are left out of all three
        // signals.
        if (member.user_id == message.author_id ||
            !room_permission_for(reader.room, static_cast<community_role>(member.role)).can_read) {
            continue;
        }
        readers.push_back(member.user_id);
        // Muting stops only the room notification; a muted reader still gets the unread mark and
        // any mention.
        if (!muted.contains(member.user_id)) notified.push_back(member.user_id);
        if (mentioned_set.contains(member.user_id)) {
            // The mention carries the message id on top of the room event, so the client can jump
            // to the message.
            auto mention = room_event;
            mention["messageId"] = message.id;
            context.events().to_user(member.user_id, "MentionNotification", nlohmann::json::array({mention}));
        }
    }
    // Both events go to users only, with no groups.
    context.events().to_audience({}, readers, "UnreadStateChanged", nlohmann::json::array({reader.room.id}));
    context.events().to_audience({}, notified, "ChatRoomNotification", nlohmann::json::array({room_event}));
}

api_response get_messages(service_context& context, const route_context& route)
{
    const auto reader = require_room_reader(context, route);
    const auto request = read_page_request(route.request);
    const auto page = store::message_store{context.db()}.page(store::channel_kind::room, reader.room.id,
                                                              request.before_ms, request.page_size, false);
    auto messages = nlohmann::json::array();
    for (const auto& message : page.messages) {
        messages.push_back(room_message_json(context, reader, message));
    }
    return json_response(200, {{"success", true},
                               {"messages", messages},
                               {"hasMore", page.has_more},
                               {"oldestTimestamp", page.messages.empty()
                                                       ? nlohmann::json(nullptr)
                                                       : nlohmann::json(iso_time(page.messages.front().created_at))}});
}

api_response send_message(service_context& context, const route_context& route)
{
    const auto writer = require_room_writer(context, route);
    auto input = read_message_input(context, route.request, true);
    store::message_store messages{context.db()};
    // A reply target must be a message of this same room, or the send fails with 400 before
    // anything is stored.
    if (input.reply_to_message_id) {
        const auto replied = messages.find(*input.reply_to_message_id);
        if (!replied || replied->kind != store::channel_kind::room || replied->channel_id != writer.room.id) {
            throw api_error{400, "The field 'replyToMessageId' names no message of this room."};
        }
    }
    // Only people who can read the room can be mentioned in it.
    std::vector<std::string> mentioned;
    for (const auto& user : input.mentioned_user_ids) {
        const auto role = context.communities().role_of(writer.room.community_id, user);
        // The author cannot mention themselves, and a user with no role in the community falls
        // under whatever room_permission_for allows for a missing role.
        if (user != writer.member.caller.user_id && room_permission_for(writer.room, role).can_read) {
            mentioned.push_back(user);
        }
    }
    store::new_message message{store::channel_kind::room, writer.room.id, writer.member.caller.user_id,
                               std::move(input.content), std::move(input.reply_to_message_id),
                               std::move(input.image_urls), std::move(input.file), std::nullopt, mentioned};
    // One commit for the message and the author's read mark: each commit waits for the disk.
    store::transaction work{context.db()};
    const auto stored = messages.insert(message, context.now_ms());
    // The author's read mark is set to the new message's own time, so their own message never
    // shows as unread to them.
    store::chat_room_store{context.db()}.mark_read(writer.room.id, writer.member.caller.user_id, stored.created_at);
    store_mentions(context, writer, stored, mentioned);
    // Live events are sent only after the commit, so if the commit fails no client sees the
    // message.
    work.commit();
    const auto json = room_message_json(context, writer, stored);
    context.events().to_group(room_group(writer.room.id), "ReceiveMessage", nlohmann::json::array({json}));
    announce_message(context, writer, stored, mentioned);
    return json_response(200, {{"success", true}, {"data", json}});
}

api_response edit_message(service_context& context, const route_context& route)
{
    // Editing needs only read access; ownership in own_message is what limits it.
    const auto reader = require_room_reader(context, route);
    const auto message = own_message(context, reader, route, "You can only edit your own messages.");
    const auto content = read_text_content(route.request);
    store::message_store messages{context.db()};
    messages.edit(message.id, content, context.now_ms());
    // The stored message is read back so the pushed state includes the edit exactly as saved.
    const auto json = room_message_json(context, reader, *messages.find(message.id));
    context.events().to_group(room_group(reader.room.id), "ReceiveMessage", nlohmann::json::array({json}));
    return json_response(200, {{"success", true}, {"message", "Message updated."}});
}

api_response delete_message(service_context& context, const route_context& route)
{
    const auto reader = require_room_reader(context, route);
    const auto message = own_message(context, reader, route, "You can only delete your own messages.");
    store::message_store messages{context.db()};
    messages.remove(message.id, context.now_ms());
    // The message can still be found after remove, and its deleted state is pushed to the room as
    // ReceiveMessage.
    const auto json = room_message_json(context, reader, *messages.find(message.id));
    context.events().to_group(room_group(reader.room.id), "ReceiveMessage", nlohmann::json::array({json}));
    return json_response(200, {{"success", true}, {"message", "Message deleted."}});
}

api_response toggle_reaction(service_context& context, const route_context& route)
{
    const auto reader = require_room_reader(context, route);
    const auto message = message_in_room(context, reader, route);
    // Unlike edits, reactions are allowed on other people's messages, but not on deleted ones.
    if (message.is_deleted) {
        throw api_error{404, "Message not found."};
    }
    const json_input body{route.request};
    const auto emoji = trim(body.optional_string("emoji").value_or(""));
    // The limit counts bytes after trimming: a thumbs-up emoji is 4 bytes, and anything over 64
    // bytes is refused.
    if (emoji.empty() || emoji.size() > max_emoji_bytes) {
        throw api_error{400, "The field 'emoji' must be one emoji."};
    }
    store::message_store messages{context.db()};
    // The same call adds the reaction or takes it away, depending on whether the caller already
    // has it.
    messages.toggle_reaction(message.id, reader.member.caller.user_id, emoji, context.now_ms());
    const auto json = room_message_json(context, reader, *messages.find(message.id));
    context.events().to_group(room_group(reader.room.id), "ReactionUpdated",
                              nlohmann::json::array({{{"id", message.id}, {"reactions", json["reactions"]}}}));
    return json_response(200, {{"success", true}, {"data", json}});
}

api_response upload_image(service_context& context, const route_context& route)
{
    // The writer check is only a gate; its result is not needed.
    require_room_writer(context, route);
    const auto url = store_uploaded_image(context, route.request, chat_image_max_bytes, "File size exceeds 10MB limit.");
    return json_response(200, {{"success", true}, {"imageUrl", url}});
}

api_response upload_file(service_context& context, const route_context& route)
{
    require_room_writer(context, route);
    const auto file = store_uploaded_file(context, route.request, chat_file_max_bytes, "File size exceeds 50MB limit.");
    return json_response(200, {{"success", true},
                               {"message", "File uploaded."},
                               {"fileUrl", file.url},
                               {"fileName", file.name},
                               {"fileSize", file.size},
                               {"contentType", file.content_type}});
}

// Videos go to an outside video host, which this local service does not have.
api_response upload_video(service_context& context, const route_context& route)
{
    require_room_writer(context, route);
    // The writer check still runs first, so a caller without write access gets a 403 instead of
    // this 503.
    throw api_error{503, "Video uploads are not available on this service."};
}

api_response video_status(service_context& context, const route_context& route)
{
    const auto reader = require_room_reader(context, route);
    const auto message = message_in_room(context, reader, route);
    return json_response(200, {{"success", true},
                               {"videoStatus", message.video_status.value_or(0)},
                               {"muxPlaybackId", message.mux_playback_id ? nlohmann::json(*message.mux_playback_id)
                                                                         : nlohmann::json(nullptr)}});
}

}  // namespace

void add_chat_message_routes(router& routes, const context_ptr& context)
{
    const auto bind = [&](auto handler) {
        // Each handler keeps its own copy of the shared pointer, so the context lives as long as
        // the routes do.
        return [context, handler](const route_context& route) { return handler(*context, route); };
    };
    const std::string base = "/api/community/{communityId}/chatrooms/{roomId}/messages";
    routes.add("GET", base, bind(get_messages));
    routes.add("POST", base, bind(send_message));
    // The body limit for the route is the file limit plus the framing allowance: 10,485,760 +
    // 65,536 = 10,551,296 bytes.
    routes.add("POST", base + "/upload-image", bind(upload_image), chat_image_max_bytes + form_overhead);
    routes.add("POST", base + "/upload-file", bind(upload_file), chat_file_max_bytes + form_overhead);
    routes.add("POST", base + "/upload-video", bind(upload_video));
    routes.add("PUT", base + "/{messageId}", bind(edit_message));
    routes.add("DELETE", base + "/{messageId}", bind(delete_message));
    routes.add("POST", base + "/{messageId}/reactions", bind(toggle_reaction));
    routes.add("GET", base + "/{messageId}/video-status", bind(video_status));
}

}  // namespace cloverhub::api
