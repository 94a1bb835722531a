#pragma once

#include "store/database.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace cloverhub::store {

/// Writes a list of addresses as the JSON array text that one column holds, so that no character
/// inside an entry can split it into several.
[[nodiscard]] std::string encode_url_list(const std::vector<std::string>& urls);

/// Reads what encode_url_list wrote; anything else reads as no addresses.
[[nodiscard]] std::vector<std::string> decode_url_list(std::string_view stored);

/// Schema step: rewrites message image lists that were stored joined by line breaks as JSON arrays.
///
/// An entry that smuggled itself in through a line break is dropped: only entries shaped like an
/// address of this service's uploads are kept, and a list left empty becomes NULL.
void convert_joined_image_lists(database& db);

}  // namespace cloverhub::store
