#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Limits and lifetimes of the account endpoints.
namespace cloverhub::api::account_rules {

/// Shortest password accepted anywhere a password is chosen: registration, reset and change.
inline constexpr std::size_t new_password_min_length = 8;
/// Longest e-mail address accepted.
inline constexpr std::size_t email_max_length = 254;
/// Longest first or last name accepted.
inline constexpr std::size_t name_max_length = 100;
/// Longest free text accepted in a profile or community field.
inline constexpr std::size_t text_max_length = 5000;
/// Username length bounds.
inline constexpr std::size_t username_min_length = 3;
inline constexpr std::size_t username_max_length = 30;

/// How long an e-mail verification link stays valid.
inline constexpr std::chrono::hours verification_link_lifetime{48};
/// How long a password reset link stays valid.
inline constexpr std::chrono::hours reset_link_lifetime{1};

/// Purposes of mailed tokens as stored.
inline constexpr std::string_view verify_purpose = "verify-email";
inline constexpr std::string_view reset_purpose = "reset-password";

/// Profile members that hold an address the client opens; only http and https are stored.
inline constexpr std::array<std::string_view, 5> web_address_fields{"website", "linkedInUrl", "youTubeUrl",
                                                                    "facebookUrl", "discordUrl"};

/// Most communities a public profile lists; a person in more shows the newest memberships.
inline constexpr std::size_t public_profile_community_limit = 100;

/// Status posts a public profile carries; the page asks for the following ones in pages of this size.
inline constexpr std::int64_t public_profile_status_posts = 10;

/// Avatar colour of a new account.
inline constexpr std::string_view default_profile_color = "#5865f2";

}  // namespace cloverhub::api::account_rules
