/*
 * Checks a profile save body and turns it into a store::profile_update. Each body.text lookup has
 * two layers: the outer optional says whether the member was sent, and the inner one holds either
 * a value or a cleared state. Names, colour and theme are handled first, then the text and social
 * fields listed by the store. The username format is checked last. Any error throws, so a partial
 * update is never returned.
 */
#include "account/profile_input.hpp"

#include "account/account_rules.hpp"
#include "common/api_error.hpp"
#include "common/validation.hpp"
#include "store/text_fields.hpp"

#include <algorithm>
#include <cctype>
#include <ranges>

namespace cloverhub::api {

namespace {

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::ranges::equal(text.substr(0, prefix.size()), prefix,
                              [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

bool is_blank_or_control(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    // The space (0x20), every C0 control character and DEL all count as bad.
    return byte <= 0x20 || byte == 0x7f;
}

void check_length(std::string_view field, std::string_view value, std::size_t limit)
{
    if (value.size() > limit) {
        throw api_error{400, "The field '" + std::string{field} + "' is too long."};
    }
}

bool is_web_address_field(std::string_view name)
{
    return std::ranges::find(account_rules::web_address_fields, name) != account_rules::web_address_fields.end();
}

}  // namespace

bool is_web_address(std::string_view text)
{
    std::string_view rest;
    if (starts_with_ignoring_case(text, "https://")) {
        rest = text.substr(8);
    } else if (starts_with_ignoring_case(text, "http://")) {
        rest = text.substr(7);
    } else {
        return false;
    }
    // The host comes first: something before any path, query or fragment.
    const bool has_host = !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
    return has_host && std::ranges::none_of(text, is_blank_or_control);
}

store::profile_update read_profile_update(const json_input& body)
{
    store::profile_update update;
    for (const auto* field : {"firstName", "lastName"}) {
        if (auto change = body.text(field)) {
            // Clearing a name is refused here, although other texts may be cleared.
            if (!*change) {
                throw api_error{400, "First name and last name are required."};
            }
            check_length(field, **change, account_rules::name_max_length);
            (std::string_view{field} == "firstName" ? update.first_name : update.last_name) = std::move(**change);
        }
    }
    if (const auto color = body.text("profileColor")) {
        if (*color && !is_hex_color(**color)) {
            throw api_error{400, "The profile colour must be # followed by six hexadecimal digits."};
        }
        // A cleared colour is stored as the default colour rather than left empty.
        update.profile_color = color->value_or(std::string{account_rules::default_profile_color});
    }
    if (const auto theme = body.text("themePreference")) {
        // A null theme is refused; only exactly "light" or "dark" is accepted, with case counted.
        if (!*theme || (**theme != "light" && **theme != "dark")) {
            throw api_error{400, "The theme preference must be \"light\" or \"dark\"."};
        }
        update.theme_preference = **theme;
    }
    const auto take_text = [&](std::string_view name) {
        auto change = body.text(name);
        if (!change) {
            return;
        }
        // A cleared value skips the length and address checks and is stored as an empty inner
        // optional, which is how the update asks for a clear.
        if (*change) {
            check_length(name, **change, account_rules::text_max_length);
            if (is_web_address_field(name) && !is_web_address(**change)) {
                throw api_error{400, "The field '" + std::string{name} +
                                         "' must be a web address starting with http:// or https://."};
            }
        }
        update.texts.emplace(std::string{name}, std::move(*change));
    };
    for (const auto& field : store::user_text_fields) {
        // The two image URL fields are skipped, so they are ignored even when the body sends them.
        if (field.json_name != "profileImageUrl" && field.json_name != "heroImageUrl") {
            take_text(field.json_name);
        }
    }
    for (const auto& field : store::social_fields) {
        take_text(field.json_name);
    }
    // The format is checked only when the username is set to a value; clearing it passes here.
    if (const auto username = update.texts.find("username"); username != update.texts.end() && username->second) {
        if (!is_valid_username(*username->second)) {
            throw api_error{400, "Username must be 3-30 characters: letters, numbers, or underscores."};
        }
    }
    return update;
}

}  // namespace cloverhub::api
