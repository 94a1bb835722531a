#include "platform/gtk/gtk_platform.hpp"

#include <cstdlib>
#include <string>

#include "core/app_identity.hpp"
#include "core/startup.hpp"
#include "platform/gtk/asset_scheme.hpp"
#include "platform/gtk/automation.hpp"
#include "platform/gtk/paint_probe.hpp"
#include "platform/gtk/resize_edges.hpp"

namespace cloverhub::gtk {

namespace {

GdkPixbuf* pixbuf_from(const EmbeddedImage& image) {
    // The pixels live in the executable's read-only data for the whole run, so the pixbuf can
    // borrow them instead of copying.
    return gdk_pixbuf_new_from_data(reinterpret_cast<const guchar*>(image.rgba.data()), GDK_COLORSPACE_RGB, TRUE, 8,
                                    image.width, image.height, image.width * 4, nullptr, nullptr);
}

}  // namespace

std::expected<void, std::string> GtkPlatform::build(const HostContext& context) {
    // Some GPU and Wayland set-ups show a blank web view with the DMA-BUF renderer; the user's
    // own choice, when set, wins.
    setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
    if (!gtk_init_check(nullptr, nullptr)) {
        const char* display = std::getenv("DISPLAY");
        return std::unexpected(std::string("cannot open display ") + (display ? display : "(DISPLAY is not set)"));
    }
    g_set_application_name(std::string(AppIdentity::name).c_str());
    web_context_.reset(webkit_web_context_new());
    register_asset_scheme(web_context_.get(), context.assets);
    return {};
}

std::expected<void, std::string> GtkPlatform::create_main_window(const HostContext& context) {
    const bool automated = automation_requested();
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context_.get(),
                                              "is-controlled-by-automation", automated, nullptr));
    if (!view) return std::unexpected(std::string("cannot create the web view"));
    if (automated) allow_automation(web_context_.get(), view);
    install_paint_probe_if_requested(view);

    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    auto* window = GTK_WINDOW(window_);
    gtk_window_set_title(window, std::string(WindowConfig::title).c_str());
    gtk_window_set_role(window, std::string(WindowConfig::label).c_str());
    gtk_window_set_decorated(window, WindowConfig::decorated);
    gtk_window_set_resizable(window, WindowConfig::resizable);
    gtk_window_set_default_size(window, WindowConfig::width, WindowConfig::height);
    GdkGeometry hints{};
    hints.min_width = WindowConfig::min_width;
    hints.min_height = WindowConfig::min_height;
    gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
    if (WindowConfig::centred) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    GObjectPtr<GdkPixbuf> icon(pixbuf_from(context.window_icon));
    gtk_window_set_icon(window, icon.get());

    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view));
    install_resize_edges(GTK_WIDGET(view));
    // Closing the only window ends the process.
    g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) { gtk_main_quit(); }), nullptr);

    webkit_web_view_load_uri(view, std::string(AssetOrigin::start_url).c_str());
    gtk_widget_show_all(window_);
    gtk_window_present(window);
    gtk_widget_grab_focus(GTK_WIDGET(view));
    return {};
}

int GtkPlatform::run(const LoopReadyHandler& on_ready) {
    struct Ready {
        const LoopReadyHandler* handler;
        int* exit_status;
    } ready{&on_ready, &exit_status_};
    g_idle_add_full(
        G_PRIORITY_HIGH_IDLE,
        +[](gpointer data) -> gboolean {
            auto* r = static_cast<Ready*>(data);
            if (!(*r->handler)()) {
                *r->exit_status = kFatalExitStatus;
                gtk_main_quit();
            }
            return G_SOURCE_REMOVE;
        },
        &ready, nullptr);
    gtk_main();
    return exit_status_;
}

}  // namespace cloverhub::gtk
