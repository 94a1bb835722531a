/*
 * Computes a refresh token's successor as HMAC-SHA-256 of the token under a key derived once from
 * the master key, so one token always yields the same successor.
 */
#include "security/refresh_successor.hpp"

#include "security/random.hpp"

#include <sodium.h>

namespace cloverhub::security {

namespace {

// Labels this key among those derived from the service's secret; exactly crypto_kdf_CONTEXTBYTES.
constexpr char derivation_context[crypto_kdf_CONTEXTBYTES + 1] = "rtsucc01";
constexpr std::uint64_t derivation_id = 1;

static_assert(signing_key_bytes == crypto_kdf_KEYBYTES);
static_assert(crypto_auth_hmacsha256_KEYBYTES == 32);
// A successor is exactly as long as a random token.
static_assert(crypto_auth_hmacsha256_BYTES == token_bytes);

}  // namespace

refresh_successor::refresh_successor(const signing_key& master)
{
    // A fixed subkey id and context make the derived key the same across restarts yet different
    // from the master.
    crypto_kdf_derive_from_key(key_.data(), key_.size(), derivation_id, derivation_context, master.data());
}

std::string refresh_successor::of(std::string_view token) const
{
    std::array<unsigned char, crypto_auth_hmacsha256_BYTES> mac{};
    crypto_auth_hmacsha256(mac.data(), reinterpret_cast<const unsigned char*>(token.data()), token.size(), key_.data());
    return base64url({reinterpret_cast<const char*>(mac.data()), mac.size()});
}

}  // namespace cloverhub::security
