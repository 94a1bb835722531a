/*
 * Binds Ctrl+Q, Ctrl+W, Ctrl+M and Ctrl+H on a window to the matching ShortcutActions members
 * through one accelerator group.
 */
#include "platform/gtk/shortcuts.hpp"

#include <array>
#include <utility>

#include "platform/gtk/gobject_ptr.hpp"

namespace cloverhub::gtk {

namespace {

void connect(GtkAccelGroup* group, guint key, const std::function<void()>* action) {
    GClosure* closure =
        g_cclosure_new(G_CALLBACK(+[](GtkAccelGroup*, GObject*, guint, GdkModifierType, gpointer data) -> gboolean {
                           const auto& run = *static_cast<const std::function<void()>*>(data);
                           if (run) run();
                           // TRUE marks the key as handled even when the action is empty, so the
                           // key does not go on to the page.
                           return TRUE;
                       }),
                       const_cast<std::function<void()>*>(action), nullptr);
    gtk_accel_group_connect(group, key, GDK_CONTROL_MASK, GTK_ACCEL_VISIBLE, closure);
}

}  // namespace

void install_shortcuts(GtkWindow* window, const ShortcutActions& actions) {
    // Window accelerators run before the focused web view sees the key, so the page cannot
    // swallow them.
    const GObjectPtr<GtkAccelGroup> group(gtk_accel_group_new());
    const std::array<std::pair<guint, const std::function<void()>*>, 4> bindings{{
        {GDK_KEY_q, &actions.quit},
        {GDK_KEY_w, &actions.close},
        {GDK_KEY_m, &actions.minimize},
        {GDK_KEY_h, &actions.hide},
    }};
    for (const auto& [key, action] : bindings) connect(group.get(), key, action);
    gtk_window_add_accel_group(window, group.get());
}

}  // namespace cloverhub::gtk
