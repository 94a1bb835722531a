/*
 * Tests the minisign checks used for updates, against signature files made with the minisign tool.
 * parse_public_key reads the configured key, parse_signature reads the Base64 text a manifest
 * carries, and verify checks a content stream against both. The helpers derive variants of the
 * fixtures by replacing text, rewriting bytes of the signature line, or converting line ends, so
 * each error can be provoked. Cases with two faults pin the order: key id, then the signature over
 * the content, then the trusted comment.
 */
#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "core/build_settings.hpp"
#include "core/minisign.hpp"

namespace cloverhub::minisign {
namespace {

// Signatures of release.txt made once with the minisign tool (see fixtures/update/README.md).
std::string fixture(const std::string& name) {
    // Reads the whole file as bytes. A missing file is flagged and yields an empty string, so the
    // calling test then fails on its own checks.
    std::ifstream in(std::string(UPDATE_FIXTURES) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string base64(std::string_view bytes) {
    // libsodium's encoded length includes the NUL that sodium_bin2base64 writes, so the buffer has
    // room for it before it is dropped.
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.pop_back();  // the terminating NUL
    return text;
}

std::string with_crlf(const std::string& text) {
    std::string out;
    // Every LF becomes CRLF, used to show that parse_signature accepts CRLF line ends.
    for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

std::string replaced(std::string text, std::string_view from, std::string_view to) {
    // Only the first occurrence is replaced, and a missing one is flagged as a test failure.
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.substr(0, at) + std::string(to) + text.substr(at + from.size());
}

/// The signature line of a signature file, with its algorithm or key id bytes replaced.
std::string with_signature_bytes(const std::string& file, std::size_t offset, std::string_view bytes) {
    // The signature line is the second line of a minisign file, after the untrusted comment.
    const auto start = file.find('\n') + 1;
    const auto line = file.substr(start, file.find('\n', start) - start);
    // Decoded Base64 is shorter than its text, so the line's length is enough room; length then
    // gives the real size.
    std::string raw(line.size(), '\0');
    std::size_t length = 0;
    EXPECT_EQ(sodium_base642bin(reinterpret_cast<unsigned char*>(raw.data()), raw.size(), line.data(), line.size(),
                                nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL),
              0);
    raw.resize(length);
    // Overwrites decoded bytes from offset: the tests use 0 for the 2-byte algorithm and 2 for the
    // key id.
    std::ranges::copy(bytes, raw.begin() + static_cast<std::ptrdiff_t>(offset));
    // Only the signature line is re-encoded, so the comments and global signature stay exactly as
    // in the fixture.
    return replaced(file, line, base64(raw));
}

// The fixture key's id as key_id_text writes it; the build's configured key must have the same id.
constexpr const char* kTestKeyId = "81F98E29B69475F9";

TEST(Minisign, VerifiesInOrderKeyIdSignatureThenTrustedComment) {
    const auto key = parse_public_key(fixture("test-key.txt"));
    ASSERT_TRUE(key.has_value()) << key.error();
    const std::string release = fixture("release.txt");
    const std::string hashed = fixture("release.txt.minisig");
    const std::string legacy = fixture("release.txt.legacy.minisig");
    const std::string other_key = fixture("release.txt.other-key.minisig");
    // The content signature stays valid here, so only the trusted comment check can fail.
    const std::string changed_comment = replaced(hashed, "file:release.txt", "file:other.txt");
    // Another key's signature claiming to be ours: only the signature check can catch it.
    const std::string forged_id =
        with_signature_bytes(other_key, 2, std::string("\xF9\x75\x94\xB6\x29\x8E\xF9\x81", 8));

    // A prefix only: the full error goes on to name the found and expected ids, checked after the
    // loop.
    const std::string other_key_error = "the update was signed with another key (key id ";
    const std::string mismatch = "the update signature does not match the downloaded file";
    const std::string comment_error = "the trusted comment of the update signature does not verify";
    const std::string legacy_error = "the update signature uses the legacy form, which this build refuses";
    // Each case is parsed from the Base64 of the whole signature file, as a manifest carries it.
    // An empty error means the check must pass; otherwise the error must start with the given
    // text.
    const struct {
        const char* name;
        std::string signature_file;
        std::string content;
        bool allow_legacy;
        std::string error;  // empty: verifies
    } cases[] = {
        {"valid", hashed, release, false, ""},
        {"message changed", hashed, release + "!", false, mismatch},
        {"message truncated", hashed, release.substr(0, 10), false, mismatch},
        {"other key", other_key, release, false, other_key_error},
        {"other key and changed comment: key id first", replaced(other_key, "hashed", "plain"), release, false,
         other_key_error},
        {"other key under our key id", forged_id, release, false, mismatch},
        {"trusted comment changed", changed_comment, release, false, comment_error},
        {"changed message and comment: signature first", changed_comment, release + "!", false, mismatch},
        {"legacy form refused", legacy, release, false, legacy_error},
        {"legacy form allowed by the build", legacy, release, true, ""},
        {"legacy form allowed, message changed", legacy, release + "!", true, mismatch},
    };
    for (const auto& c : cases) {
        const auto signature = parse_signature(base64(c.signature_file));
        ASSERT_TRUE(signature.has_value()) << c.name << ": " << signature.error();
        std::istringstream content(c.content);
        // allow_legacy comes from the case, so the legacy form is refused unless the caller allows
        // it, and even then the content must match.
        const auto verified = verify(*key, *signature, content, c.allow_legacy);
        if (c.error.empty()) {
            EXPECT_TRUE(verified.has_value()) << c.name << ": " << verified.error();
        } else {
            ASSERT_FALSE(verified.has_value()) << c.name;
            EXPECT_TRUE(verified.error().starts_with(c.error)) << c.name << ": " << verified.error();
        }
    }
    std::istringstream content(release);
    const auto foreign = verify(*key, *parse_signature(base64(other_key)), content, false);
    // The error closes with the expected id, for example ", expected 81F98E29B69475F9)".
    EXPECT_TRUE(foreign.error().ends_with(std::string(", expected ") + kTestKeyId + ")")) << foreign.error();
}

TEST(Minisign, RefusesSignaturesThatCannotBeDecoded) {
    const std::string hashed = fixture("release.txt.minisig");
    const std::string not_base64 = "the update signature is not valid Base64";
    const std::string not_signature = "the update signature is not a minisign signature";
    // Text that is not Base64 gets one error. Base64 that does not decode to a four-line signature
    // file gets another, and so does an empty text. Such files include ones with a malformed
    // signature line, a shortened global signature or an unmarked trusted comment.
    const struct {
        const char* name;
        std::string text;  // as the manifest carries it
        std::string error;
    } cases[] = {
        {"not Base64", "this is not base64!", not_base64},
        {"cut Base64", base64(hashed).substr(0, 41), not_base64},
        {"empty", "", not_signature},
        {"a public key instead", fixture("test-key.txt"), not_signature},
        {"three lines", base64(hashed.substr(0, hashed.rfind('\n', hashed.size() - 2) + 1)), not_signature},
        {"signature line not Base64", base64(replaced(hashed, "RUT5", "R*T5")), not_signature},
        {"global signature cut", base64(replaced(hashed, "i8XNWkJjytxq", "")), not_signature},
        {"trusted comment unmarked", base64(replaced(hashed, "trusted comment: ", "comment: ")), not_signature},
        {"unknown algorithm", base64(with_signature_bytes(hashed, 0, "Xx")),
         "the update signature uses an unknown algorithm"},
    };
    for (const auto& c : cases) {
        const auto parsed = parse_signature(c.text);
        ASSERT_FALSE(parsed.has_value()) << c.name;
        EXPECT_EQ(parsed.error(), c.error) << c.name;
    }
    // What a manifest or a file may add around the text is not an error.
    const std::string padded = std::string(" ").append(base64(hashed)).append("\n");
    EXPECT_TRUE(parse_signature(padded).has_value());
    // CRLF line ends inside the decoded file are accepted too.
    EXPECT_TRUE(parse_signature(base64(with_crlf(hashed))).has_value());
}

TEST(Minisign, ReadsTheConfiguredKeyForm) {
    const auto key = parse_public_key(fixture("test-key.txt"));
    ASSERT_TRUE(key.has_value()) << key.error();
    // key_id_text writes the id as 16 uppercase hexadecimal digits.
    EXPECT_EQ(key_id_text(key->key_id), kTestKeyId);
    // The tests are built with the test key as their build setting.
    const auto built_in = parse_public_key(update_public_key());
    ASSERT_TRUE(built_in.has_value()) << built_in.error();
    EXPECT_EQ(key_id_text(built_in->key_id), kTestKeyId);

    // Each text must fail with exactly the given error. Texts that are not Base64 get one message;
    // Base64 that is not a two-line key file with a valid key line gets the other.
    const std::string not_a_key = "the updater public key is not a minisign public key";
    for (const auto& [text, error] : std::initializer_list<std::pair<std::string, std::string>>{
             {"key text, not Base64!", "the updater public key is not valid Base64"},
             // The key line alone instead of the whole file's Base64.
             {"RWT5dZS2KY75gfx0AgLErbZ+MsgGB/d6sNcUPRrkQGOovWZ1RI3KrEN+", not_a_key},
             {base64(fixture("test-key.pub")).substr(3), "the updater public key is not valid Base64"},
             {base64(fixture("release.txt.minisig")), not_a_key},
             {base64("untrusted comment: key\n"), not_a_key},
             {base64("untrusted comment: key\nRWT5dZS2KY75gfx0AgLErbZ+MsgGB/d6sNcUPRrkQGOovWZ1RI3K\n"), not_a_key},
             {base64("untrusted comment: key\nRUT5dZS2KY75gfx0AgLErbZ+MsgGB/d6sNcUPRrkQGOovWZ1RI3KrEN+\n"), not_a_key},
         }) {
        const auto parsed = parse_public_key(text);
        ASSERT_FALSE(parsed.has_value()) << text;
        EXPECT_EQ(parsed.error(), error) << text;
    }
}

}  // namespace
}  // namespace cloverhub::minisign
