#pragma once

#include "common/json_input.hpp"
#include "messaging/message_views.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Reads of the money, counts and choices that commerce requests carry. Each throws api_error 400
// naming the field for anything else.
namespace cloverhub::api {

/// A sum in dollars as whole cents, from 0 up to the highest price; nothing when absent or null.
[[nodiscard]] std::optional<std::int64_t> optional_cents(const json_input& body, std::string_view name);

/// A whole number from least to most; nothing when absent or null.
[[nodiscard]] std::optional<std::int64_t> optional_count(const json_input& body, std::string_view name,
                                                         std::int64_t least, std::int64_t most);

/// The billing interval, "month" or "year"; required.
[[nodiscard]] std::string billing_interval(const json_input& body, std::string_view name);

/// A text of at most max_characters characters after trimming; nothing when absent, null or blank.
[[nodiscard]] std::optional<std::string> bounded_text(const json_input& body, std::string_view name,
                                                      std::size_t max_characters);

}  // namespace cloverhub::api
