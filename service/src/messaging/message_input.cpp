/*
 * Turns a message write body into checked fields, throwing a 400 api_error at the first field that
 * breaks a rule. Text is trimmed and measured in characters, not bytes. Attachments are checked as
 * the sender's own uploads before the text rule runs, because whether empty text is allowed
 * depends on whether any image or file came with it. Edit and plain text bodies go through
 * read_text_content, which allows no attachments, so empty text is always rejected there.
 */
#include "messaging/message_input.hpp"

#include "common/api_error.hpp"
#include "common/json_input.hpp"
#include "messaging/attachment_addresses.hpp"
#include "messaging/message_views.hpp"
#include "security/random.hpp"

#include <nlohmann/json.hpp>

namespace cloverhub::api {

namespace {

// An absent or null field gives an empty list; the count is checked before the items, so an
// overlong list fails even when its entries are not strings.
std::vector<std::string> string_list(const nlohmann::json& body, const char* name, std::size_t max_items)
{
    std::vector<std::string> items;
    const auto found = body.find(name);
    if (found == body.end() || found->is_null()) return items;
    if (!found->is_array()) throw api_error{400, std::string{"The field '"} + name + "' must be a list of strings."};
    if (found->size() > max_items) {
        throw api_error{
            400, std::string{"The field '"} + name + "' holds at most " + std::to_string(max_items) + " entries."};
    }
    for (const auto& item : *found) {
        if (!item.is_string()) throw api_error{400, std::string{"The field '"} + name + "' must be a list of strings."};
        items.push_back(item.get<std::string>());
    }
    return items;
}

}  // namespace

void check_message_text(const std::string& content, bool has_attachments)
{
    if (content.empty() && !has_attachments) {
        throw api_error{400, "The field 'content' is required."};
    }
    // The limit counts code points, not bytes: 4000 two-byte characters (8000 bytes) pass, while
    // 4001 ASCII characters fail.
    if (character_count(content) > message_limits::max_characters) {
        throw api_error{
            400, "The message is too long: at most " + std::to_string(message_limits::max_characters) + " characters."};
    }
}

std::string read_text_content(const api_request& request)
{
    const json_input body{request};
    auto content = trim(body.optional_string("content").value_or(""));
    check_message_text(content, false);
    return content;
}

message_input read_message_input(service_context& context, const api_request& request, std::string_view sender_id,
                                 bool allow_mentions)
{
    const json_input checked{request};
    const auto& body = checked.object();
    message_input input;
    input.content = trim(checked.optional_string("content").value_or(""));
    input.reply_to_message_id = checked.optional_string("replyToMessageId");
    // An empty reply id is treated as no reply at all.
    if (input.reply_to_message_id && input.reply_to_message_id->empty()) input.reply_to_message_id.reset();

    input.image_urls = string_list(body, "imageUrls", message_limits::max_images);
    for (const auto& url : input.image_urls) {
        check_attachment_address(context, url, sender_id, attachment_kind::image, "imageUrls");
    }
    if (const auto url = checked.optional_string("fileUrl"); url && !url->empty()) {
        check_attachment_address(context, *url, sender_id, attachment_kind::any_file, "fileUrl");
        // The file name is trimmed and falls back to File; a missing content type defaults to
        // application/octet-stream, and the size starts at 0.
        store::file_attachment file{*url, trim(checked.optional_string("fileName").value_or("")), 0,
                                    checked.optional_string("fileContentType").value_or("application/octet-stream")};
        if (file.name.empty()) file.name = "File";
        if (character_count(file.name) > message_limits::max_file_name || file.content_type.size() > 255) {
            throw api_error{400, "The field 'fileName' is too long."};
        }
        const auto size = body.find("fileSize");
        // A null or absent fileSize keeps 0; a fraction, a string or a negative number is
        // rejected.
        if (size != body.end() && !size->is_null()) {
            if (!size->is_number_integer() || size->get<std::int64_t>() < 0) {
                throw api_error{400, "The field 'fileSize' must be a whole number of bytes."};
            }
            file.size = size->get<std::int64_t>();
        }
        input.file = std::move(file);
    }
    // Without allow_mentions, any mentionedUserIds in the body are ignored rather than rejected.
    if (allow_mentions) {
        input.mentioned_user_ids = string_list(body, "mentionedUserIds", message_limits::max_mentions);
    }
    // A message that only carries attachments sends a zero-width space as its text.
    check_message_text(input.content, !input.image_urls.empty() || input.file.has_value());
    return input;
}

}  // namespace cloverhub::api
