#include "core/unread_attention.hpp"

#include <utility>

#include "core/app_identity.hpp"

namespace cloverhub {

UnreadAttention unread_attention(std::uint64_t count) {
    const std::string title(WindowConfig::title);
    if (count == 0) return {title, TrayStatus::Active};
    // The count goes first so that it survives a task bar that cuts long titles short.
    std::string counted = "(";
    counted += std::to_string(count);
    counted += ") ";
    counted += title;
    return {std::move(counted), TrayStatus::NeedsAttention};
}

std::string_view tray_status_name(TrayStatus status) {
    switch (status) {
        case TrayStatus::Active: return "Active";
        case TrayStatus::NeedsAttention: return "NeedsAttention";
    }
    return "Active";
}

}  // namespace cloverhub
