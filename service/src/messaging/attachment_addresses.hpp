#pragma once

#include "service_context.hpp"

#include <string_view>

namespace cloverhub::api {

/// What an attachment address must name.
enum class attachment_kind { image, any_file };

/// Checks that the address names an upload of this service that the sender made (an image, when
/// the kind asks for one). Throws api_error 400 naming the field otherwise, and for any control
/// character, which no address of ours holds.
///
/// Every reader's client fetches the address, so a message must never carry one of the sender's
/// choosing, nor another user's upload.
void check_attachment_address(service_context& context, std::string_view url, std::string_view sender_id,
                              attachment_kind kind, std::string_view field);

}  // namespace cloverhub::api
