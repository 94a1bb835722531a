#pragma once

#include <array>
#include <string_view>

namespace cloverhub {

/// What choosing a tray-menu entry does.
enum class TrayAction { BringForward, None, Quit };

/// One entry of the tray menu.
struct TrayMenuEntry {
    /// Stable identifier of the entry.
    std::string_view id;
    /// Text shown.
    std::string_view label;
    /// Whether it can be chosen.
    bool enabled;
    /// Effect of choosing it.
    TrayAction action;
};

/// The tray menu, in display order.
inline constexpr std::array<TrayMenuEntry, 3> kTrayMenu{{
    {"open", "Open Cloverhub", true, TrayAction::BringForward},
    // A disabled text entry drawn as a line of twelve box-drawing characters.
    {"sep", "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500", false, TrayAction::None},
    {"quit", "Quit Cloverhub", true, TrayAction::Quit},
}};

/// Tooltip of the tray item.
inline constexpr std::string_view kTrayTooltip = "Cloverhub";

/// Tray image looked up relative to the working directory, then under the installed data folder.
inline constexpr std::string_view kTrayImageRelativePath = "icons/tray-icon-macos.png";

}  // namespace cloverhub
