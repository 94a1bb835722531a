/*
 * Implements password hashing with libsodium's Argon2id string format, whose encoded output
 * carries its own limits and salt, so verify needs only that string.
 */
#include "security/password_hasher.hpp"

#include <sodium.h>

#include <array>
#include <string>

namespace cloverhub::security {

password_hasher::password_hasher(strength level)
    : opslimit_(level == strength::fast ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE),
      memlimit_(level == strength::fast ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE)
{
}

std::optional<std::string> password_hasher::hash(std::string_view password) const
{
    std::array<char, crypto_pwhash_STRBYTES> encoded{};
    // A nonzero result is reported as no hash; the encoded text ends at the first NUL in the
    // zeroed buffer.
    if (crypto_pwhash_str_alg(encoded.data(), password.data(), password.size(), opslimit_, memlimit_,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return std::nullopt;
    }
    return std::string{encoded.data()};
}

bool password_hasher::verify(std::string_view encoded_hash, std::string_view password) const
{
    // libsodium wants a NUL-terminated hash of bounded length.
    if (encoded_hash.size() >= crypto_pwhash_STRBYTES) {
        // A string this long cannot be a valid encoded hash, so it is refused without being
        // copied.
        return false;
    }
    const std::string terminated{encoded_hash};
    return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

}  // namespace cloverhub::security
