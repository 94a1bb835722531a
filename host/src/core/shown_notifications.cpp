/*
 * Keeps a bounded, oldest-first list of shown notifications keyed by server and id together; add
 * first replaces any entry with the same key, then evicts from the front when the list is full.
 */
#include "core/shown_notifications.hpp"

#include <algorithm>
#include <utility>

namespace cloverhub {

void ShownNotifications::add(std::string server, std::uint32_t id, std::optional<std::string> tag) {
    remove(server, id);
    if (entries_.size() == kMaxRememberedNotifications) entries_.pop_front();
    entries_.push_back({std::move(server), id, std::move(tag), {}});
}

ShownNotification* ShownNotifications::find(std::string_view server, std::uint32_t id) {
    const auto found =
        std::ranges::find_if(entries_, [&](const ShownNotification& e) { return e.id == id && e.server == server; });
    // The pointer refers into the deque, and a later add or remove can invalidate it.
    return found == entries_.end() ? nullptr : &*found;
}

void ShownNotifications::remove(std::string_view server, std::uint32_t id) {
    std::erase_if(entries_, [&](const ShownNotification& e) { return e.id == id && e.server == server; });
}

}  // namespace cloverhub
