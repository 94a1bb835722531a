#include "messaging/attachment_addresses.hpp"

#include "common/api_error.hpp"
#include "uploads/upload_records.hpp"
#include "common/text_checks.hpp"
#include "uploads/upload_store.hpp"

#include <optional>
#include <string>

namespace cloverhub::api {

namespace {

// The stored file name that an address of this service's uploads ends in.
std::optional<std::string_view> upload_name(service_context& context, std::string_view url)
{
    const auto prefix = context.public_url() + "/uploads/";
    if (!url.starts_with(prefix)) return std::nullopt;
    const auto name = url.substr(prefix.size());
    if (name.empty() || name.find_first_of("/?#") != std::string_view::npos) return std::nullopt;
    return name;
}

}  // namespace

void check_attachment_address(service_context& context, std::string_view url, std::string_view sender_id,
                              attachment_kind kind, std::string_view field)
{
    const std::string quoted = "The field '" + std::string{field} + "'";
    if (has_control_characters(url)) {
        throw api_error{400, quoted + " must not contain control characters."};
    }
    const auto name = upload_name(context, url);
    const auto upload = name ? store::upload_records{context.db()}.find(*name) : std::nullopt;
    // A missing upload and someone else's get the same answer, so nobody learns which names exist.
    const bool fits = upload && upload->owner_id == sender_id &&
                      (kind == attachment_kind::any_file || uploads::upload_store::is_image_name(upload->name));
    if (!fits) {
        throw api_error{400, quoted + (kind == attachment_kind::image ? " must hold images you uploaded."
                                                                      : " must be a file you uploaded.")};
    }
}

}  // namespace cloverhub::api
