#pragma once

#include <gio/gio.h>

#include <expected>
#include <functional>
#include <string>

#include "core/embedded_assets.hpp"
#include "platform/gtk/gobject_ptr.hpp"

namespace cloverhub::gtk {

/// How long a call to the notification service may take before it counts as failed.
inline constexpr int kNotificationCallTimeoutMs = 5000;

/// System notifications through the freedesktop notification service on the session bus.
/// Linux has no per-application permission: permission is "granted" while a notification
/// service is running or can be started on the bus.
class Notifications {
public:
    /// Receives the answer of an availability query.
    using AvailableHandler = std::function<void(bool)>;
    /// Receives the outcome of showing a notification.
    using ShownHandler = std::function<void(std::expected<void, std::string>)>;

    /// icon is attached to every notification as its image.
    explicit Notifications(EmbeddedImage icon);
    ~Notifications();
    Notifications(const Notifications&) = delete;
    Notifications& operator=(const Notifications&) = delete;

    /// Asks the bus whether a notification service is reachable.
    void query_available(AvailableHandler done);
    /// Shows one notification with the application's name and icon.
    void show(const std::string& title, const std::string& body, ShownHandler done);

private:
    GDBusConnection* bus();

    EmbeddedImage icon_;
    GObjectPtr<GDBusConnection> bus_;
    bool bus_failed_ = false;
    GObjectPtr<GCancellable> cancellable_;
};

}  // namespace cloverhub::gtk
