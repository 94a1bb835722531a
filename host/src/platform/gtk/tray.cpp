/*
 * Publishes a StatusNotifierItem on the session bus. An object exported at kItemPath answers
 * property reads through on_get and clicks through on_call, the exported menu sits beside it, and
 * a per-process bus name is owned. Once the name is acquired, the tray watches for the watcher
 * name and registers the item each time that name appears; shown_ tracks whether a host is taken
 * to show the item. set_status emits change signals, and show_popup_menu builds a GTK menu for
 * hosts that ask the item to draw its own menu.
 */
#include "platform/gtk/tray.hpp"

#include <gtk/gtk.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "core/app_identity.hpp"

namespace cloverhub::gtk {

namespace {

constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr int kWatcherCallTimeoutMs = 5000;

// Introspection data for the only interface exported; on_get must answer each property listed
// here.
constexpr const char* kInterfaceXml = R"XML(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewAttentionIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
</node>)XML";

}  // namespace

// attention_image_ is built from image_, so it depends on image_ being initialised first.
// on_action is copied into on_action_ before it is moved into menu_. The bus name carries the
// process id, e.g. org.kde.StatusNotifierItem-4242-1 for pid 4242.
Tray::Tray(TrayPixmap image, ActionHandler on_action)
    : image_(std::move(image)),
      attention_image_(with_attention_dot(image_)),
      on_action_(on_action),
      menu_(std::move(on_action)),
      bus_name_("org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-1") {}

Tray::~Tray() {
    // Cancelling first makes a pending watcher call finish as cancelled, so its callback returns
    // without touching this object.
    g_cancellable_cancel(cancellable_.get());
    if (popup_) gtk_widget_destroy(popup_.get());
    // Each handle is released only if it was obtained, since start may have stopped early.
    if (watcher_watch_) g_bus_unwatch_name(watcher_watch_);
    if (name_owner_) g_bus_unown_name(name_owner_);
    if (registration_) g_dbus_connection_unregister_object(connection_.get(), registration_);
}

std::expected<void, std::string> Tray::start() {
    GErrorPtr error;
    connection_.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, out_error(error)));
    // A missing session bus is not an error: the application runs on without a tray, and
    // set_status then sends nothing.
    if (!connection_) {
        g_printerr("[tray] no session bus, running without a tray: %s\n", error->message);
        return {};
    }
    const GDBusNodeInfoPtr info(g_dbus_node_info_new_for_xml(kInterfaceXml, out_error(error)));
    if (!info) return std::unexpected(std::string("tray interface: ") + error->message);
    // Static because GDBus keeps the vtable's address for as long as the object is registered.
    static const GDBusInterfaceVTable vtable{on_call, on_get, nullptr, {}};
    // interfaces[0] is the only interface the XML declares.
    registration_ = g_dbus_connection_register_object(connection_.get(), kItemPath, info->interfaces[0], &vtable, this,
                                                      nullptr, out_error(error));
    if (!registration_) return std::unexpected(std::string("cannot export the tray item: ") + error->message);
    // The menu is exported on the same connection before the name is owned.
    if (auto exported = menu_.export_on(connection_.get()); !exported) return exported;

    // DO_NOT_QUEUE means that when another connection already holds the name, the lost callback
    // runs instead of waiting in line.
    name_owner_ = g_bus_own_name_on_connection(
        connection_.get(), bus_name_.c_str(), G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
        +[](GDBusConnection* connection, const char*, gpointer self) {
            auto* tray = static_cast<Tray*>(self);
            // The tray host may come and go (a panel restart); the item registers each time
            // one appears.
            tray->watcher_watch_ = g_bus_watch_name_on_connection(
                connection, kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                +[](GDBusConnection*, const char*, const char*, gpointer data) {
                    static_cast<Tray*>(data)->register_with_watcher();
                },
                +[](GDBusConnection*, const char*, gpointer data) {
                    auto* t = static_cast<Tray*>(data);
                    t->shown_ = false;
                    // std::exchange returns the old flag, so the message is printed only the first
                    // time the watcher vanishes.
                    if (std::exchange(t->told_no_host_, true)) return;
                    g_printerr("[tray] this desktop has no tray host; running without a tray\n");
                },
                self, nullptr);
        },
        +[](GDBusConnection*, const char* name, gpointer) { g_printerr("[tray] cannot own the bus name %s\n", name); },
        this, nullptr);
    return {};
}

void Tray::register_with_watcher() {
    // Counted as shown from the request on, so that a hide asked for meanwhile keeps the window
    // reachable; a refusal takes it back.
    shown_ = true;
    g_dbus_connection_call(
        connection_.get(), kWatcherName, kWatcherPath, kWatcherName, "RegisterStatusNotifierItem",
        g_variant_new("(s)", bus_name_.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, kWatcherCallTimeoutMs,
        cancellable_.get(),
        +[](GObject* source, GAsyncResult* result, gpointer self) {
            GErrorPtr error;
            GVariantPtr reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, out_error(error)));
            // A cancelled call finishes after the tray is gone.
            if (reply || g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
            // Any other error, including a timeout after kWatcherCallTimeoutMs, clears shown_.
            static_cast<Tray*>(self)->shown_ = false;
            g_printerr("[tray] the tray host refused the item: %s\n", error->message);
        },
        this);
}

void Tray::set_status(TrayStatus status) {
    // A repeated status is dropped, so no signal is sent for a value that hosts already have.
    if (status == status_) return;
    status_ = status;
    // A tray host reads the state when it meets the item, so nothing is lost before the bus is.
    if (!connection_ || !registration_) return;
    // Hosts that keep the attention image from an earlier read hear that it is there before
    // they are told to show it.
    if (status == TrayStatus::NeedsAttention) emit("NewAttentionIcon", nullptr);
    // The status is sent as its tray_status_name string, the same string on_get returns for
    // Status.
    emit("NewStatus", g_variant_new("(s)", std::string(tray_status_name(status)).c_str()));
}

void Tray::emit(const char* signal, GVariant* parameters) {
    GErrorPtr error;
    // A null destination broadcasts the signal; a failure is only logged.
    if (!g_dbus_connection_emit_signal(connection_.get(), nullptr, kItemPath, "org.kde.StatusNotifierItem", signal,
                                       parameters, out_error(error))) {
        g_printerr("[tray] cannot announce %s: %s\n", signal, error->message);
    }
}

GVariant* Tray::pixmaps(const TrayPixmap& image) {
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("a(iiay)"));
    // The ARGB bytes are copied into a byte array with element size 1, and the list holds one
    // image of width by height.
    GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, image.argb.data(), image.argb.size(), 1);
    g_variant_builder_add(&list, "(ii@ay)", image.width, image.height, bytes);
    // The returned value is floating, so the property reply or the @a(iiay) slot in g_variant_new
    // takes ownership of it.
    return g_variant_builder_end(&list);
}

void Tray::show_popup_menu() {
    // Tray hosts that do not draw the exported menu ask the item to show one itself.
    if (!popup_) {
        // Owned by us, not by a parent widget: the floating reference becomes ours.
        popup_.reset(GTK_WIDGET(g_object_ref_sink(gtk_menu_new())));
        // The menu is built on the first request and kept in popup_ for later ones: one item per
        // kTrayMenu entry, greyed out when the entry is disabled.
        for (const auto& entry : kTrayMenu) {
            GtkWidget* item = gtk_menu_item_new_with_label(std::string(entry.label).c_str());
            gtk_widget_set_sensitive(item, entry.enabled);
            // The action is stored on the item as an integer and cast back in the activate
            // handler.
            g_object_set_data(G_OBJECT(item), "tray-action", GINT_TO_POINTER(static_cast<int>(entry.action)));
            g_signal_connect(item, "activate", G_CALLBACK(+[](GtkMenuItem* chosen, gpointer data) {
                                 auto* tray = static_cast<Tray*>(data);
                                 const auto action = static_cast<TrayAction>(
                                     GPOINTER_TO_INT(g_object_get_data(G_OBJECT(chosen), "tray-action")));
                                 if (tray->on_action_) tray->on_action_(action);
                             }),
                             this);
            gtk_menu_shell_append(GTK_MENU_SHELL(popup_.get()), item);
        }
        gtk_widget_show_all(popup_.get());
    }
    // Shown at the pointer, since no trigger event is passed to position it by.
    gtk_menu_popup_at_pointer(GTK_MENU(popup_.get()), nullptr);
}

void Tray::on_call(GDBusConnection*, const char*, const char*, const char*, const char* method, GVariant*,
                   GDBusMethodInvocation* invocation, gpointer self) {
    auto* tray = static_cast<Tray*>(self);
    // The call is answered with an empty reply before any action runs. Scroll and
    // SecondaryActivate get that reply and nothing else.
    g_dbus_method_invocation_return_value(invocation, nullptr);
    const std::string name(method);
    // The primary click brings the window forward; the secondary click belongs to the menu.
    if (name == "Activate" && tray->on_action_) tray->on_action_(TrayAction::BringForward);
    if (name == "ContextMenu") tray->show_popup_menu();
}

GVariant* Tray::on_get(GDBusConnection*, const char*, const char*, const char*, const char* property, GError**,
                       gpointer self) {
    auto* tray = static_cast<Tray*>(self);
    const std::string name(property);
    const std::string title(AppIdentity::name), tooltip(kTrayTooltip), id(AppIdentity::identifier);
    if (name == "Category") return g_variant_new_string("ApplicationStatus");
    if (name == "Id") return g_variant_new_string(id.c_str());
    if (name == "Title") return g_variant_new_string(title.c_str());
    if (name == "Status") return g_variant_new_string(std::string(tray_status_name(tray->status_)).c_str());
    if (name == "WindowId") return g_variant_new_int32(0);
    // Empty icon names leave the pixmaps as the only icon source.
    if (name == "IconName") return g_variant_new_string("");
    if (name == "IconPixmap") return pixmaps(tray->image_);
    if (name == "AttentionIconName") return g_variant_new_string("");
    if (name == "AttentionIconPixmap") return pixmaps(tray->attention_image_);
    if (name == "ToolTip") {
        return g_variant_new("(s@a(iiay)ss)", "", pixmaps(tray->image_), tooltip.c_str(), "");
    }
    // FALSE tells the host that the item handles Activate itself rather than opening the menu on a
    // primary click.
    if (name == "ItemIsMenu") return g_variant_new_boolean(FALSE);
    if (name == "Menu") return g_variant_new_object_path(DbusMenu::kPath);
    // Any property not listed above gets no value.
    return nullptr;
}

}  // namespace cloverhub::gtk
