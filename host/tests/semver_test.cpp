/*
 * Tests parse_semver and precedence against Semantic Versioning rules. The tests cover release
 * ordering, the pre-release example chain, and strict refusal of malformed strings with one fixed
 * error text. order_of parses both sides and reduces precedence to -1, 0 or 1 so tables can
 * compare signs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/semver.hpp"

namespace cloverhub {
namespace {

int order_of(std::string_view a, std::string_view b) {
    const auto left = parse_semver(a), right = parse_semver(b);
    // EXPECT is used here because ASSERT can only return from a void function.
    EXPECT_TRUE(left.has_value()) << a;
    EXPECT_TRUE(right.has_value()) << b;
    const auto order = precedence(*left, *right);
    // Only the sign is kept, since precedence may return any negative or positive number.
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

TEST(SemVer, OrdersReleasesAgainstTheRunningVersion) {
    const struct {
        const char* candidate;
        int against_1_0_56;
    } cases[] = {
        {"1.0.56", 0},         {"1.0.57", 1},         {"1.1.0", 1},   {"2.0.0", 1},
        {"1.0.55", -1},        {"0.9.99", -1},        {"1.0.100", 1},  // numbers, not text: 100 > 56
        {"1.0.56-beta.1", -1},                                         // a pre-release comes before its release
        {"1.0.57-rc.1", 1},    {"1.0.56+build.7", 0},                  // build metadata never orders
    };
    for (const auto& c : cases) EXPECT_EQ(order_of(c.candidate, "1.0.56"), c.against_1_0_56) << c.candidate;
}

TEST(SemVer, OrdersPreReleasesByTheStandardsExampleChain) {
    // Each is lower than the next.
    const std::vector<std::string> chain = {"1.0.0-alpha",  "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta",
                                            "1.0.0-beta.2", "1.0.0-beta.11", "1.0.0-rc.1",       "1.0.0"};
    // Each neighbouring pair is checked in both directions, so a comparison that is not
    // antisymmetric fails.
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        EXPECT_EQ(order_of(chain[i], chain[i + 1]), -1) << chain[i] << " < " << chain[i + 1];
        EXPECT_EQ(order_of(chain[i + 1], chain[i]), 1) << chain[i + 1] << " > " << chain[i];
    }
    EXPECT_EQ(order_of("1.0.0-rc.1", "1.0.0-rc.1"), 0);
    EXPECT_EQ(order_of("1.0.0-2", "1.0.0-10"), -1);       // numeric identifiers by value
    EXPECT_EQ(order_of("1.0.0-2", "1.0.0-1a"), -1);       // numeric below alphanumeric
    EXPECT_EQ(order_of("1.0.0-Beta", "1.0.0-beta"), -1);  // ASCII order
}

TEST(SemVer, ReadsTheWholeFormAndRefusesWhatIsNotOne) {
    const auto full = parse_semver("1.2.3-rc.1+sha.5114f85");
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ((std::vector<std::uint64_t>{full->major, full->minor, full->patch}),
              (std::vector<std::uint64_t>{1, 2, 3}));
    EXPECT_EQ(full->pre_release, (std::vector<std::string>{"rc", "1"}));
    EXPECT_EQ(full->build, "sha.5114f85");

    // The refused forms include too few or too many parts, a prefix, leading zeros in numeric
    // parts, empty identifiers, characters outside the allowed set, surrounding spaces, and 2^64,
    // which overflows a 64-bit part.
    for (const char* bad :
         {"", "1", "1.0", "1.0.56.1", "v1.0.56", "01.0.56", "1.0.056", "1.0.-1", "1.0.x", "1.0.56-", "1.0.56-rc..1",
          "1.0.56-01", "1.0.56+", "1.0.56+a..b", "1.0.56-rc_1", " 1.0.56", "1.0.56 ", "18446744073709551616.0.0"}) {
        const auto parsed = parse_semver(bad);
        ASSERT_FALSE(parsed.has_value()) << '"' << bad << '"';
        // The error is the input wrapped in double quotes plus a fixed suffix. For "1.0" that is
        // "\"1.0\" is not a semantic version".
        EXPECT_EQ(parsed.error(), std::string(1, '"').append(bad).append("\" is not a semantic version"));
    }
    // 18446744073709551615 is the largest uint64 value, so it still parses.
    EXPECT_TRUE(parse_semver("18446744073709551615.0.0").has_value());
    EXPECT_TRUE(parse_semver("1.0.56+001").has_value());  // build identifiers may have leading zeros
}

}  // namespace
}  // namespace cloverhub
