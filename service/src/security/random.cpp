/*
 * Wraps libsodium's random source, base64 and SHA-256 into the identifiers and tokens the service
 * hands out and stores: GUIDs, URL-safe tokens and their hexadecimal digests.
 */
#include "security/random.hpp"

#include <sodium.h>

#include <array>
#include <cctype>

namespace cloverhub::security {

bool initialise_crypto()
{
    return sodium_init() >= 0;
}

std::string new_guid()
{
    std::array<unsigned char, 16> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    // Forces the version nibble to 4 and the top two bits of byte 8 to 10, as version 4 GUIDs
    // require; 0xAB becomes 0x4B, and 0xFF becomes 0xBF.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
    // 32 hex digits plus the NUL that sodium_bin2hex writes.
    std::array<char, 33> hex{};
    sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
    const std::string_view h{hex.data(), 32};
    std::string guid;
    guid.reserve(36);
    guid.append(h.substr(0, 8)).append("-").append(h.substr(8, 4)).append("-");
    guid.append(h.substr(12, 4)).append("-").append(h.substr(16, 4)).append("-");
    guid.append(h.substr(20, 12));
    return guid;
}

std::string new_token(std::size_t bytes)
{
    std::string raw(bytes, '\0');
    randombytes_buf(raw.data(), raw.size());
    // With the default 32 bytes the token is 43 characters.
    return base64url(raw);
}

std::string token_digest(std::string_view token)
{
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(token.data()), token.size());
    std::array<char, crypto_hash_sha256_BYTES * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    return std::string{hex.data(), crypto_hash_sha256_BYTES * 2};
}

std::string base64url(std::string_view bytes)
{
    constexpr int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
    // The encoded length counts a terminating NUL, so 32 bytes give 44 here and 43 after the
    // resize.
    std::string text(sodium_base64_encoded_len(bytes.size(), variant), '\0');
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      variant);
    text.resize(text.size() - 1);  // the terminating NUL
    return text;
}

bool from_base64url(std::string_view text, std::string& bytes)
{
    // Decoded output is always shorter than its text, so text.size() bytes are enough.
    bytes.assign(text.size(), '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    // Decoding stops at the first character outside the alphabet; requiring end to reach the
    // text's end makes trailing junk a failure.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(),
                          nullptr, &length, &end, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
        end != text.data() + text.size()) {
        return false;
    }
    bytes.resize(length);
    return true;
}

bool is_guid(std::string_view text)
{
    if (text.size() != 36) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only dash positions and hex digits are checked, so upper case passes.
        const bool dash_position = i == 8 || i == 13 || i == 18 || i == 23;
        const auto c = static_cast<unsigned char>(text[i]);
        if (dash_position ? c != '-' : !std::isxdigit(c)) {
            return false;
        }
    }
    return true;
}

}  // namespace cloverhub::security
