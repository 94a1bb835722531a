/*
 * Unit tests for the message view helpers: ISO 8601 text is parsed into epoch milliseconds across
 * zone offsets, and UTF-8 text is counted and cut by characters.
 */
#include "messaging/message_views.hpp"

#include <gtest/gtest.h>

namespace cloverhub::api {
namespace {

TEST(message_rules, iso_times_read_back_to_the_same_instant)
{
    constexpr std::int64_t instant = 1'767'323'045'678;  // 2026-01-02T03:04:05.678Z
    EXPECT_EQ(parse_iso_time("2026-01-02T03:04:05.678Z"), instant);
    EXPECT_EQ(parse_iso_time("2026-01-02T04:04:05.678+01:00"), instant);
    // 22:34:05 at -04:30 is 03:04:05 UTC the next day, and the fraction .6789 yields 678, so extra
    // digits are cut rather than rounded up to 679.
    EXPECT_EQ(parse_iso_time("2026-01-01T22:34:05.6789-04:30"), instant) << "digits past the millisecond are dropped";
    EXPECT_EQ(parse_iso_time("2026-01-02T03:04:05Z"), instant - 678);
    // Each of these must fail: no time, no zone, month 13, an empty fraction, trailing text, or an
    // offset without minutes.
    for (const auto* bad : {"", "yesterday", "2026-01-02", "2026-01-02T03:04:05", "2026-13-02T03:04:05Z",
                            "2026-01-02T03:04:05.Z", "2026-01-02T03:04:05Zjunk", "2026-01-02T03:04:05+01"}) {
        EXPECT_FALSE(parse_iso_time(bad).has_value()) << bad;
    }
}

TEST(message_rules, text_is_measured_and_cut_by_characters_not_bytes)
{
    EXPECT_EQ(character_count("héllo 👋"), 7u);
    EXPECT_EQ(character_prefix("héllo 👋 there", 7), "héllo 👋");
    EXPECT_EQ(character_prefix("😀😀😀", 2), "😀😀");
    EXPECT_EQ(character_prefix("short", 80), "short");
    EXPECT_EQ(initials_of("Grace Hopper"), "GH");
    EXPECT_EQ(initials_of("  ada   lovelace byron"), "AL");
    EXPECT_EQ(initials_of("42 ???"), "?");
}

}  // namespace
}  // namespace cloverhub::api
