#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Randomness and one-way digests from libsodium. sodium_init() must have run
// (the service context does it) before any of these is called.
namespace cloverhub::security {

/// Number of random bytes in a refresh, verification or reset token.
inline constexpr std::size_t token_bytes = 32;

/// Initialises libsodium; returns false when the system offers no randomness.
[[nodiscard]] bool initialise_crypto();

/// Returns a new random GUID (version 4) in lower-case 8-4-4-4-12 form.
[[nodiscard]] std::string new_guid();

/// Returns a new unguessable token, URL-safe base64 without padding.
[[nodiscard]] std::string new_token(std::size_t bytes = token_bytes);

/// Returns the hexadecimal SHA-256 of a token, the form in which tokens are stored.
[[nodiscard]] std::string token_digest(std::string_view token);

/// Encodes bytes as URL-safe base64 without padding.
[[nodiscard]] std::string base64url(std::string_view bytes);

/// Decodes URL-safe base64 without padding; returns false on malformed text.
[[nodiscard]] bool from_base64url(std::string_view text, std::string& bytes);

/// Returns true if the text has the 8-4-4-4-12 hexadecimal GUID form, in any case.
[[nodiscard]] bool is_guid(std::string_view text);

}  // namespace cloverhub::security
