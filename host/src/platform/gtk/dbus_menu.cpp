/*
 * Exports the tray menu as a com.canonical.dbusmenu object built on demand from kTrayMenu.
 * export_on parses the interface XML, registers on_call and on_get with this object as user data,
 * and keeps the registration id so the destructor can unregister it. Layouts and properties are
 * rebuilt on every call and reported under one fixed revision. Click events become the entry's
 * action through activate. The object must stay alive at the same address while it is exported.
 */
#include "platform/gtk/dbus_menu.hpp"

#include <string>
#include <vector>

#include "platform/gtk/gobject_ptr.hpp"

namespace cloverhub::gtk {

namespace {

// Every GetLayout reply reports this same revision.
constexpr guint32 kLayoutRevision = 1;
constexpr int kRootId = 0;

constexpr const char* kInterfaceXml = R"XML(<node>
  <interface name="com.canonical.dbusmenu">
    <property name="Version" type="u" access="read"/>
    <property name="TextDirection" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="IconThemePath" type="as" access="read"/>
    <method name="GetLayout">
      <arg type="i" name="parentId" direction="in"/>
      <arg type="i" name="recursionDepth" direction="in"/>
      <arg type="as" name="propertyNames" direction="in"/>
      <arg type="u" name="revision" direction="out"/>
      <arg type="(ia{sv}av)" name="layout" direction="out"/>
    </method>
    <method name="GetGroupProperties">
      <arg type="ai" name="ids" direction="in"/>
      <arg type="as" name="propertyNames" direction="in"/>
      <arg type="a(ia{sv})" name="properties" direction="out"/>
    </method>
    <method name="GetProperty">
      <arg type="i" name="id" direction="in"/>
      <arg type="s" name="name" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <method name="Event">
      <arg type="i" name="id" direction="in"/>
      <arg type="s" name="eventId" direction="in"/>
      <arg type="v" name="data" direction="in"/>
      <arg type="u" name="timestamp" direction="in"/>
    </method>
    <method name="EventGroup">
      <arg type="a(isvu)" name="events" direction="in"/>
      <arg type="ai" name="idErrors" direction="out"/>
    </method>
    <method name="AboutToShow">
      <arg type="i" name="id" direction="in"/>
      <arg type="b" name="needUpdate" direction="out"/>
    </method>
    <method name="AboutToShowGroup">
      <arg type="ai" name="ids" direction="in"/>
      <arg type="ai" name="updatesNeeded" direction="out"/>
      <arg type="ai" name="idErrors" direction="out"/>
    </method>
    <signal name="ItemsPropertiesUpdated">
      <arg type="a(ia{sv})" name="updatedProps"/>
      <arg type="a(ia{sas})" name="removedProps"/>
    </signal>
    <signal name="LayoutUpdated">
      <arg type="u" name="revision"/>
      <arg type="i" name="parent"/>
    </signal>
    <signal name="ItemActivationRequested">
      <arg type="i" name="id"/>
      <arg type="u" name="timestamp"/>
    </signal>
  </interface>
</node>)XML";

GVariant* empty_ids() { return g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0); }

// Ids run from the root 0 up to the entry count: with three entries, 0 to 3 are valid and 4 is
// not.
bool valid_id(int id) { return id >= kRootId && id <= static_cast<int>(kTrayMenu.size()); }

// Returns a floating a{sv}; callers either pass it into a larger variant, which takes it, or sink
// it themselves as GetProperty does.
GVariant* item_properties(int id) {
    GVariantBuilder properties;
    g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
    if (id == kRootId) {
        g_variant_builder_add(&properties, "{sv}", "children-display", g_variant_new_string("submenu"));
    } else {
        // Id n maps to entry n-1, so id 1 is the first entry.
        const auto& entry = kTrayMenu[static_cast<std::size_t>(id - 1)];
        const std::string label(entry.label);
        g_variant_builder_add(&properties, "{sv}", "label", g_variant_new_string(label.c_str()));
        g_variant_builder_add(&properties, "{sv}", "enabled", g_variant_new_boolean(entry.enabled));
        g_variant_builder_add(&properties, "{sv}", "visible", g_variant_new_boolean(TRUE));
    }
    return g_variant_builder_end(&properties);
}

// Builds one (ia{sv}av) node in which only the root has children, each wrapped in a variant. Depth
// 0 returns the root alone, and any other depth, negative included, also lists every entry; an
// entry never has children.
GVariant* layout(int id, int depth) {
    GVariantBuilder children;
    g_variant_builder_init(&children, G_VARIANT_TYPE("av"));
    if (id == kRootId && depth != 0) {
        for (int child = 1; child <= static_cast<int>(kTrayMenu.size()); ++child) {
            g_variant_builder_add(&children, "v", layout(child, depth - 1));
        }
    }
    // The @a{sv} format takes the floating properties, and &children ends the builder into the av
    // field.
    return g_variant_new("(i@a{sv}av)", id, item_properties(id), &children);
}

}  // namespace

DbusMenu::DbusMenu(ActionHandler on_action) : on_action_(std::move(on_action)) {}

DbusMenu::~DbusMenu() {
    // No reference to the connection is held, so it must still be open when the menu is destroyed.
    if (registration_) g_dbus_connection_unregister_object(connection_, registration_);
}

std::expected<void, std::string> DbusMenu::export_on(GDBusConnection* connection) {
    GErrorPtr error;
    const GDBusNodeInfoPtr info(g_dbus_node_info_new_for_xml(kInterfaceXml, out_error(error)));
    if (!info) return std::unexpected(std::string("menu interface: ") + error->message);
    // set_property is null because every property in the XML is read-only.
    static const GDBusInterfaceVTable vtable{on_call, on_get, nullptr, {}};
    connection_ = connection;
    // interfaces[0] is the one interface the XML declares; a failed registration leaves
    // registration_ at 0, so the destructor unregisters nothing.
    registration_ = g_dbus_connection_register_object(connection, kPath, info->interfaces[0], &vtable, this, nullptr,
                                                      out_error(error));
    if (!registration_) return std::unexpected(std::string("cannot export the tray menu: ") + error->message);
    return {};
}

void DbusMenu::activate(int id) {
    // The root and out-of-range ids are ignored, since ids come straight from the bus.
    if (id <= kRootId || id > static_cast<int>(kTrayMenu.size())) return;
    const auto& entry = kTrayMenu[static_cast<std::size_t>(id - 1)];
    // A disabled entry cannot be chosen, whatever a tray host sends.
    if (entry.enabled && on_action_) on_action_(entry.action);
}

void DbusMenu::on_call(GDBusConnection*, const char*, const char*, const char*, const char* method,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
    auto* menu = static_cast<DbusMenu*>(self);
    const std::string name(method);
    if (name == "GetLayout") {
        gint32 parent = 0, depth = 0;
        // The requested property names are skipped: every reply carries each item's full property
        // set.
        g_variant_get(parameters, "(ii@as)", &parent, &depth, nullptr);
        if (!valid_id(parent)) {
            return g_dbus_method_invocation_return_dbus_error(invocation, "com.canonical.dbusmenu.Error.InvalidId",
                                                              "no such menu item");
        }
        g_dbus_method_invocation_return_value(invocation,
                                              g_variant_new("(u@(ia{sv}av))", kLayoutRevision, layout(parent, depth)));
    } else if (name == "GetGroupProperties") {
        GVariantIter* raw_ids = nullptr;
        g_variant_get(parameters, "(aias)", &raw_ids, nullptr);
        const GVariantIterPtr ids(raw_ids);
        GVariantBuilder result;
        g_variant_builder_init(&result, G_VARIANT_TYPE("a(ia{sv})"));
        gint32 id = 0;
        // Unknown ids are left out of the result rather than failing the whole call.
        while (g_variant_iter_next(ids.get(), "i", &id)) {
            if (valid_id(id)) g_variant_builder_add(&result, "(i@a{sv})", id, item_properties(id));
        }
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(a(ia{sv}))", &result));
    } else if (name == "GetProperty") {
        gint32 id = 0;
        const char* property = nullptr;
        g_variant_get(parameters, "(i&s)", &id, &property);
        GVariantPtr value;
        if (valid_id(id)) {
            // Sinks the floating dictionary so it is owned here and freed after the lookup.
            const GVariantPtr properties(g_variant_ref_sink(item_properties(id)));
            value.reset(g_variant_lookup_value(properties.get(), property, nullptr));
        }
        // One error covers both an unknown id and a property the item lacks, such as label on the
        // root.
        if (!value) {
            return g_dbus_method_invocation_return_dbus_error(invocation, "com.canonical.dbusmenu.Error.InvalidId",
                                                              "no such menu item or property");
        }
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", value.get()));
    } else if (name == "Event") {
        gint32 id = 0;
        const char* event = nullptr;
        g_variant_get(parameters, "(i&svu)", &id, &event, nullptr, nullptr);
        // The call is answered before the action runs, so the tray host gets its reply first
        // whatever the action does.
        g_dbus_method_invocation_return_value(invocation, nullptr);
        // Only clicked runs an action; other event ids are accepted and ignored.
        if (std::string(event) == "clicked") menu->activate(id);
    } else if (name == "EventGroup") {
        GVariantIter* raw_events = nullptr;
        g_variant_get(parameters, "(a(isvu))", &raw_events);
        const GVariantIterPtr events(raw_events);
        GVariantBuilder errors;
        g_variant_builder_init(&errors, G_VARIANT_TYPE("ai"));
        std::vector<int> clicked;
        gint32 id = 0;
        const char* event = nullptr;
        // Invalid ids go back in idErrors while valid ones are still handled; clicks are collected
        // and run only after the reply is sent.
        while (g_variant_iter_next(events.get(), "(i&svu)", &id, &event, nullptr, nullptr)) {
            if (!valid_id(id))
                g_variant_builder_add(&errors, "i", id);
            else if (std::string(event) == "clicked")
                clicked.push_back(id);
        }
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(ai)", &errors));
        for (int chosen : clicked) menu->activate(chosen);
    } else if (name == "AboutToShow") {
        // Always false: item properties never change between showings here.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", FALSE));
    } else if (name == "AboutToShowGroup") {
        // Both lists are empty: no item needs an update and no id is reported as an error, even an
        // unknown one.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(@ai@ai)", empty_ids(), empty_ids()));
    } else {
        g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod", method);
    }
}

GVariant* DbusMenu::on_get(GDBusConnection*, const char*, const char*, const char*, const char* property, GError**,
                           gpointer) {
    const std::string name(property);
    // Version 3 is reported; any other property name returns null without setting the error.
    if (name == "Version") return g_variant_new_uint32(3);
    if (name == "TextDirection") return g_variant_new_string("ltr");
    if (name == "Status") return g_variant_new_string("normal");
    if (name == "IconThemePath") return g_variant_new_strv(nullptr, 0);
    return nullptr;
}

}  // namespace cloverhub::gtk
