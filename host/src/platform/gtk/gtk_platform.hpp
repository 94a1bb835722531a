#pragma once

#include <webkit2/webkit2.h>

#include "platform/gtk/gobject_ptr.hpp"
#include "platform/platform.hpp"

namespace cloverhub::gtk {

/// The Linux edition of the platform: GTK 3 window, WebKitGTK web view, GLib main loop.
class GtkPlatform final : public Platform {
public:
    std::expected<void, std::string> build(const HostContext& context) override;
    std::expected<void, std::string> create_main_window(const HostContext& context) override;
    int run(const LoopReadyHandler& on_ready) override;

private:
    GObjectPtr<WebKitWebContext> web_context_;
    GtkWidget* window_ = nullptr;
    int exit_status_ = 0;
};

}  // namespace cloverhub::gtk
