#pragma once

#include <gtk/gtk.h>

#include <functional>

namespace cloverhub::gtk {

/// What the window's keyboard shortcuts do. Linux has no application menu bar, so the menu
/// bar's window and quit items live on as these shortcuts; editing shortcuts are the web view's.
struct ShortcutActions {
    /// Ctrl+Q: quit the application.
    std::function<void()> quit;
    /// Ctrl+W: close the window, which ends the process.
    std::function<void()> close;
    /// Ctrl+M: minimise the window.
    std::function<void()> minimize;
    /// Ctrl+H: hide the window (the tray or a second launch brings it back).
    std::function<void()> hide;
};

/// Installs the shortcuts on window; actions must outlive it.
void install_shortcuts(GtkWindow* window, const ShortcutActions& actions);

}  // namespace cloverhub::gtk
