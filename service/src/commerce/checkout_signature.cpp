/*
 * Computes and checks HMAC-SHA256 signatures with libsodium, in the form the header carries:
 * "sha256=" followed by lower-case hex.
 */
#include "commerce/checkout_signature.hpp"

#include <sodium.h>

#include <array>

namespace cloverhub::commerce {

namespace {

constexpr std::string_view scheme = "sha256=";

std::array<unsigned char, crypto_auth_hmacsha256_BYTES> digest(std::string_view secret, std::string_view body)
{
    std::array<unsigned char, crypto_auth_hmacsha256_BYTES> mac{};
    crypto_auth_hmacsha256_state state;
    // The secret is the HMAC key, and the body is streamed through the init, update and final
    // calls to give a 32-byte MAC.
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(secret.data()), secret.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(body.data()), body.size());
    crypto_auth_hmacsha256_final(&state, mac.data());
    return mac;
}

}  // namespace

std::string sign_event(std::string_view secret, std::string_view body)
{
    const auto mac = digest(secret, body);
    // The 32 bytes become 64 hex digits plus a terminator, so the full header value is 71
    // characters long.
    std::array<char, crypto_auth_hmacsha256_BYTES * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), mac.data(), mac.size());
    return std::string{scheme} + hex.data();
}

bool signature_matches(std::string_view secret, std::string_view body, std::string_view header)
{
    const auto expected = sign_event(secret, body);
    // The length is checked first because sodium_memcmp compares a fixed number of bytes. A header
    // of any other length, including an empty one, fails at once.
    if (header.size() != expected.size()) return false;
    return sodium_memcmp(expected.data(), header.data(), expected.size()) == 0;
}

}  // namespace cloverhub::commerce
