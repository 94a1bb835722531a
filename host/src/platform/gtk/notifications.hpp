#pragma once

#include <gio/gio.h>

#include <functional>
#include <optional>
#include <string>

#include "core/embedded_assets.hpp"
#include "core/host_services.hpp"
#include "core/shown_notifications.hpp"
#include "platform/gtk/gobject_ptr.hpp"

namespace cloverhub::gtk {

/// How long a call to the notification service may take before it counts as failed.
inline constexpr int kNotificationCallTimeoutMs = 5000;

/// System notifications through the freedesktop notification service on the session bus.
/// Linux has no per-application permission: permission is "granted" while a notification
/// service is running or can be started on the bus.
class Notifications {
public:
    /// Runs when the user clicks a notification this object showed: with its tag, if it had
    /// one, and the desktop's permission to take the focus, when the server sent one.
    using ClickHandler =
        std::function<void(const std::optional<std::string>& tag, const std::string& activation_token)>;

    /// icon is attached to every notification as its image.
    Notifications(EmbeddedImage icon, ClickHandler on_click);
    ~Notifications();
    Notifications(const Notifications&) = delete;
    Notifications& operator=(const Notifications&) = delete;

    /// Asks the bus whether a notification service is reachable.
    void query_available(AvailableHandler done);
    /// Shows one notification with the application's name and icon. The body is sent as text:
    /// the service reads it as markup, so its markup characters are escaped. A click on it is
    /// reported to the click handler with tag.
    void show(const std::string& title, const std::string& body, const std::optional<std::string>& tag,
              OutcomeHandler done);

private:
    struct Pending;

    GDBusConnection* bus();
    static void on_shown(GObject* source, GAsyncResult* result, gpointer data);
    static void on_signal(GDBusConnection*, const char* sender, const char*, const char*, const char* signal,
                          GVariant* parameters, gpointer self);

    EmbeddedImage icon_;
    ClickHandler on_click_;
    GObjectPtr<GDBusConnection> bus_;
    bool bus_failed_ = false;
    guint signals_ = 0;
    ShownNotifications shown_;
    GObjectPtr<GCancellable> cancellable_;
};

}  // namespace cloverhub::gtk
