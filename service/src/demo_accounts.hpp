#pragma once

#include <string>
#include <string_view>

namespace cloverhub {

class service_context;

/// Every demo account signs in with this password; README lists it.
inline constexpr std::string_view demo_password = "cloverhub-demo";

/// A demo account's fixed details; an empty username or bio is left unset.
struct demo_account {
    std::string_view email;
    std::string_view first_name;
    std::string_view last_name;
    std::string_view username;
    std::string_view bio;
    std::string_view color;
};

/// Creates the account with a confirmed address and the given password hash; returns its id.
std::string create_demo_account(service_context& context, const demo_account& account,
                                const std::string& password_hash);

}  // namespace cloverhub
