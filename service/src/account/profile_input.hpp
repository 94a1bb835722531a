#pragma once

#include "account/user_store.hpp"
#include "common/json_input.hpp"

#include <string_view>

// The rules of a profile save, apart from the username's uniqueness, which needs the store.
namespace cloverhub::api {

/// Returns true for an absolute http or https address with a host and no blank or control character.
[[nodiscard]] bool is_web_address(std::string_view text);

/// Reads a profile save into a partial change.
///
/// A member left out stays as it is; "" or null clears an optional text, returns the colour to its
/// default and is refused for the names. Images change only through their uploads. Any refusal is
/// an api_error 400 naming the field, thrown before anything is stored.
[[nodiscard]] store::profile_update read_profile_update(const json_input& body);

}  // namespace cloverhub::api
