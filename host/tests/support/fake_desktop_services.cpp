// A stand-in for the desktop's tray host and notification service on a private session bus,
// used by the end-to-end tests. It prints one JSON line per event on stdout:
//   {"event":"ready"}
//   {"event":"item","service":"org.kde.StatusNotifierItem-123-1","sender":":1.7"}
//   {"event":"status","status":"NeedsAttention"}   a registered item's NewStatus signal
//   {"event":"attention-icon"}                      a registered item's NewAttentionIcon signal
//   {"event":"notify","app_name":"Cloverhub","summary":"...","body":"...","app_icon":"...","image":true}
//   {"event":"invoked","id":3,"action":"default"}
// A test clicks the newest notification as a user would by calling InvokeAction("default") on
// /Control (interface com.cloverhub.tests.NotificationControl) of the notification service; the
// call fails when that notification does not offer the action, as no server could report it.
// Options: --no-watcher leaves the tray host out; --no-notifications leaves the notification
// service out.
#include <gio/gio.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/gtk/gobject_ptr.hpp"
#include "notifications_interface.hpp"

namespace {

using namespace cloverhub::gtk;

// Introspection data for the tray host. export_object registers its single interface at
// /StatusNotifierWatcher, and on_watcher_call and on_watcher_get answer its methods and
// properties.
constexpr const char* kWatcherXml = R"XML(<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  </interface>
</node>)XML";

constexpr const char* kNotificationsPath = "/org/freedesktop/Notifications";
constexpr const char* kNotificationsName = "org.freedesktop.Notifications";

// The test-only control interface. Its one method takes an action key and returns the number of
// the notification the action was invoked on.
constexpr const char* kControlXml = R"XML(<node>
  <interface name="com.cloverhub.tests.NotificationControl">
    <method name="InvokeAction"><arg name="action" type="s" direction="in"/><arg name="id" type="u" direction="out"/></method>
  </interface>
</node>)XML";

/// The newest notification shown: its number and the keys of the actions it offers.
struct Newest {
    // Zero means no notification has been shown yet, since on_notifications_call numbers them from
    // 1.
    guint32 id = 0;
    std::vector<std::string> actions;
} newest;

// std::endl flushes after every line, so a test reading stdout through a pipe sees each event as
// soon as it happens.
void print(const nlohmann::json& line) { std::cout << line.dump() << std::endl; }

/// Reports the state changes a registered tray item announces, once per item however often it
/// registers.
void watch_item(GDBusConnection* bus, const char* sender) {
    // Holds the unique bus names already subscribed. A repeated registration from the same sender
    // returns early, so it does not subscribe again and print every signal twice.
    static std::set<std::string> watched;
    if (!watched.insert(sender).second) return;
    // Filters on the sender and the item interface but not on member or path, so every signal the
    // item sends reaches the callback, which reports only two of them. The unary plus turns the
    // capture-less lambda into the plain function pointer GLib expects.
    g_dbus_connection_signal_subscribe(
        bus, sender, "org.kde.StatusNotifierItem", nullptr, nullptr, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        +[](GDBusConnection*, const char*, const char*, const char*, const char* signal, GVariant* parameters,
            gpointer) {
            // The type check ensures a NewStatus carrying other arguments is never read with the
            // (&s) format.
            if (std::strcmp(signal, "NewStatus") == 0 && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(s)"))) {
                const char* status = nullptr;
                // &s borrows the string from parameters; it stays valid for the rest of this
                // callback.
                g_variant_get(parameters, "(&s)", &status);
                print({{"event", "status"}, {"status", status}});
            } else if (std::strcmp(signal, "NewAttentionIcon") == 0) {
                print({{"event", "attention-icon"}});
            }
        },
        nullptr, nullptr);
}

// sender is the item's unique bus name and service is the name it registered; the two can differ,
// so both are printed. Every other method, RegisterStatusNotifierHost included, gets the same
// empty success reply.
void on_watcher_call(GDBusConnection* bus, const char* sender, const char*, const char*, const char* method,
                     GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
    if (std::strcmp(method, "RegisterStatusNotifierItem") == 0) {
        const char* service = nullptr;
        g_variant_get(parameters, "(&s)", &service);
        print({{"event", "item"}, {"service", service}, {"sender", sender}});
        watch_item(bus, sender);
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

// Reports an empty item list, a registered host, and 0 for any other property, which leaves
// ProtocolVersion at 0.
GVariant* on_watcher_get(GDBusConnection*, const char*, const char*, const char*, const char* property, GError**,
                         gpointer) {
    if (std::strcmp(property, "RegisteredStatusNotifierItems") == 0) return g_variant_new_strv(nullptr, 0);
    if (std::strcmp(property, "IsStatusNotifierHostRegistered") == 0) return g_variant_new_boolean(TRUE);
    return g_variant_new_int32(0);
}

void on_notifications_call(GDBusConnection*, const char*, const char*, const char*, const char* method,
                           GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
    // Static, so numbers keep rising for the life of the process and are never reused.
    static guint32 next_id = 1;
    if (std::strcmp(method, "Notify") == 0) {
        const char *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
        const gchar** actions = nullptr;
        guint32 replaces = 0;
        GVariant* raw_hints = nullptr;
        // The format reads, in order: app name, replaces id, icon, summary, body, the actions as
        // strings borrowed from parameters, and the hints as a new reference. The expiry timeout
        // is skipped by passing nullptr.
        g_variant_get(parameters, "(&su&s&s&s^a&s@a{sv}i)", &app, &replaces, &icon, &summary, &body, &actions,
                      &raw_hints, nullptr);
        const GVariantPtr hints(raw_hints);
        // Frees the array that ^a&s allocates; its strings still belong to parameters.
        const GMallocPtr<const gchar*> owned_actions(actions);
        // Actions come as key and label pairs; only the keys are reported back.
        newest = {next_id, {}};
        // Stops at the first key without a label. For example, ["default","Open","reply",NULL]
        // yields only default, and an empty list adds nothing. Every Notify replaces newest,
        // whatever its replaces value is.
        for (std::size_t i = 0; actions[i] && actions[i + 1]; i += 2) newest.actions.emplace_back(actions[i]);
        // Only whether an image-data hint is present gets reported.
        const GVariantPtr image(g_variant_lookup_value(hints.get(), "image-data", nullptr));
        print({{"event", "notify"},
               {"app_name", app},
               {"app_icon", icon},
               {"summary", summary},
               {"body", body},
               {"image", image != nullptr}});
        // The post-increment hands the current number to the caller and moves the counter on for
        // the next notification.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", next_id++));
    } else if (std::strcmp(method, "GetCapabilities") == 0) {
        // Advertises only the body capability. The array must end in nullptr for the ^as format to
        // know its length.
        const char* caps[] = {"body", nullptr};
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
    } else if (std::strcmp(method, "GetServerInformation") == 0) {
        g_dbus_method_invocation_return_value(invocation,
                                              g_variant_new("(ssss)", "fake", "cloverhub-tests", "1", "1.2"));
    } else {
        // Any other method gets an empty success reply.
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
}

// The method name is not checked, since the control interface declares only InvokeAction.
void on_control_call(GDBusConnection* bus, const char*, const char*, const char*, const char*, GVariant* parameters,
                     GDBusMethodInvocation* invocation, gpointer) {
    const char* action = nullptr;
    g_variant_get(parameters, "(&s)", &action);
    // Fails before any notification exists, or for a key the newest notification did not offer;
    // older notifications can never be clicked.
    if (newest.id == 0 || std::ranges::find(newest.actions, action) == newest.actions.end()) {
        return g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS,
                                                     "the newest notification offers no action \"%s\"", action);
    }
    // Sent to everyone, as notification servers do: each program picks out its own numbers.
    g_dbus_connection_emit_signal(bus, nullptr, kNotificationsPath, kNotificationsName, "ActionInvoked",
                                  g_variant_new("(us)", newest.id, action), nullptr);
    print({{"event", "invoked"}, {"id", newest.id}, {"action", action}});
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", newest.id));
}

// Parses the XML and registers its first interface at path with vtable. On failure it prints the
// GLib error to stderr and returns false. It claims no bus name.
bool export_object(GDBusConnection* bus, const char* xml, const char* path, const GDBusInterfaceVTable* vtable) {
    GErrorPtr error;
    const GDBusNodeInfoPtr info(g_dbus_node_info_new_for_xml(xml, out_error(error)));
    if (!info || !g_dbus_connection_register_object(bus, path, info->interfaces[0], vtable, nullptr, nullptr,
                                                    out_error(error))) {
        std::cerr << "fake services: " << error->message << std::endl;
        return false;
    }
    return true;
}

// Exports the object before requesting the name, so a client that reacts to the name appearing
// already finds the object in place. Returns true only when RequestName answers 1; any other
// answer, or a failed call, gives false.
bool serve(GDBusConnection* bus, const char* xml, const char* path, const char* name,
           const GDBusInterfaceVTable* vtable) {
    GErrorPtr error;
    if (!export_object(bus, xml, path, vtable)) return false;
    const GVariantPtr reply(g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", name, 4u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, out_error(error)));
    if (!reply) {
        std::cerr << "fake services: " << error->message << std::endl;
        return false;
    }
    guint32 result = 0;
    g_variant_get(reply.get(), "(u)", &result);
    return result == 1;
}

}  // namespace

int main(int argc, char** argv) {
    bool watcher = true, notifications = true;
    // Arguments other than the two flags are ignored.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-watcher") == 0) watcher = false;
        if (std::strcmp(argv[i], "--no-notifications") == 0) notifications = false;
    }
    GErrorPtr error;
    // Connects to whatever session bus the environment names.
    const GObjectPtr<GDBusConnection> connection(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, out_error(error)));
    GDBusConnection* bus = connection.get();
    if (!bus) {
        std::cerr << "fake services: " << error->message << std::endl;
        return 1;
    }
    // Static, because each registration keeps a pointer to its table for as long as the object
    // stays exported.
    static const GDBusInterfaceVTable watcher_vtable{on_watcher_call, on_watcher_get, nullptr, {}};
    static const GDBusInterfaceVTable notifications_vtable{on_notifications_call, nullptr, nullptr, {}};
    static const GDBusInterfaceVTable control_vtable{on_control_call, nullptr, nullptr, {}};
    if (watcher &&
        !serve(bus, kWatcherXml, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher", &watcher_vtable)) {
        return 1;
    }
    // The control object is exported only together with the notification service, so
    // --no-notifications removes InvokeAction as well.
    if (notifications &&
        (!serve(bus, kNotificationsXml, kNotificationsPath, kNotificationsName, &notifications_vtable) ||
         !export_object(bus, kControlXml, "/Control", &control_vtable))) {
        return 1;
    }
    // Printed only after every requested service is exported and named, so a test waiting for this
    // line can call them at once.
    print({{"event", "ready"}});
    // Runs until the test ends it.
    g_main_loop_run(g_main_loop_new(nullptr, FALSE));
    return 0;
}
