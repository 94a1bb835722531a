#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>

#include "core/unread_attention.hpp"
#include "core/update_manifest.hpp"

namespace cloverhub {

/// The outcome of host work that can fail; the error text is shown to the page.
using Outcome = std::expected<void, std::string>;
/// Receives an outcome once asynchronous work ends.
using OutcomeHandler = std::function<void(Outcome)>;
/// Receives whether the desktop's notification service can be reached.
using AvailableHandler = std::function<void(bool)>;
/// Receives what an update check found: a newer release, nothing newer, or why it failed.
using UpdateCheckHandler = std::function<void(std::expected<std::optional<Release>, std::string>)>;

/// What the page's commands ask of the desktop, implemented once per windowing toolkit. The
/// command dispatch (command_dispatch.hpp) runs on top of it, so every edition answers the page
/// alike.
class HostServices {
public:
    virtual ~HostServices() = default;

    // The main window. Each request is one the window manager may refuse; all are ignored once
    // the window is gone.
    virtual void minimize_window() = 0;
    virtual void maximize_window() = 0;
    virtual void unmaximize_window() = 0;
    virtual bool window_is_maximized() const = 0;
    virtual void hide_window() = 0;
    virtual void show_window() = 0;
    virtual void unminimize_window() = 0;
    virtual void focus_window() = 0;
    /// Destroys the window, which ends the process.
    virtual void close_window() = 0;
    /// Moves the window with the pointer button held down over it; an error when none is.
    virtual Outcome start_window_drag() = 0;
    /// True while the desktop's tray shows the program's item, which can bring a hidden window
    /// back.
    virtual bool has_tray_item() const = 0;

    /// Asks whether a notification service can be reached.
    virtual void query_notifications(AvailableHandler done) = 0;
    /// Shows one system notification. A click on it brings the window forward and, when it
    /// carries a tag, hands the tag back to the page.
    virtual void show_notification(const std::string& title, const std::string& body,
                                   const std::optional<std::string>& tag, OutcomeHandler done) = 0;

    /// Shows how much is unread in the window's title and the tray item's state.
    virtual void show_unread(const UnreadAttention& attention) = 0;

    /// The newest deep link this process was launched or reached with, if any.
    virtual std::optional<std::string> current_deep_link() const = 0;
    /// Hands an http, https, mailto or tel address to the system's default handler.
    virtual void open_external(const std::string& address, OutcomeHandler done) = 0;

    /// Asks the release manifest whether a newer version exists.
    virtual void check_for_update(UpdateCheckHandler done) = 0;
    /// Downloads, verifies and installs the release the last check found; a restart then runs it.
    virtual void download_and_install_update(OutcomeHandler done) = 0;

    /// Ends the process with code once the event loop unwinds.
    virtual void exit_process(int code) = 0;
    /// Starts the program anew and ends this process.
    virtual Outcome restart_process() = 0;
};

}  // namespace cloverhub
