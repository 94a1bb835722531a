/*
 * Each message loader here answers 404 for anything outside the given channel kind and id. The
 * edit, delete and reaction helpers act through the message store and then read the message back,
 * so callers answer and broadcast its current state. The attachment helpers stage an upload, build
 * the answer and only then keep the upload.
 */
#include "messaging/channel_messages.hpp"

#include "common/api_error.hpp"
#include "common/json_input.hpp"
#include "common/request_info.hpp"
#include "common/views.hpp"
#include "messaging/message_input.hpp"
#include "messaging/message_views.hpp"
#include "uploads/upload_helpers.hpp"

namespace cloverhub::api {

namespace {

// Longest emoji sequence a reaction may carry, in bytes.
constexpr std::size_t max_emoji_bytes = 64;
// The attachments-only marker that the client sends as text.
constexpr std::string_view zero_width_space = "\u200B";

}  // namespace

std::string quoted_text(const std::string& content)
{
    // Compares the whole text with the zero-width space that the client sends for messages that
    // hold only attachments. Any other text, even one that contains it, passes unchanged.
    return content == zero_width_space ? std::string{} : content;
}

std::string shortened(std::string_view text, std::size_t max_characters)
{
    // Counts and cuts by characters, not bytes. With a maximum of 10, a 12-character text becomes
    // its first 10 characters plus "...", while a 10-character text is returned whole.
    return character_count(text) > max_characters ? character_prefix(text, max_characters) + "..." : std::string{text};
}

store::notification_fields notification_by(service_context& context, std::string_view author_id, std::string type,
                                           std::string title, std::string message)
{
    const auto author = store::user_store{context.db()}.find_by_id(author_id);
    const auto name = display_name(context, author_id);
    store::notification_fields fields;
    fields.type = std::move(type);
    fields.title = std::move(title);
    fields.message = std::move(message);
    // Picture and colour come only from an author who is found, and the picture only from a stored
    // profileImageUrl. Initials are made from the display name in every case.
    if (author) {
        if (const auto image = author->texts.find("profileImageUrl"); image != author->texts.end()) {
            fields.avatar_url = image->second;
        }
        fields.avatar_color = author->profile_color;
    }
    fields.avatar_initials = initials_of(name);
    return fields;
}

api_response history_answer(nlohmann::json messages, bool has_more, std::optional<std::int64_t> oldest_ms)
{
    // When there is no oldest time, as for an empty page, it is sent as null.
    return json_response(
        200, {{"success", true},
              {"messages", std::move(messages)},
              {"hasMore", has_more},
              {"oldestTimestamp", oldest_ms ? nlohmann::json(iso_time(*oldest_ms)) : nlohmann::json(nullptr)}});
}

store::message_record channel_message(service_context& context, const route_context& route, store::channel_kind kind,
                                      std::string_view channel_id)
{
    const auto key = decode_segment(route.params.at("messageId"));
    auto message = key ? store::message_store{context.db()}.find(*key) : std::nullopt;
    // A wrong kind, another channel and a missing or undecodable key all give the same 404, so a
    // message id from another channel looks no different from a made-up one.
    if (!message || message->kind != kind || message->channel_id != channel_id) {
        throw api_error{404, "Message not found."};
    }
    return std::move(*message);
}

store::message_record own_channel_message(service_context& context, const route_context& route,
                                          store::channel_kind kind, std::string_view channel_id,
                                          std::string_view user_id, std::string_view refusal)
{
    auto message = channel_message(context, route, kind, channel_id);
    if (message.is_deleted) {
        throw api_error{404, "Message not found."};
    }
    // An empty refusal skips the author check. Deleted messages were already refused above in
    // every case.
    if (!refusal.empty() && message.author_id != user_id) {
        throw api_error{403, std::string{refusal}};
    }
    return message;
}

void check_reply_target(service_context& context, const std::optional<std::string>& reply_to_message_id,
                        store::channel_kind kind, std::string_view channel_id, std::string_view channel_noun)
{
    if (!reply_to_message_id) return;
    const auto replied = store::message_store{context.db()}.find(*reply_to_message_id);
    // The replied message must be in a channel of the same kind and id.
    if (!replied || replied->kind != kind || replied->channel_id != channel_id) {
        throw api_error{400,
                        "The field 'replyToMessageId' names no message of this " + std::string{channel_noun} + "."};
    }
}

store::message_record edit_text_of(service_context& context, const api_request& request, std::string_view message_id)
{
    const auto content = read_text_content(request);
    store::message_store messages{context.db()};
    messages.edit(message_id, content, context.now_ms());
    // Read back after the edit, so the caller gets the text and edit time as stored.
    return *messages.find(message_id);
}

store::message_record delete_message_of(service_context& context, std::string_view message_id)
{
    store::message_store messages{context.db()};
    // remove stamps the deletion with the current time. The record can still be found afterwards,
    // and the read-back relies on that.
    messages.remove(message_id, context.now_ms());
    return *messages.find(message_id);
}

store::message_record toggle_reaction_of(service_context& context, const api_request& request,
                                         std::string_view message_id, std::string_view user_id)
{
    const json_input body{request};
    // The emoji is trimmed before the check. The limit counts bytes, so a sequence of several code
    // points fits as long as it stays within 64 bytes.
    const auto emoji = trim(body.optional_string("emoji").value_or(""));
    if (emoji.empty() || emoji.size() > max_emoji_bytes) {
        throw api_error{400, "The field 'emoji' must be one emoji."};
    }
    store::message_store messages{context.db()};
    messages.toggle_reaction(message_id, user_id, emoji, context.now_ms());
    return *messages.find(message_id);
}

nlohmann::json reaction_event(std::string_view message_id, const nlohmann::json& message)
{
    // Copies only the reactions from the message JSON the caller already built.
    return {{"id", message_id}, {"reactions", message["reactions"]}};
}

api_response image_attachment_answer(service_context& context, const api_request& request, std::string_view owner_id)
{
    auto upload = stage_uploaded_image(context, request, owner_id, attachment_limits::max_image_bytes,
                                       "File size exceeds 10MB limit.");
    // The answer is built before keep, so the staged upload is kept only once the answer exists.
    auto answer = json_response(200, {{"success", true}, {"imageUrl", upload.url()}});
    upload.keep();
    return answer;
}

api_response file_attachment_answer(service_context& context, const api_request& request, std::string_view owner_id)
{
    auto file = stage_uploaded_file(context, request, owner_id, attachment_limits::max_file_bytes,
                                    "File size exceeds 50MB limit.");
    auto answer = json_response(200, {{"success", true},
                                      {"message", "File uploaded."},
                                      {"fileUrl", file.upload.url()},
                                      {"fileName", file.name},
                                      {"fileSize", file.size},
                                      {"contentType", file.content_type}});
    file.upload.keep();
    return answer;
}

}  // namespace cloverhub::api
