// Baseline for the start-up benchmark: a plain GTK window with a web view that serves the
// same client build straight from disk, with the same first-paint probe as the host.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/content_type.hpp"
#include "platform/gtk/gobject_ptr.hpp"
#include "platform/gtk/paint_probe.hpp"

namespace {

using cloverhub::gtk::GBytesPtr;
using cloverhub::gtk::GObjectPtr;

std::string g_root;

void serve_file(WebKitURISchemeRequest* request, gpointer) {
    std::string path = webkit_uri_scheme_request_get_path(request);
    if (path.empty() || path == "/") path = "/index.html";
    gchar* data = nullptr;
    gsize size = 0;
    std::string served = path;
    if (!g_file_get_contents((g_root + path).c_str(), &data, &size, nullptr)) {
        served = "/index.html";
        g_file_get_contents((g_root + served).c_str(), &data, &size, nullptr);
    }
    const GBytesPtr bytes(g_bytes_new_take(data, size));
    const GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
    const GObjectPtr<WebKitURISchemeResponse> response(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(size)));
    webkit_uri_scheme_response_set_content_type(response.get(),
                                                std::string(cloverhub::content_type_for(served)).c_str());
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: bare_webview CLIENT_BUILD_DIR [START_PATH]\n");
        return 2;
    }
    g_root = argv[1];
    setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
    gtk_init(nullptr, nullptr);
    const GObjectPtr<WebKitWebContext> context(webkit_web_context_new());
    webkit_web_context_register_uri_scheme(context.get(), "bare", serve_file, nullptr, nullptr);
    auto* security = webkit_web_context_get_security_manager(context.get());
    webkit_security_manager_register_uri_scheme_as_secure(security, "bare");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "bare");

    auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context.get()));
    cloverhub::gtk::install_paint_probe_if_requested(view);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
    gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    // The host's first page is the sign-in page, where a browser's is the public home page; the
    // start path lets the comparison show the same page.
    webkit_web_view_load_uri(view, (std::string("bare://localhost") + (argc == 3 ? argv[2] : "/")).c_str());
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
