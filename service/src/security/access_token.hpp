#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace cloverhub::security {

/// Size of the key that signs access tokens.
inline constexpr std::size_t signing_key_bytes = 32;

/// A signing key for access tokens.
using signing_key = std::array<unsigned char, signing_key_bytes>;

/// What an access token says about its bearer.
struct access_claims {
    /// The signed-in user's id.
    std::string user_id;
    /// The session (refresh-token family) the token was issued for.
    std::string session_id;
    /// Expiry in milliseconds since 1970, UTC.
    std::int64_t expires_at_ms = 0;
};

/// Why a token was refused.
enum class token_problem { malformed, bad_signature, expired };

/// Issues and checks short-lived access tokens: "v1.<claims>.<HMAC-SHA-256>", both parts URL-safe base64.
///
/// The client treats the token as opaque; only this service reads it.
class access_token_signer {
public:
    /// Creates a signer with the service's secret key.
    explicit access_token_signer(const signing_key& key);

    /// Returns the token for the claims.
    [[nodiscard]] std::string issue(const access_claims& claims) const;

    /// Checks signature and expiry at the given time and returns the claims.
    [[nodiscard]] std::expected<access_claims, token_problem> verify(std::string_view token, std::int64_t now_ms) const;

private:
    [[nodiscard]] std::string mac(std::string_view payload) const;

    signing_key key_;
};

}  // namespace cloverhub::security
