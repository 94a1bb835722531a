/*
 * Tests ShownNotifications, a bounded table of shown notifications. Each entry is keyed by the
 * name of the server that showed it and the number that server gave it, and holds an optional tag.
 * Lookups and removals must match both key parts. Adding an existing key replaces its tag, and
 * past kMaxRememberedNotifications the oldest entry is dropped.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/shown_notifications.hpp"

namespace cloverhub {
namespace {

TEST(ShownNotifications, FindsANotificationOnlyByTheServerThatShowedItAndItsNumber) {
    ShownNotifications shown;
    shown.add(":1.5", 1, "chat:7");
    shown.add(":1.5", 2, std::nullopt);
    const struct {
        const char* server;
        std::uint32_t id;
        bool found;
        std::optional<std::string> tag;
    } cases[] = {
        {":1.5", 1, true, "chat:7"},
        {":1.5", 2, true, std::nullopt},
        // Another sender that knows the number is not the server that showed it.
        {":1.9", 1, false, std::nullopt},
        {"org.freedesktop.Notifications", 1, false, std::nullopt},
        {":1.5", 3, false, std::nullopt},
    };
    for (const auto& c : cases) {
        // find returns a pointer to the entry, or null when no entry has both this server and this
        // number.
        const auto* entry = shown.find(c.server, c.id);
        ASSERT_EQ(entry != nullptr, c.found) << c.server << " " << c.id;
        if (entry) {
            EXPECT_EQ(entry->tag, c.tag) << c.id;
        }
    }
}

TEST(ShownNotifications, ForgetsAClosedNotificationAndLetsTheServerReuseItsNumber) {
    ShownNotifications shown;
    shown.add(":1.5", 1, "first");
    // Removing with the wrong server must leave the entry in place.
    shown.remove(":1.9", 1);
    ASSERT_NE(shown.find(":1.5", 1), nullptr);
    shown.remove(":1.5", 1);
    EXPECT_EQ(shown.find(":1.5", 1), nullptr);
    EXPECT_EQ(shown.size(), 0u);
    // A server that numbers a new notification like an older one: the newer tag wins.
    shown.add(":1.5", 1, "old");
    // Re-adding the same key replaces the entry instead of adding a second one, so size stays 1.
    shown.add(":1.5", 1, "new");
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.find(":1.5", 1)->tag, "new");
}

TEST(ShownNotifications, ForgetsTheOldestPastItsLimit) {
    ShownNotifications shown;
    // This adds kMaxRememberedNotifications + 1 distinct numbers. Number 1, added first, is
    // evicted, and number 2 becomes the oldest kept.
    for (std::uint32_t id = 1; id <= kMaxRememberedNotifications + 1; ++id) shown.add(":1.5", id, std::to_string(id));
    EXPECT_EQ(shown.size(), kMaxRememberedNotifications);
    EXPECT_EQ(shown.find(":1.5", 1), nullptr);
    ASSERT_NE(shown.find(":1.5", 2), nullptr);
    EXPECT_EQ(shown.find(":1.5", kMaxRememberedNotifications + 1)->tag,
              std::to_string(kMaxRememberedNotifications + 1));
}

}  // namespace
}  // namespace cloverhub
