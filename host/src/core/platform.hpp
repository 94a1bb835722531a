#pragma once

#include <expected>
#include <functional>
#include <string>
#include <vector>

#include "core/asset_table.hpp"
#include "core/embedded_assets.hpp"

namespace cloverhub {

/// What start-up builds before the application: the asset table and the icons.
struct HostContext {
    /// The embedded web client.
    AssetTable assets;
    /// Default icon of the main window.
    EmbeddedImage window_icon;
    /// Icon of the tray entry.
    EmbeddedImage tray_icon;
};

/// How this process was started.
struct LaunchArguments {
    /// The working directory at start.
    std::string working_directory;
    /// The arguments, without the program name; deep links arrive here.
    std::vector<std::string> arguments;
    /// The window-activation token the desktop gave this launch, or empty.
    std::string activation_token;
};

/// Whether this process goes on to run the application.
enum class InstanceRole {
    /// No other instance runs: this one continues.
    First,
    /// The launch was handed to the running instance: this process ends with status 0.
    HandedOver,
};

/// Runs once the event loop is ready; an error ends the process.
using LoopReadyHandler = std::function<std::expected<void, std::string>()>;

/// The boundary between the platform-neutral start-up and one windowing toolkit.
class Platform {
public:
    virtual ~Platform() = default;

    /// Becomes the single instance or hands the launch over to the running one; runs before
    /// anything else exists.
    virtual std::expected<InstanceRole, std::string> register_single_instance(const LaunchArguments& launch) = 0;

    /// Initialises the toolkit and the host services (display, web context, notifications).
    virtual std::expected<void, std::string> build(const HostContext& context) = 0;

    /// Creates the main window showing the client's entry document.
    virtual std::expected<void, std::string> create_main_window(const HostContext& context) = 0;

    /// The start-up hook, once the window exists: tray and keyboard shortcuts.
    virtual std::expected<void, std::string> run_startup_hook(const HostContext& context) = 0;

    /// Runs the event loop on the calling thread and returns the process exit status; when
    /// on_ready fails the loop stops with the fatal status.
    virtual int run(const LoopReadyHandler& on_ready) = 0;
};

}  // namespace cloverhub
