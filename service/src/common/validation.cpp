/*
 * Format checks for email addresses, usernames and hex colours. Each is a pure test on the text,
 * with limits taken from account_rules.
 */
#include "common/validation.hpp"

#include "account/account_rules.hpp"

#include <algorithm>
#include <cctype>

namespace cloverhub::api {

namespace {

bool is_blank_or_at(char c)
{
    return c == '@' || std::isspace(static_cast<unsigned char>(c));
}

}  // namespace

bool is_valid_email(std::string_view email)
{
    if (email.size() > account_rules::email_max_length) {
        return false;
    }
    // Only the first '@' splits the address; a second one lands in the domain and fails the
    // blank-or-at test.
    const auto at = email.find('@');
    if (at == 0 || at == std::string_view::npos) {
        return false;
    }
    const auto local = email.substr(0, at);
    const auto domain = email.substr(at + 1);
    if (std::ranges::any_of(local, is_blank_or_at) || std::ranges::any_of(domain, is_blank_or_at)) {
        return false;
    }
    // Some dot must have text on both sides of it within the domain.
    for (std::size_t dot = domain.find('.'); dot != std::string_view::npos; dot = domain.find('.', dot + 1)) {
        if (dot > 0 && dot + 1 < domain.size()) {
            return true;
        }
    }
    return false;
}

bool is_valid_username(std::string_view username)
{
    return username.size() >= account_rules::username_min_length &&
           username.size() <= account_rules::username_max_length && std::ranges::all_of(username, [](char c) {
               // The < 0x80 test keeps letters outside ASCII out even where the locale's isalnum
               // accepts them.
               return (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80) || c == '_';
           });
}

bool is_hex_color(std::string_view color)
{
    // Either case of hex digit passes; a short form such as "#abc" fails the length test.
    return color.size() == 7 && color.front() == '#' &&
           std::ranges::all_of(color.substr(1), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

}  // namespace cloverhub::api
