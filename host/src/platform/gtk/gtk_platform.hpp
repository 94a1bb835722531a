/*
 * Holds the GTK edition's state through startup: register_single_instance, build,
 * create_main_window, run_startup_hook, then run. build makes the update service, notifications
 * and web context, which create_main_window needs to make the window, command channel and
 * services. The tray appears only in the startup hook.
 */
#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <string>

#include "core/single_instance.hpp"
#include "platform/gtk/command_channel.hpp"
#include "platform/gtk/gobject_ptr.hpp"
#include "platform/gtk/gtk_host_services.hpp"
#include "platform/gtk/notifications.hpp"
#include "platform/gtk/process_control.hpp"
#include "platform/gtk/shortcuts.hpp"
#include "platform/gtk/tray.hpp"
#include "platform/gtk/update_service.hpp"
#include "platform/gtk/window_control.hpp"
#include "core/platform.hpp"

namespace cloverhub::gtk {

/// The Linux edition of the platform: GTK 3 window, WebKitGTK web view, GLib main loop.
class GtkPlatform final : public Platform {
public:
    GtkPlatform();
    // Resets instance_ before the other members, because its listener worker posts jobs that point
    // at this object.
    ~GtkPlatform() override;

    std::expected<InstanceRole, std::string> register_single_instance(const LaunchArguments& launch) override;
    std::expected<void, std::string> build(const HostContext& context) override;
    std::expected<void, std::string> create_main_window(const HostContext& context) override;
    std::expected<void, std::string> run_startup_hook(const HostContext& context) override;
    int run(const LoopReadyHandler& on_ready) override;

private:
    void on_second_launch(const InstanceMessage& message);
    void on_tray_action(TrayAction action);
    void on_notification_clicked(const std::optional<std::string>& tag, const std::string& activation_token);

    InstanceClaim instance_;
    // The last deep link from the first launch or from a later launch; services_ reads this field
    // by reference.
    std::optional<std::string> current_deep_link_;
    ProcessControl process_;
    GObjectPtr<WebKitWebContext> web_context_;
    std::unique_ptr<Notifications> notifications_;
    std::unique_ptr<UpdateService> updates_;
    std::unique_ptr<WindowControl> window_;
    std::unique_ptr<GtkHostServices> services_;
    std::unique_ptr<CommandChannel> channel_;
    // Null until run_startup_hook; services_ keeps a reference to this pointer.
    std::unique_ptr<Tray> tray_;
    ShortcutActions shortcuts_;
};

}  // namespace cloverhub::gtk
