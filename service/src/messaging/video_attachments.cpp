/*
 * Ties message videos to the video host. When a video's state changes, message_video_changed
 * stores the new state on the message and re-sends the message either to its room group or to the
 * conversation's two users. read_video_caption and video_upload_answer shape the request text and
 * the response of a video upload.
 */
#include "messaging/video_attachments.hpp"

#include "common/json_input.hpp"
#include "community/community_store.hpp"
#include "messaging/chat_room_store.hpp"
#include "messaging/dm_store.hpp"
#include "messaging/message_input.hpp"
#include "messaging/message_store.hpp"
#include "messaging/message_views.hpp"

#include <nlohmann/json.hpp>

namespace cloverhub::api {

namespace {

// The attachments-only marker that the client also sends for a message without text.
constexpr std::string_view zero_width_space = "\u200B";

void announce_room_message(service_context& context, const store::message_record& message)
{
    const auto room = store::chat_room_store{context.db()}.find(message.channel_id);
    if (!room) return;
    // An author with no role in the room's community is presented with the member role rather than
    // leaving the message unannounced.
    const auto role = store::community_store{context.db()}
                          .role_of(room->community_id, message.author_id)
                          .value_or(store::community_role::member);
    context.events().to_group(
        "room:" + room->id, "ReceiveMessage",
        nlohmann::json::array({message_json(context, message, room->community_id, static_cast<int>(role))}));
}

void announce_direct_message(service_context& context, const store::message_record& message)
{
    const auto conversation = store::dm_store{context.db()}.find(message.channel_id);
    if (!conversation) return;
    // Direct messages carry "dm" in place of a community id.
    context.events().to_audience({"dm:" + conversation->id},
                                 {conversation->first_user_id, conversation->second_user_id}, "ReceiveMessage",
                                 nlohmann::json::array({message_json(context, message, "dm", 0)}));
}

}  // namespace

void message_video_changed(service_context& context, const store::video_record& video)
{
    store::message_store messages{context.db()};
    const auto message = messages.find(video.subject_id);
    // A missing or deleted message is left untouched and not announced, so a video that finishes
    // after deletion does not show the message again.
    if (!message || message->is_deleted) return;
    const bool ready = video.state == store::video_state::ready;
    // A playback id is passed only for a ready video; every other state passes none along with its
    // numeric state.
    messages.set_video(message->id, static_cast<std::int64_t>(video.state), ready ? video.playback_id : std::nullopt);
    // The message is read again after set_video so that the announcement carries the state and
    // playback id just stored.
    const auto changed = messages.find(message->id);
    // Any kind other than room is announced as a direct message.
    if (changed->kind == store::channel_kind::room) {
        announce_room_message(context, *changed);
    } else {
        announce_direct_message(context, *changed);
    }
}

std::string read_video_caption(const api_request& request)
{
    // A request without a body, or with blank content, gets the marker so that the message still
    // has text.
    if (request.body.empty()) return std::string{zero_width_space};
    auto content = trim(json_input{request}.optional_string("content").value_or(""));
    if (content.empty()) return std::string{zero_width_space};
    // Only a caption with real text goes through the length check, which throws 400 when it is too
    // long.
    check_message_text(content, true);
    return content;
}

api_response video_upload_answer(const video::opened_upload& upload, std::string_view message_id)
{
    return json_response(200, {{"success", true}, {"uploadUrl", upload.upload_url}, {"messageId", message_id}});
}

}  // namespace cloverhub::api
