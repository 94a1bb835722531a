#pragma once

#include "api_message.hpp"
#include "messaging/message_store.hpp"
#include "messaging/notification_store.hpp"
#include "router.hpp"
#include "service_context.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the message endpoints of chat rooms, direct-message conversations and support inboxes do alike.
namespace cloverhub::api {

/// Size limits of message attachments.
namespace attachment_limits {
/// Largest image attached to a message.
inline constexpr std::size_t max_image_bytes = 10 * 1024 * 1024;
/// Largest file of any type attached to a message.
inline constexpr std::size_t max_file_bytes = 50 * 1024 * 1024;
/// Room for the multipart framing around the file itself.
inline constexpr std::size_t form_overhead = 64 * 1024;
}  // namespace attachment_limits

/// The message text as a notification or list quotes it: the attachments-only marker reads as empty.
[[nodiscard]] std::string quoted_text(const std::string& content);

/// At most max_characters of the text, with "..." added when it was cut.
[[nodiscard]] std::string shortened(std::string_view text, std::size_t max_characters);

/// Notification fields about something the author did, with the author's picture, colour and initials.
[[nodiscard]] store::notification_fields notification_by(service_context& context, std::string_view author_id,
                                                         std::string type, std::string title, std::string message);

/// The answer to a history request: the page's messages, whether older ones exist and the oldest time.
[[nodiscard]] api_response history_answer(nlohmann::json messages, bool has_more,
                                          std::optional<std::int64_t> oldest_ms);

/// The message named by the route's {messageId} when it belongs to the channel; throws 404 otherwise.
[[nodiscard]] store::message_record channel_message(service_context& context, const route_context& route,
                                                    store::channel_kind kind, std::string_view channel_id);

/// The live message named by the route's {messageId} in the channel; throws 404 when there is none or
/// it is deleted. With a refusal, the user must be its author, or 403 with the refusal is thrown.
[[nodiscard]] store::message_record own_channel_message(service_context& context, const route_context& route,
                                                        store::channel_kind kind, std::string_view channel_id,
                                                        std::string_view user_id, std::string_view refusal);

/// Throws 400 when a reply names a message outside the channel; channel_noun names the channel in the text.
void check_reply_target(service_context& context, const std::optional<std::string>& reply_to_message_id,
                        store::channel_kind kind, std::string_view channel_id, std::string_view channel_noun);

/// Replaces the message's text with the request's `content` and returns the message as it is now.
[[nodiscard]] store::message_record edit_text_of(service_context& context, const api_request& request,
                                                 std::string_view message_id);

/// Marks the message deleted and returns it as it is now.
[[nodiscard]] store::message_record delete_message_of(service_context& context, std::string_view message_id);

/// Toggles the user's reaction named by the request's `emoji` on the message and returns the message
/// as it is now; throws 400 when the emoji is missing or too long.
[[nodiscard]] store::message_record toggle_reaction_of(service_context& context, const api_request& request,
                                                       std::string_view message_id, std::string_view user_id);

/// The ReactionUpdated argument: the message id and its reactions taken from the message JSON.
[[nodiscard]] nlohmann::json reaction_event(std::string_view message_id, const nlohmann::json& message);

/// Stores the image of an upload form as the owner's attachment and answers its URL.
[[nodiscard]] api_response image_attachment_answer(service_context& context, const api_request& request,
                                                   std::string_view owner_id);

/// Stores the file of an upload form as the owner's attachment and answers its URL, name, size and type.
[[nodiscard]] api_response file_attachment_answer(service_context& context, const api_request& request,
                                                  std::string_view owner_id);

}  // namespace cloverhub::api
