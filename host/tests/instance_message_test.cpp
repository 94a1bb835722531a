/*
 * Tests the byte format that carries a working directory, the argument list and an activation
 * token. encode_instance_message turns these into a tagged, versioned byte vector.
 * decode_instance_message must give back an equal message or refuse the bytes. Both directions
 * enforce kMaxInstanceArguments and kMaxInstanceMessageBytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/instance_message.hpp"

namespace cloverhub {
namespace {

TEST(InstanceMessage, RoundTripsDirectoryAndArguments) {
    // Empty fields, an empty argument, an embedded NUL and non-ASCII text must all survive the
    // round trip unchanged.
    const InstanceMessage messages[] = {
        {"/home/user", {}, ""},
        {"", {""}, "xdg-activation-token-1"},
        {"/tmp/with space", {"cloverhub://app/notifications", std::string("nul\0inside", 10), "ünïcødé"}, "_TIME12345"},
    };
    for (const auto& message : messages) {
        const auto bytes = encode_instance_message(message);
        ASSERT_TRUE(bytes.has_value());
        const auto decoded = decode_instance_message(*bytes);
        ASSERT_TRUE(decoded.has_value()) << decoded.error();
        EXPECT_EQ(*decoded, message);
    }
}

TEST(InstanceMessage, RefusesMalformedAndTruncatedInput) {
    const auto good = *encode_instance_message({"/home/user", {"cloverhub://app"}, "token"});
    auto with = [&](auto change) {
        auto copy = good;
        change(copy);
        return copy;
    };
    // The edits follow the layout: a 4-byte tag, a version byte at offset 4, a string count in
    // bytes 5 to 8, and the first string's length from byte 9. Every truncation, stray length or
    // extra byte must be refused, not merely the obviously wrong ones.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"tag only", {good.begin(), good.begin() + 4}},
        {"wrong tag", with([](auto& b) { b[0] = 'X'; })},
        {"unknown version", with([](auto& b) { b[4] = 9; })},
        {"zero strings", with([](auto& b) { b[5] = b[6] = b[7] = b[8] = 0; })},
        {"no token", with([](auto& b) { b[8] = 1; })},
        {"absurd string count", with([](auto& b) { b[5] = 0xff; })},
        {"cut inside a length", {good.begin(), good.begin() + 11}},
        {"cut inside a string", {good.begin(), good.end() - 1}},
        {"length beyond the end", with([](auto& b) { b[9] = 0x7f; })},
        {"trailing byte", with([](auto& b) { b.push_back(0); })},
    };
    for (const auto& c : cases) EXPECT_FALSE(decode_instance_message(c.bytes).has_value()) << c.name;
}

TEST(InstanceMessage, EnforcesTheLimitsOnBothSides) {
    // The argument limit is inclusive. One argument of kMaxInstanceMessageBytes still fails,
    // because the encoding adds its header and lengths on top.
    EXPECT_FALSE(encode_instance_message({"/", std::vector<std::string>(kMaxInstanceArguments + 1, "a")}).has_value());
    EXPECT_TRUE(encode_instance_message({"/", std::vector<std::string>(kMaxInstanceArguments, "a")}).has_value());
    EXPECT_FALSE(encode_instance_message({"/", {std::string(kMaxInstanceMessageBytes, 'x')}}).has_value());
    EXPECT_FALSE(decode_instance_message(std::vector<std::uint8_t>(kMaxInstanceMessageBytes + 1, 0)).has_value());
}

}  // namespace
}  // namespace cloverhub
