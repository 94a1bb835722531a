/*
 * Checks an outside address and, when outside_address accepts it, starts the desktop's default
 * handler for it asynchronously. done runs once: at once with the refusal, or later from the
 * launch callback.
 */
#include "platform/gtk/opener.hpp"

#include <gio/gio.h>

#include <memory>
#include <string>

#include "platform/gtk/gobject_ptr.hpp"

namespace cloverhub::gtk {

void open_outside(const OutsideOpenRequest& request, OutcomeHandler done) {
    const auto address = outside_address(request);
    if (!address) {
        g_printerr("[opener] refused to open %.*s: %s\n", static_cast<int>(request.address.size()),
                   request.address.data(), address.error().c_str());
        return done(std::unexpected(address.error()));
    }
    // The handler moves to the heap so that it outlives this call; the callback takes it back into
    // a unique_ptr and frees it after calling it.
    auto* handler = new OutcomeHandler(std::move(done));
    g_app_info_launch_default_for_uri_async(
        address->c_str(), nullptr, nullptr,
        +[](GObject*, GAsyncResult* result, gpointer data) {
            std::unique_ptr<OutcomeHandler> finish(static_cast<OutcomeHandler*>(data));
            GErrorPtr error;
            if (!g_app_info_launch_default_for_uri_finish(result, out_error(error))) {
                g_printerr("[opener] %s\n", error->message);
                return (*finish)(std::unexpected(std::string("could not open the address: ") + error->message));
            }
            (*finish)({});
        },
        handler);
}

}  // namespace cloverhub::gtk
