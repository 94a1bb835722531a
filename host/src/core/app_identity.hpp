#pragma once

#include <string_view>

namespace cloverhub {

/// Fixed identity of the desktop application, compiled in. The version is a build setting
/// (app_version() in build_settings.hpp).
struct AppIdentity {
    /// Product name, also the window title, tray tooltip and menu title.
    static constexpr std::string_view name = "Cloverhub";
    /// Reverse-domain identifier of the application.
    static constexpr std::string_view identifier = "com.cloverhub.desktop";
    /// Package name of the installed application.
    static constexpr std::string_view package_name = "cloverhub-desktop";
    /// One-line package description.
    static constexpr std::string_view description = "Cloverhub desktop app";
    /// URL scheme of deep links handed to the running host.
    static constexpr std::string_view deep_link_scheme = "cloverhub";
};

/// The private URL scheme and origin host from which the web view loads the client.
struct AssetOrigin {
    /// Scheme registered with the web view; never reaches the operating system.
    static constexpr std::string_view scheme = "cloverhub-app";
    /// Host part of the private origin.
    static constexpr std::string_view host = "localhost";
    /// Address of the client's entry document.
    static constexpr std::string_view start_url = "cloverhub-app://localhost/";
};

/// Settings of the one main window.
struct WindowConfig {
    /// Name by which the host and the page's bridge find the window.
    static constexpr std::string_view label = "main";
    /// Window title.
    static constexpr std::string_view title = "Cloverhub";
    /// Initial inner size in logical pixels.
    static constexpr int width = 1280;
    static constexpr int height = 800;
    /// Minimum inner size in logical pixels.
    static constexpr int min_width = 900;
    static constexpr int min_height = 600;
    /// The window has no system title bar or frame; the page draws its own controls.
    static constexpr bool decorated = false;
    static constexpr bool resizable = true;
    static constexpr bool centred = true;
};

}  // namespace cloverhub
