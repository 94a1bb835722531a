#pragma once

#include <gio/gio.h>

#include <expected>
#include <functional>
#include <string>

#include "core/tray_menu.hpp"

namespace cloverhub::gtk {

/// The tray menu exported over D-Bus in the com.canonical.dbusmenu form that tray hosts draw.
/// Item ids are the entry's position in kTrayMenu plus one; 0 is the root.
class DbusMenu {
public:
    /// Object path of the menu.
    static constexpr const char* kPath = "/MenuBar";

    /// Runs the action of a chosen entry.
    using ActionHandler = std::function<void(TrayAction)>;

    explicit DbusMenu(ActionHandler on_action);
    ~DbusMenu();
    DbusMenu(const DbusMenu&) = delete;
    DbusMenu& operator=(const DbusMenu&) = delete;

    /// Exports the menu on connection.
    std::expected<void, std::string> export_on(GDBusConnection* connection);

private:
    static void on_call(GDBusConnection*, const char*, const char*, const char*, const char* method,
                        GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self);
    static GVariant* on_get(GDBusConnection*, const char*, const char*, const char*, const char* property, GError**,
                            gpointer self);
    void activate(int id);

    ActionHandler on_action_;
    GDBusConnection* connection_ = nullptr;
    guint registration_ = 0;
};

}  // namespace cloverhub::gtk
