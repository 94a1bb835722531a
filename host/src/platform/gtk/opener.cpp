#include "platform/gtk/opener.hpp"

#include <gio/gio.h>

#include <memory>

#include "core/address_policy.hpp"

namespace cloverhub::gtk {

void open_external(const std::string& address, OpenedHandler done) {
    if (!is_external_address(address)) {
        g_printerr("[opener] refused to open %s\n", address.c_str());
        return done(std::unexpected(std::string("only http, https, mailto and tel addresses can be opened")));
    }
    auto* handler = new OpenedHandler(std::move(done));
    g_app_info_launch_default_for_uri_async(
        address.c_str(), nullptr, nullptr,
        +[](GObject*, GAsyncResult* result, gpointer data) {
            std::unique_ptr<OpenedHandler> finish(static_cast<OpenedHandler*>(data));
            GError* error = nullptr;
            if (!g_app_info_launch_default_for_uri_finish(result, &error)) {
                std::string message = error->message;
                g_error_free(error);
                g_printerr("[opener] %s\n", message.c_str());
                return (*finish)(std::unexpected("could not open the address: " + message));
            }
            (*finish)({});
        },
        handler);
}

}  // namespace cloverhub::gtk
