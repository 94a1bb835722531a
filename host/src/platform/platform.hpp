#pragma once

#include <expected>
#include <functional>
#include <string>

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

/// Runs once the event loop is ready; an error ends the process.
using LoopReadyHandler = std::function<std::expected<void, std::string>()>;

/// The boundary between the platform-neutral start-up and one windowing toolkit.
class Platform {
public:
    virtual ~Platform() = default;

    /// Initialises the toolkit and the host services (display, web context, tray entry).
    virtual std::expected<void, std::string> build(const HostContext& context) = 0;

    /// Creates the main window showing the client's entry document.
    virtual std::expected<void, std::string> create_main_window(const HostContext& context) = 0;

    /// Runs the event loop on the calling thread and returns the process exit status; when
    /// on_ready fails the loop stops with the fatal status.
    virtual int run(const LoopReadyHandler& on_ready) = 0;
};

}  // namespace cloverhub
