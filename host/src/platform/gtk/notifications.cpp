#include "platform/gtk/notifications.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/app_identity.hpp"

namespace cloverhub::gtk {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kBusService = "org.freedesktop.DBus";
constexpr const char* kBusPath = "/org/freedesktop/DBus";
/// The action a notification server reports when the notification itself is clicked.
constexpr std::string_view kDefaultAction = "default";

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

/// A Notify call on its way: what to remember once the server has answered, and whom to tell.
struct Notifications::Pending {
    Notifications* self;
    std::optional<std::string> tag;
    OutcomeHandler done;
};

Notifications::Notifications(EmbeddedImage icon, ClickHandler on_click)
    : icon_(icon), on_click_(std::move(on_click)), cancellable_(g_cancellable_new()) {}

Notifications::~Notifications() {
    g_cancellable_cancel(cancellable_.get());
    if (signals_) g_dbus_connection_signal_unsubscribe(bus_.get(), signals_);
}

GDBusConnection* Notifications::bus() {
    if (bus_ || bus_failed_) return bus_.get();
    GErrorPtr error;
    bus_.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, out_error(error)));
    if (!bus_) {
        g_printerr("[notifications] no session bus: %s\n", error->message);
        bus_failed_ = true;
        return nullptr;
    }
    // Clicks and closes arrive as signals. The subscription names no sender on purpose: a
    // signal sent straight to this connection bypasses the bus's sender filter, so every report
    // is matched instead against the unique name of the server that answered the Notify call.
    signals_ = g_dbus_connection_signal_subscribe(bus_.get(), nullptr, kService, nullptr, kPath, nullptr,
                                                  G_DBUS_SIGNAL_FLAGS_NONE, on_signal, this, nullptr);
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

void Notifications::show(const std::string& title, const std::string& body, const std::optional<std::string>& tag,
                         OutcomeHandler done) {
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
    // Servers report a click on the notification itself only when it offers the default action.
    const char* actions[] = {kDefaultAction.data(), "Open", nullptr};
    GObjectPtr<GDBusMessage> message(g_dbus_message_new_method_call(kService, kPath, kService, "Notify"));
    g_dbus_message_set_body(message.get(), g_variant_new("(susss^asa{sv}i)", name.c_str(), 0u, icon_name.c_str(),
                                                         title.c_str(), text.get(), actions, &hints, -1));
    // Sent as a message rather than a call, because only the reply names the server that
    // numbered the notification, and only that server may report on it later.
    g_dbus_connection_send_message_with_reply(connection, message.get(), G_DBUS_SEND_MESSAGE_FLAGS_NONE,
                                              kNotificationCallTimeoutMs, nullptr, cancellable_.get(), on_shown,
                                              new Pending{this, tag, std::move(done)});
}

void Notifications::on_shown(GObject* source, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
    GErrorPtr error;
    GObjectPtr<GDBusMessage> reply(
        g_dbus_connection_send_message_with_reply_finish(G_DBUS_CONNECTION(source), result, out_error(error)));
    if (reply && g_dbus_message_to_gerror(reply.get(), out_error(error))) reply.reset();
    // A cancelled call ends here after its Notifications object is gone, so only an answered one
    // touches it.
    if (!reply) return pending->done(std::unexpected(std::string("the notification was not shown: ") + error->message));
    GVariant* body = g_dbus_message_get_body(reply.get());
    const char* server = g_dbus_message_get_sender(reply.get());
    if (!body || !g_variant_is_of_type(body, G_VARIANT_TYPE("(u)")) || !server) {
        return pending->done(std::unexpected(std::string("the notification service gave no notification number")));
    }
    guint32 id = 0;
    g_variant_get(body, "(u)", &id);
    pending->self->shown_.add(server, id, std::move(pending->tag));
    pending->done({});
}

void Notifications::on_signal(GDBusConnection*, const char* sender, const char*, const char*, const char* signal,
                              GVariant* parameters, gpointer self) {
    auto* notifications = static_cast<Notifications*>(self);
    const std::string_view name(signal);
    if (!sender) return;
    if (name == "NotificationClosed" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) {
        guint32 id = 0, reason = 0;
        g_variant_get(parameters, "(uu)", &id, &reason);
        return notifications->shown_.remove(sender, id);
    }
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) return;
    guint32 id = 0;
    const char* text = nullptr;
    g_variant_get(parameters, "(u&s)", &id, &text);
    // Another program's notification, or a sender that is not the server that showed ours.
    ShownNotification* shown = notifications->shown_.find(sender, id);
    if (!shown) return;
    // Servers send the token just before the action it belongs to.
    if (name == "ActivationToken") shown->activation_token = text;
    if (name != "ActionInvoked" || text != kDefaultAction || !notifications->on_click_) return;
    // Copied out: the handler may show another notification, which can push this one out.
    const auto tag = shown->tag;
    const auto token = std::exchange(shown->activation_token, {});
    notifications->on_click_(tag, token);
}

}  // namespace cloverhub::gtk
