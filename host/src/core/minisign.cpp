/*
 * Parses minisign public-key and signature files, each supplied as Base64 of the whole file text,
 * and verifies downloaded content against them with libsodium. Each parser Base64-decodes the
 * outer text, splits it into lines, checks the comment prefixes and decodes each key or signature
 * line to an exact size before copying its fields into the structs. verify then checks, in order,
 * that the raw form is allowed, that the key ids match, that the Ed25519 signature covers the
 * content or its BLAKE2b-512 hash, and that the global signature covers the signature bytes plus
 * the trusted comment.
 */
#include "core/minisign.hpp"

#include <sodium.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

namespace cloverhub::minisign {

// The file formats, as minisign writes them. A public-key file:
//   untrusted comment: <text>
//   Base64( "Ed" | key id (8 bytes) | Ed25519 public key (32 bytes) )
// A signature file:
//   untrusted comment: <text>
//   Base64( "Ed" or "ED" | key id (8 bytes) | Ed25519 signature (64 bytes) )
//   trusted comment: <text>
//   Base64( Ed25519 signature of the signature bytes followed by the trusted comment (64 bytes) )
// "ED" signs the BLAKE2b-512 hash of the file, "Ed" the file itself.

namespace {

constexpr std::string_view kUntrustedPrefix = "untrusted comment:";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";
constexpr std::string_view kKeyAlgorithm = "Ed";
constexpr std::string_view kHashedAlgorithm = "ED";
// These are the same two bytes as kKeyAlgorithm; the two forms differ from kHashedAlgorithm only
// in the case of the second letter.
constexpr std::string_view kRawAlgorithm = "Ed";
constexpr std::size_t kAlgorithmBytes = 2;
constexpr std::size_t kHashBytes = crypto_generichash_BYTES_MAX;  // 64: BLAKE2b-512
constexpr std::size_t kReadChunkBytes = 64 * 1024;

static_assert(crypto_sign_PUBLICKEYBYTES == 32 && crypto_sign_BYTES == 64 && kHashBytes == 64);

std::string_view trim(std::string_view text) {
    // Text made only of whitespace yields an empty view, because find_first_not_of returns npos.
    constexpr std::string_view kSpace = " \t\r\n";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

/// Strict Base64 (with padding) of the whole text, or nothing.
std::optional<std::vector<std::uint8_t>> from_base64(std::string_view text) {
    // sodium_init may be called repeatedly; a negative result means libsodium could not start, and
    // decoding then fails.
    if (sodium_init() < 0) return std::nullopt;
    // Four Base64 characters decode to at most three bytes, so this size always holds the output;
    // 8 characters get 9 bytes.
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    bytes.resize(length);
    return bytes;
}

/// The file's lines without their line ends; a final line end adds no empty line.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        auto line = text.substr(0, end);
        // CRLF files are accepted: "a\r\nb\n" gives the two lines "a" and "b".
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

template <std::size_t N>
void copy_into(std::array<std::uint8_t, N>& out, const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    // Callers check the vector's size first, so offset + N never runs past its end.
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), N, out.begin());
}

std::string_view algorithm_of(const std::vector<std::uint8_t>& bytes) {
    // Views the first two bytes as text; callers check the length before calling.
    return {reinterpret_cast<const char*>(bytes.data()), kAlgorithmBytes};
}

std::expected<std::string, std::string> decoded_file(std::string_view base64_file, std::string_view what) {
    // Trimming removes whitespace and line ends around the configured Base64 before the strict
    // decoder sees it.
    const auto bytes = from_base64(trim(base64_file));
    if (!bytes) return std::unexpected("the " + std::string(what) + " is not valid Base64");
    return std::string(bytes->begin(), bytes->end());
}

bool verifies(const std::array<std::uint8_t, 64>& signature, const std::uint8_t* message, std::size_t length,
              const PublicKey& key) {
    return crypto_sign_verify_detached(signature.data(), message, length, key.key.data()) == 0;
}

}  // namespace

std::expected<PublicKey, std::string> parse_public_key(std::string_view base64_file) {
    const auto file = decoded_file(base64_file, "updater public key");
    if (!file) return std::unexpected(file.error());
    const auto lines = lines_of(*file);
    const std::string not_a_key = "the updater public key is not a minisign public key";
    // The file must hold exactly the comment line and the key line; a final line end adds no third
    // line.
    if (lines.size() != 2 || !lines[0].starts_with(kUntrustedPrefix)) return std::unexpected(not_a_key);
    const auto bytes = from_base64(lines[1]);
    // 2 algorithm bytes + 8 key-id bytes + 32 key bytes = 42; the size test runs before
    // algorithm_of, which reads two bytes.
    if (!bytes || bytes->size() != kAlgorithmBytes + kKeyIdBytes + 32 || algorithm_of(*bytes) != kKeyAlgorithm) {
        return std::unexpected(not_a_key);
    }
    PublicKey key;
    copy_into(key.key_id, *bytes, kAlgorithmBytes);
    copy_into(key.key, *bytes, kAlgorithmBytes + kKeyIdBytes);
    return key;
}

std::expected<Signature, std::string> parse_signature(std::string_view base64_file) {
    const auto file = decoded_file(base64_file, "update signature");
    if (!file) return std::unexpected(file.error());
    const auto lines = lines_of(*file);
    const std::string not_a_signature = "the update signature is not a minisign signature";
    // The expected lines are the untrusted comment, the signature, the trusted comment and the
    // global signature.
    if (lines.size() != 4 || !lines[0].starts_with(kUntrustedPrefix) || !lines[2].starts_with(kTrustedPrefix)) {
        return std::unexpected(not_a_signature);
    }
    const auto main = from_base64(lines[1]);
    const auto global = from_base64(lines[3]);
    // The signature line must decode to 2 + 8 + 64 = 74 bytes, and the global line to exactly 64.
    if (!main || main->size() != kAlgorithmBytes + kKeyIdBytes + 64 || !global || global->size() != 64) {
        return std::unexpected(not_a_signature);
    }
    Signature signature;
    const auto algorithm = algorithm_of(*main);
    if (algorithm == kHashedAlgorithm) {
        signature.form = SignedOver::Blake2bHash;
    } else if (algorithm == kRawAlgorithm) {
        signature.form = SignedOver::RawFile;
    } else {
        return std::unexpected(std::string("the update signature uses an unknown algorithm"));
    }
    copy_into(signature.key_id, *main, kAlgorithmBytes);
    copy_into(signature.signature, *main, kAlgorithmBytes + kKeyIdBytes);
    // The prefix includes its trailing space, so the stored comment starts after it; these exact
    // bytes are what the global signature is checked over.
    signature.trusted_comment = lines[2].substr(kTrustedPrefix.size());
    copy_into(signature.global_signature, *global, 0);
    return signature;
}

std::string key_id_text(const std::array<std::uint8_t, kKeyIdBytes>& key_id) {
    // minisign prints the identifier as a little-endian 64-bit number.
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    // Walks the bytes from last to first: the id 01 02 03 04 05 06 07 08 prints as
    // "0807060504030201".
    for (auto byte = key_id.rbegin(); byte != key_id.rend(); ++byte) {
        text += kDigits[*byte >> 4];
        text += kDigits[*byte & 0x0f];
    }
    return text;
}

std::expected<void, std::string> verify(const PublicKey& key, const Signature& signature, std::istream& content,
                                        bool allow_raw_file_form) {
    if (sodium_init() < 0) return std::unexpected(std::string("the signature library cannot start"));
    // This refusal happens before any reading, so the content stays unread.
    if (signature.form == SignedOver::RawFile && !allow_raw_file_form) {
        return std::unexpected(std::string("the update signature uses the legacy form, which this build refuses"));
    }
    // The ids are compared before any cryptography, so a wrong key gets a message naming both ids.
    if (signature.key_id != key.key_id) {
        return std::unexpected("the update was signed with another key (key id " + key_id_text(signature.key_id) +
                               ", expected " + key_id_text(key.key_id) + ")");
    }
    bool matches = false;
    if (signature.form == SignedOver::RawFile) {
        // The raw form signs the whole file, so the whole stream is read into memory at once.
        const std::string message{std::istreambuf_iterator<char>(content), std::istreambuf_iterator<char>()};
        matches =
            verifies(signature.signature, reinterpret_cast<const std::uint8_t*>(message.data()), message.size(), key);
    } else {
        crypto_generichash_state state;
        crypto_generichash_init(&state, nullptr, 0, kHashBytes);
        std::vector<char> chunk(kReadChunkBytes);
        // A final partial chunk sets failbit while gcount stays positive, so it is still hashed;
        // the next read gets nothing and ends the loop. A 100 KiB file is hashed as 64 KiB and
        // then 36 KiB.
        while (content.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || content.gcount() > 0) {
            crypto_generichash_update(&state, reinterpret_cast<const std::uint8_t*>(chunk.data()),
                                      static_cast<std::size_t>(content.gcount()));
        }
        std::array<std::uint8_t, kHashBytes> hash{};
        crypto_generichash_final(&state, hash.data(), hash.size());
        matches = verifies(signature.signature, hash.data(), hash.size(), key);
    }
    // Only bad() counts as a read error; the eof and fail bits set by reaching the end are
    // expected here.
    if (content.bad()) return std::unexpected(std::string("the downloaded update could not be read"));
    if (!matches) return std::unexpected(std::string("the update signature does not match the downloaded file"));

    // The global message is the 64 signature bytes followed by the trusted comment's bytes, so a
    // changed comment fails here even when the content matched.
    std::vector<std::uint8_t> global(signature.signature.begin(), signature.signature.end());
    global.insert(global.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
    if (!verifies(signature.global_signature, global.data(), global.size(), key)) {
        return std::unexpected(std::string("the trusted comment of the update signature does not verify"));
    }
    return {};
}

}  // namespace cloverhub::minisign
