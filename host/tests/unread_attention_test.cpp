/*
 * Checks unread_attention's title prefix and tray status for counts from zero up to the largest
 * 64-bit value, and the protocol spelling tray_status_name gives each status.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/unread_attention.hpp"

namespace cloverhub {
namespace {

TEST(UnreadAttention, PutsTheCountBeforeTheTitleAndAsksForAttentionWhileAnythingIsUnread) {
    const struct {
        std::uint64_t count;
        UnreadAttention expected;
    } cases[] = {
        {0, {"Cloverhub", TrayStatus::Active}},
        {1, {"(1) Cloverhub", TrayStatus::NeedsAttention}},
        {3, {"(3) Cloverhub", TrayStatus::NeedsAttention}},
        {1000, {"(1000) Cloverhub", TrayStatus::NeedsAttention}},
        {std::numeric_limits<std::uint64_t>::max(), {"(18446744073709551615) Cloverhub", TrayStatus::NeedsAttention}},
    };
    // A count of 0 leaves the title bare and the status Active. Any count of 1 or more adds a "(n)
    // " prefix and asks for attention.
    for (const auto& c : cases) EXPECT_EQ(unread_attention(c.count), c.expected) << c.count;
}

TEST(UnreadAttention, NamesEachTrayStatusAsTheTrayProtocolSpellsIt) {
    EXPECT_EQ(tray_status_name(TrayStatus::Active), "Active");
    EXPECT_EQ(tray_status_name(TrayStatus::NeedsAttention), "NeedsAttention");
}

}  // namespace
}  // namespace cloverhub
