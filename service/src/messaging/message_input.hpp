#pragma once

#include "api_message.hpp"
#include "messaging/message_store.hpp"
#include "service_context.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cloverhub::api {

/// Limits of what one message may carry.
namespace message_limits {
/// Longest message text, in characters.
inline constexpr std::size_t max_characters = 4000;
/// Most images on one message.
inline constexpr std::size_t max_images = 4;
/// Most users one message may mention.
inline constexpr std::size_t max_mentions = 50;
/// Longest attached file name, in characters.
inline constexpr std::size_t max_file_name = 255;
}  // namespace message_limits

/// A checked message write body.
struct message_input {
    std::string content;
    std::optional<std::string> reply_to_message_id;
    std::vector<std::string> image_urls;
    std::optional<store::file_attachment> file;
    std::vector<std::string> mentioned_user_ids;
};

/// Reads and checks a message write body; throws api_error 400 naming the field at the first
/// problem. Attachments must be the sender's own uploads.
[[nodiscard]] message_input read_message_input(service_context& context, const api_request& request,
                                               std::string_view sender_id, bool allow_mentions);

/// Reads and checks the { content } body of an edit or of a plain text message.
[[nodiscard]] std::string read_text_content(const api_request& request);

/// Checks a message text; throws api_error 400 when it is empty or too long.
void check_message_text(const std::string& content, bool has_attachments);

}  // namespace cloverhub::api
