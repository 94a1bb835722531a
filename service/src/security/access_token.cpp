/*
 * Builds and checks bearer tokens made of a prefix, URL-safe base64 of the claims joined by a
 * separator, a dot, and URL-safe base64 of an HMAC-SHA-256 over that encoded text. issue and
 * verify share mac's key. verify checks the MAC before it decodes or parses the claims, so only
 * signed text is ever parsed.
 */
#include "security/access_token.hpp"

#include "security/random.hpp"

#include <sodium.h>

#include <charconv>

namespace cloverhub::security {

namespace {

constexpr std::string_view token_prefix = "v1.";
// Claims are joined with a character that cannot occur in a GUID or a number.
constexpr char claim_separator = '|';

}  // namespace

access_token_signer::access_token_signer(const signing_key& key) : key_(key)
{
}

std::string access_token_signer::issue(const access_claims& claims) const
{
    const std::string payload =
        claims.user_id + claim_separator + claims.session_id + claim_separator + std::to_string(claims.expires_at_ms);
    // The MAC covers the encoded text, not the raw claims, so verify can check it against the
    // token's bytes as they arrive; for user u, session s and expiry 1000 the payload is u|s|1000
    // and the MAC part is 43 characters.
    const std::string encoded = base64url(payload);
    return std::string{token_prefix} + encoded + "." + base64url(mac(encoded));
}

std::expected<access_claims, token_problem> access_token_signer::verify(std::string_view token,
                                                                        std::int64_t now_ms) const
{
    if (!token.starts_with(token_prefix)) {
        return std::unexpected{token_problem::malformed};
    }
    token.remove_prefix(token_prefix.size());
    const auto dot = token.find('.');
    if (dot == std::string_view::npos) {
        return std::unexpected{token_problem::malformed};
    }
    const auto encoded = token.substr(0, dot);
    std::string signature;
    // A signature that decodes to any length but 32 bytes counts as malformed, not bad, so the
    // check below always gets a full MAC.
    if (!from_base64url(token.substr(dot + 1), signature) || signature.size() != crypto_auth_hmacsha256_BYTES) {
        return std::unexpected{token_problem::malformed};
    }
    if (crypto_auth_hmacsha256_verify(reinterpret_cast<const unsigned char*>(signature.data()),
                                      reinterpret_cast<const unsigned char*>(encoded.data()), encoded.size(),
                                      key_.data()) != 0) {
        return std::unexpected{token_problem::bad_signature};
    }
    std::string payload;
    if (!from_base64url(encoded, payload)) {
        return std::unexpected{token_problem::malformed};
    }
    const auto first = payload.find(claim_separator);
    const auto second = payload.find(claim_separator, first == std::string::npos ? 0 : first + 1);
    if (first == std::string::npos || second == std::string::npos) {
        return std::unexpected{token_problem::malformed};
    }
    access_claims claims{payload.substr(0, first), payload.substr(first + 1, second - first - 1), 0};
    const auto expiry = std::string_view{payload}.substr(second + 1);
    // The expiry must fill the rest of the payload: 1000x or an empty remainder is malformed.
    const auto [end, error] = std::from_chars(expiry.data(), expiry.data() + expiry.size(), claims.expires_at_ms);
    if (error != std::errc{} || end != expiry.data() + expiry.size()) {
        return std::unexpected{token_problem::malformed};
    }
    // Expiry is checked after the signature, so a forged expired token is reported as
    // bad_signature; a token is already refused at the millisecond it expires.
    if (now_ms >= claims.expires_at_ms) {
        return std::unexpected{token_problem::expired};
    }
    return claims;
}

std::string access_token_signer::mac(std::string_view payload) const
{
    std::array<unsigned char, crypto_auth_hmacsha256_BYTES> out{};
    crypto_auth_hmacsha256(out.data(), reinterpret_cast<const unsigned char*>(payload.data()), payload.size(),
                           key_.data());
    return std::string{reinterpret_cast<const char*>(out.data()), out.size()};
}

}  // namespace cloverhub::security
