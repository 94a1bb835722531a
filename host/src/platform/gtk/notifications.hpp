#pragma once

#include <gio/gio.h>

#include <string>

#include "core/embedded_assets.hpp"
#include "core/host_services.hpp"
#include "platform/gtk/gobject_ptr.hpp"

namespace cloverhub::gtk {

/// How long a call to the notification service may take before it counts as failed.
inline constexpr int kNotificationCallTimeoutMs = 5000;

/// System notifications through the freedesktop notification service on the session bus.
/// Linux has no per-application permission: permission is "granted" while a notification
/// service is running or can be started on the bus.
class Notifications {
public:
    /// icon is attached to every notification as its image.
    explicit Notifications(EmbeddedImage icon);
    ~Notifications();
    Notifications(const Notifications&) = delete;
    Notifications& operator=(const Notifications&) = delete;

    /// Asks the bus whether a notification service is reachable.
    void query_available(AvailableHandler done);
    /// Shows one notification with the application's name and icon. The body is sent as text:
    /// the service reads it as markup, so its markup characters are escaped.
    void show(const std::string& title, const std::string& body, OutcomeHandler done);

private:
    GDBusConnection* bus();

    EmbeddedImage icon_;
    GObjectPtr<GDBusConnection> bus_;
    bool bus_failed_ = false;
    GObjectPtr<GCancellable> cancellable_;
};

}  // namespace cloverhub::gtk
