#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <istream>
#include <string>
#include <string_view>

namespace cloverhub::minisign {

/// Length of a key identifier, in bytes.
inline constexpr std::size_t kKeyIdBytes = 8;

/// An Ed25519 public key that verifies minisign signatures.
struct PublicKey {
    std::array<std::uint8_t, kKeyIdBytes> key_id{};
    std::array<std::uint8_t, 32> key{};
};

/// How the signature was made: over the file itself (the legacy "Ed" form) or over its
/// BLAKE2b-512 hash ("ED").
enum class SignedOver { RawFile, Blake2bHash };

/// A decoded minisign signature file.
struct Signature {
    SignedOver form = SignedOver::Blake2bHash;
    std::array<std::uint8_t, kKeyIdBytes> key_id{};
    std::array<std::uint8_t, 64> signature{};
    /// The text after "trusted comment: ", covered by the global signature.
    std::string trusted_comment;
    /// Signs the signature followed by the trusted comment.
    std::array<std::uint8_t, 64> global_signature{};
};

/// Decodes the configured key form: the Base64 text of a whole public-key file (an untrusted
/// comment line and the key line).
std::expected<PublicKey, std::string> parse_public_key(std::string_view base64_file);

/// Decodes the Base64 text of a whole signature file, as a release manifest carries it.
std::expected<Signature, std::string> parse_signature(std::string_view base64_file);

/// The key identifier as minisign prints it: 16 upper-case hex digits.
std::string key_id_text(const std::array<std::uint8_t, kKeyIdBytes>& key_id);

/// Verifies content against signature and key, in this order: the key identifier, the
/// signature over the content, then the global signature over the trusted comment. Each step
/// has its own error. The raw-file form is refused unless allow_raw_file_form is set; content is
/// read once, in pieces for the hashed form.
std::expected<void, std::string> verify(const PublicKey& key, const Signature& signature, std::istream& content,
                                        bool allow_raw_file_form);

}  // namespace cloverhub::minisign
