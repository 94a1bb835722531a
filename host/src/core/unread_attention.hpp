#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cloverhub {

/// The tray item's state as the tray protocol names it.
enum class TrayStatus { Active, NeedsAttention };

/// What the desktop shows for a number of unread things: the window's title and the tray item's
/// state.
struct UnreadAttention {
    std::string window_title;
    TrayStatus tray_status;

    bool operator==(const UnreadAttention&) const = default;
};

/// The title and tray state for count unread things: "(3) Cloverhub" and a tray item that asks
/// for attention, or the plain title and a quiet item when nothing is unread.
UnreadAttention unread_attention(std::uint64_t count);

/// The tray protocol's name of a status: "Active" or "NeedsAttention".
std::string_view tray_status_name(TrayStatus status);

}  // namespace cloverhub
