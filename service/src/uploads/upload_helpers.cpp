/*
 * Turns the file part of a multipart request into a pending upload. read_part parses and
 * size-checks the part, the two public functions add an image check or name and type checks, and
 * stage writes the bytes through the context's upload store and wraps them with owner and size.
 * Request faults become api_error 400 or 413, and a failed write becomes runtime_error.
 */
#include "uploads/upload_helpers.hpp"

#include "common/api_error.hpp"
#include "common/text_checks.hpp"
#include "messaging/message_input.hpp"
#include "messaging/message_views.hpp"
#include "uploads/multipart.hpp"

#include <stdexcept>

namespace cloverhub::api {

namespace {

// Declared content types longer than this are not believed.
constexpr std::size_t max_content_type_bytes = 127;

uploads::file_part read_part(const api_request& request, std::size_t max_bytes, std::string_view too_large)
{
    auto part = uploads::single_file(request.header("Content-Type").value_or(""), request.body);
    if (!part) {
        throw api_error{400, part.error()};
    }
    // The limit is checked after parsing, on the file content alone, so the form framing does not
    // count toward max_bytes.
    if (part->content.size() > max_bytes) {
        throw api_error{413, std::string{too_large}};
    }
    return std::move(*part);
}

// Multipart headers reach us as raw bytes, unlike JSON strings, which the parser has checked.
void check_header_text(std::string_view text, std::string_view what)
{
    if (!is_valid_utf8(text) || has_control_characters(text)) {
        throw api_error{400, "The file's " + std::string{what} + " must be UTF-8 text without control characters."};
    }
}

pending_upload stage(service_context& context, std::string_view bytes, std::string_view extension,
                     std::string_view owner_id)
{
    auto file = context.uploads().stage(bytes, extension);
    if (!file) {
        // A storage failure is thrown as runtime_error rather than api_error, which keeps it apart
        // from the 4xx answers.
        throw std::runtime_error(file.error());
    }
    return {context, std::move(*file), std::string{owner_id}, static_cast<std::int64_t>(bytes.size())};
}

}  // namespace

pending_upload stage_uploaded_image(service_context& context, const api_request& request, std::string_view owner_id,
                                    std::size_t max_bytes, std::string_view too_large)
{
    const auto part = read_part(request, max_bytes, too_large);
    const auto type = uploads::sniff_image(part.content);
    if (!type) {
        throw api_error{400, "Invalid file type. Only images are allowed."};
    }
    return stage(context, part.content, type->extension, owner_id);
}

pending_file stage_uploaded_file(service_context& context, const api_request& request, std::string_view owner_id,
                                 std::size_t max_bytes, std::string_view too_large)
{
    const auto part = read_part(request, max_bytes, too_large);
    // Images need no such check, because empty content matches no signature in sniff_image and is
    // refused there.
    if (part.content.empty()) {
        throw api_error{400, "The file is empty."};
    }
    check_header_text(part.file_name, "name");
    check_header_text(part.content_type, "type");
    // Cut to what a message accepts, so that the answer can be sent on as it is.
    auto name = character_prefix(part.file_name, message_limits::max_file_name);
    if (name.empty()) name = "File";
    auto type = part.content_type;
    // An empty declared type, or one of 128 bytes or more, falls back to the generic binary type.
    if (type.empty() || type.size() > max_content_type_bytes) {
        type = "application/octet-stream";
    }
    const auto image = uploads::sniff_image(part.content);
    // A recognised image keeps its image extension and is served as an image. Anything else is
    // stored as bin, which serve_upload sends as an attachment.
    return {stage(context, part.content, image ? image->extension : uploads::upload_store::binary_extension, owner_id),
            std::move(name), static_cast<std::int64_t>(part.content.size()), std::move(type)};
}

}  // namespace cloverhub::api
