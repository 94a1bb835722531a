#pragma once

#include <string_view>

// Format rules shared by the account and community endpoints.
namespace cloverhub::api {

/// Checks the address the way the client does: text without blanks or "@", one "@", then text, a dot and text.
[[nodiscard]] bool is_valid_email(std::string_view email);

/// Checks a username: 3 to 30 letters, digits or underscores.
[[nodiscard]] bool is_valid_username(std::string_view username);

/// Checks a colour of the form "#" followed by six hexadecimal digits.
[[nodiscard]] bool is_hex_color(std::string_view color);

}  // namespace cloverhub::api
