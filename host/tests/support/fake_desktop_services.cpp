// A stand-in for the desktop's tray host and notification service on a private session bus,
// used by the end-to-end tests. It prints one JSON line per event on stdout:
//   {"event":"ready"}
//   {"event":"item","service":"org.kde.StatusNotifierItem-123-1","sender":":1.7"}
//   {"event":"notify","app_name":"Cloverhub","summary":"...","body":"...","app_icon":"...","image":true}
// Options: --no-watcher leaves the tray host out; --no-notifications leaves the notification
// service out.
#include <gio/gio.h>

#include <cstring>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/gtk/gobject_ptr.hpp"
#include "notifications_interface.hpp"

namespace {

using namespace cloverhub::gtk;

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

void print(const nlohmann::json& line) { std::cout << line.dump() << std::endl; }

void on_watcher_call(GDBusConnection*, const char* sender, const char*, const char*, const char* method,
                     GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
    if (std::strcmp(method, "RegisterStatusNotifierItem") == 0) {
        const char* service = nullptr;
        g_variant_get(parameters, "(&s)", &service);
        print({{"event", "item"}, {"service", service}, {"sender", sender}});
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

GVariant* on_watcher_get(GDBusConnection*, const char*, const char*, const char*, const char* property, GError**,
                         gpointer) {
    if (std::strcmp(property, "RegisteredStatusNotifierItems") == 0) return g_variant_new_strv(nullptr, 0);
    if (std::strcmp(property, "IsStatusNotifierHostRegistered") == 0) return g_variant_new_boolean(TRUE);
    return g_variant_new_int32(0);
}

void on_notifications_call(GDBusConnection*, const char*, const char*, const char*, const char* method,
                           GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
    static guint32 next_id = 1;
    if (std::strcmp(method, "Notify") == 0) {
        const char *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
        guint32 replaces = 0;
        GVariant* raw_hints = nullptr;
        g_variant_get(parameters, "(&su&s&s&s^a&s@a{sv}i)", &app, &replaces, &icon, &summary, &body, nullptr,
                      &raw_hints, nullptr);
        const GVariantPtr hints(raw_hints);
        const GVariantPtr image(g_variant_lookup_value(hints.get(), "image-data", nullptr));
        print({{"event", "notify"},
               {"app_name", app},
               {"app_icon", icon},
               {"summary", summary},
               {"body", body},
               {"image", image != nullptr}});
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", next_id++));
    } else if (std::strcmp(method, "GetCapabilities") == 0) {
        const char* caps[] = {"body", nullptr};
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
    } else if (std::strcmp(method, "GetServerInformation") == 0) {
        g_dbus_method_invocation_return_value(invocation,
                                              g_variant_new("(ssss)", "fake", "cloverhub-tests", "1", "1.2"));
    } else {
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
}

bool serve(GDBusConnection* bus, const char* xml, const char* path, const char* name,
           const GDBusInterfaceVTable* vtable) {
    GErrorPtr error;
    const GDBusNodeInfoPtr info(g_dbus_node_info_new_for_xml(xml, out_error(error)));
    if (!info || !g_dbus_connection_register_object(bus, path, info->interfaces[0], vtable, nullptr, nullptr,
                                                    out_error(error))) {
        std::cerr << "fake services: " << error->message << std::endl;
        return false;
    }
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
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-watcher") == 0) watcher = false;
        if (std::strcmp(argv[i], "--no-notifications") == 0) notifications = false;
    }
    GErrorPtr error;
    const GObjectPtr<GDBusConnection> connection(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, out_error(error)));
    GDBusConnection* bus = connection.get();
    if (!bus) {
        std::cerr << "fake services: " << error->message << std::endl;
        return 1;
    }
    static const GDBusInterfaceVTable watcher_vtable{on_watcher_call, on_watcher_get, nullptr, {}};
    static const GDBusInterfaceVTable notifications_vtable{on_notifications_call, nullptr, nullptr, {}};
    if (watcher &&
        !serve(bus, kWatcherXml, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher", &watcher_vtable)) {
        return 1;
    }
    if (notifications && !serve(bus, kNotificationsXml, "/org/freedesktop/Notifications",
                                "org.freedesktop.Notifications", &notifications_vtable)) {
        return 1;
    }
    print({{"event", "ready"}});
    // Runs until the test ends it.
    g_main_loop_run(g_main_loop_new(nullptr, FALSE));
    return 0;
}
