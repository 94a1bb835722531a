#include "platform/gtk/notifications.hpp"

#include <memory>
#include <string>

#include "core/app_identity.hpp"

namespace cloverhub::gtk {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kBusService = "org.freedesktop.DBus";
constexpr const char* kBusPath = "/org/freedesktop/DBus";

struct Query {
    GDBusConnection* bus;
    GCancellable* cancellable;
    AvailableHandler done;
};

/// The reply of a finished call, or null when the call failed.
GVariantPtr call_reply(GDBusConnection* bus, GAsyncResult* result) {
    GErrorPtr error;
    return GVariantPtr(g_dbus_connection_call_finish(bus, result, out_error(error)));
}

bool reply_is_true(GDBusConnection* bus, GAsyncResult* result) {
    const GVariantPtr reply = call_reply(bus, result);
    gboolean value = FALSE;
    if (reply) g_variant_get(reply.get(), "(b)", &value);
    return value;
}

bool name_in_list(GDBusConnection* bus, GAsyncResult* result) {
    const GVariantPtr reply = call_reply(bus, result);
    if (!reply) return false;
    // The strings belong to the reply; only the array is ours.
    const gchar** names = nullptr;
    g_variant_get(reply.get(), "(^a&s)", &names);
    const GMallocPtr<const gchar*> owned(names);
    return names && g_strv_contains(names, kService);
}

GVariant* image_data(const EmbeddedImage& icon) {
    // The notification protocol's "image-data" hint: width, height, row stride, alpha,
    // bits per sample, channels and the RGBA bytes.
    GVariant* pixels = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, icon.rgba.data(), icon.rgba.size(), 1);
    return g_variant_new("(iiibii@ay)", icon.width, icon.height, icon.width * 4, TRUE, 8, 4, pixels);
}

}  // namespace

Notifications::Notifications(EmbeddedImage icon) : icon_(icon), cancellable_(g_cancellable_new()) {}

Notifications::~Notifications() { g_cancellable_cancel(cancellable_.get()); }

GDBusConnection* Notifications::bus() {
    if (bus_ || bus_failed_) return bus_.get();
    GErrorPtr error;
    bus_.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, out_error(error)));
    if (!bus_) {
        g_printerr("[notifications] no session bus: %s\n", error->message);
        bus_failed_ = true;
    }
    return bus_.get();
}

void Notifications::query_available(AvailableHandler done) {
    GDBusConnection* connection = bus();
    if (!connection) return done(false);
    // A running service owns the name; one that the bus can start on demand is listed as
    // activatable. Either counts as reachable.
    auto* query = new Query{connection, cancellable_.get(), std::move(done)};
    g_dbus_connection_call(
        connection, kBusService, kBusPath, kBusService, "NameHasOwner", g_variant_new("(s)", kService),
        G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, kNotificationCallTimeoutMs, cancellable_.get(),
        +[](GObject*, GAsyncResult* result, gpointer data) {
            auto* q = static_cast<Query*>(data);
            if (reply_is_true(q->bus, result) || g_cancellable_is_cancelled(q->cancellable)) {
                q->done(!g_cancellable_is_cancelled(q->cancellable));
                delete q;
                return;
            }
            g_dbus_connection_call(
                q->bus, kBusService, kBusPath, kBusService, "ListActivatableNames", nullptr, G_VARIANT_TYPE("(as)"),
                G_DBUS_CALL_FLAGS_NONE, kNotificationCallTimeoutMs, q->cancellable,
                +[](GObject*, GAsyncResult* listed, gpointer data2) {
                    auto* q2 = static_cast<Query*>(data2);
                    q2->done(name_in_list(q2->bus, listed));
                    delete q2;
                },
                q);
        },
        query);
}

void Notifications::show(const std::string& title, const std::string& body, OutcomeHandler done) {
    GDBusConnection* connection = bus();
    if (!connection) return done(std::unexpected(std::string("no notification service is reachable")));
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string(AppIdentity::identifier.data()));
    if (!icon_.rgba.empty()) g_variant_builder_add(&hints, "{sv}", "image-data", image_data(icon_));
    const std::string name(AppIdentity::name), icon_name(AppIdentity::identifier);
    // The protocol reads the body as markup (the summary is plain text): a message that says
    // <a href=...> or &amp; is shown as written, not as a link or another character.
    const GMallocPtr<gchar> text(g_markup_escape_text(body.c_str(), static_cast<gssize>(body.size())));
    GVariant* arguments = g_variant_new("(susssasa{sv}i)", name.c_str(), 0u, icon_name.c_str(), title.c_str(),
                                        text.get(), nullptr, &hints, -1);
    auto* handler = new OutcomeHandler(std::move(done));
    g_dbus_connection_call(
        connection, kService, kPath, kService, "Notify", arguments, G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
        kNotificationCallTimeoutMs, cancellable_.get(),
        +[](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<OutcomeHandler> finish(static_cast<OutcomeHandler*>(data));
            GErrorPtr error;
            const GVariantPtr reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, out_error(error)));
            if (!reply) {
                return (*finish)(std::unexpected(std::string("the notification was not shown: ") + error->message));
            }
            (*finish)({});
        },
        handler);
}

}  // namespace cloverhub::gtk
