#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/host_services.hpp"
#include "platform/gtk/notifications.hpp"
#include "platform/gtk/process_control.hpp"
#include "platform/gtk/tray.hpp"
#include "platform/gtk/update_service.hpp"
#include "platform/gtk/window_control.hpp"

namespace cloverhub::gtk {

/// The host services of the GTK edition: the main window, the freedesktop notification service,
/// the system's default handler and the GLib main loop.
class GtkHostServices final : public HostServices {
public:
    /// current_deep_link and tray are read at call time, so later updates are seen; the tray
    /// comes after the window, and not at all when the session bus refuses it.
    GtkHostServices(WindowControl& window, Notifications& notifications, ProcessControl& process,
                    UpdateService& updates, const std::optional<std::string>& current_deep_link,
                    const std::unique_ptr<Tray>& tray);

    void minimize_window() override { window_.minimize(); }
    void maximize_window() override { window_.maximize(); }
    void unmaximize_window() override { window_.unmaximize(); }
    bool window_is_maximized() const override { return window_.is_maximized(); }
    void hide_window() override { window_.hide(); }
    void show_window() override { window_.show(); }
    void unminimize_window() override { window_.unminimize(); }
    void focus_window() override { window_.focus(); }
    void close_window() override { window_.close(); }
    Outcome start_window_drag() override { return window_.start_dragging(); }
    bool has_tray_item() const override { return tray_ && tray_->shown(); }

    void query_notifications(AvailableHandler done) override;
    void show_notification(const std::string& title, const std::string& body, const std::optional<std::string>& tag,
                           OutcomeHandler done) override;
    void show_unread(const UnreadAttention& attention) override;

    std::optional<std::string> current_deep_link() const override { return current_deep_link_; }
    void open_external(const std::string& address, OutcomeHandler done) override;

    void check_for_update(UpdateCheckHandler done) override { updates_.check(std::move(done)); }
    void download_and_install_update(OutcomeHandler done) override { updates_.download_and_install(std::move(done)); }

    void exit_process(int code) override { process_.exit(code); }
    Outcome restart_process() override { return process_.restart(); }

private:
    WindowControl& window_;
    Notifications& notifications_;
    ProcessControl& process_;
    UpdateService& updates_;
    const std::optional<std::string>& current_deep_link_;
    const std::unique_ptr<Tray>& tray_;
};

}  // namespace cloverhub::gtk
