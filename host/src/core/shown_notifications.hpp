#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace cloverhub {

/// How many shown notifications the host remembers for their clicks. Servers that never report
/// a notification closed would otherwise grow the list for the whole run; past this the oldest
/// is forgotten, and a click on it no longer reaches the page.
inline constexpr std::size_t kMaxRememberedNotifications = 64;

/// One notification the host asked a notification server to show.
struct ShownNotification {
    /// The server's own address on the bus (its unique name), which alone may report on it.
    std::string server;
    /// The number the server gave it.
    std::uint32_t id = 0;
    /// What the page asked to hear back when it is clicked, if anything.
    std::optional<std::string> tag;
    /// The desktop's permission to take the focus, when the server sent one with the click.
    std::string activation_token;
};

/// The notifications the host has shown and not yet seen closed, newest last, at most
/// kMaxRememberedNotifications of them. A report names a notification by server and number
/// together: a number from any other sender finds nothing.
class ShownNotifications {
public:
    /// Remembers a notification the server has just shown, in place of an older one it numbered
    /// the same.
    void add(std::string server, std::uint32_t id, std::optional<std::string> tag);
    /// The notification server shows as id, when this host asked for it; null otherwise.
    ShownNotification* find(std::string_view server, std::uint32_t id);
    /// Forgets a notification the server reports closed.
    void remove(std::string_view server, std::uint32_t id);
    std::size_t size() const { return entries_.size(); }

private:
    std::deque<ShownNotification> entries_;
};

}  // namespace cloverhub
