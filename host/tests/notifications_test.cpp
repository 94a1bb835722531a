#include <gio/gio.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/gtk/gobject_ptr.hpp"
#include "platform/gtk/notifications.hpp"
#include "support/notifications_interface.hpp"

namespace cloverhub::gtk {
namespace {

struct Shown {
    std::string summary;
    std::string body;
};

/// A private session bus with a notification service that records what it is asked to show.
class NotificationService : public ::testing::Test {
protected:
    void SetUp() override {
        bus_.reset(g_test_dbus_new(G_TEST_DBUS_NONE));
        g_test_dbus_up(bus_.get());
        GErrorPtr error;
        service_.reset(g_dbus_connection_new_for_address_sync(
            g_test_dbus_get_bus_address(bus_.get()),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, out_error(error)));
        ASSERT_TRUE(service_) << error->message;
        const GDBusNodeInfoPtr info(g_dbus_node_info_new_for_xml(kNotificationsXml, out_error(error)));
        ASSERT_TRUE(info) << error->message;
        static const GDBusInterfaceVTable vtable{
            +[](GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters,
                GDBusMethodInvocation* invocation, gpointer self) {
                const char *summary = nullptr, *body = nullptr;
                g_variant_get(parameters, "(&su&s&s&s^a&s@a{sv}i)", nullptr, nullptr, nullptr, &summary, &body, nullptr,
                              nullptr, nullptr);
                static_cast<NotificationService*>(self)->shown_ = Shown{summary, body};
                g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 1u));
            },
            nullptr,
            nullptr,
            {}};
        const guint registered =
            g_dbus_connection_register_object(service_.get(), "/org/freedesktop/Notifications", info->interfaces[0],
                                              &vtable, this, nullptr, out_error(error));
        ASSERT_NE(registered, 0u) << error->message;
        GVariantPtr reply(g_dbus_connection_call_sync(service_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", "RequestName",
                                                      g_variant_new("(su)", "org.freedesktop.Notifications", 4u),
                                                      nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, out_error(error)));
        ASSERT_TRUE(reply) << error->message;
    }

    void TearDown() override {
        service_.reset();
        g_test_dbus_down(bus_.get());
    }

    /// Shows one notification and runs the loop until the service has answered.
    Shown show(const std::string& title, const std::string& body) {
        Notifications notifications(EmbeddedImage{});
        std::optional<Outcome> outcome;
        notifications.show(title, body, [&](Outcome result) { outcome = std::move(result); });
        while (!outcome) g_main_context_iteration(nullptr, TRUE);
        EXPECT_TRUE(outcome->has_value()) << outcome->error();
        return shown_.value_or(Shown{});
    }

private:
    GObjectPtr<GTestDBus> bus_;
    GObjectPtr<GDBusConnection> service_;
    std::optional<Shown> shown_;
};

TEST_F(NotificationService, ReceivesTheBodyAsTextEvenWhereItReadsMarkup) {
    const struct {
        std::string body;
        std::string sent;
    } cases[] = {
        {"Hello from the room", "Hello from the room"},
        {"<b>bold</b> & <a href=\"https://evil.example\">link</a>",
         "&lt;b&gt;bold&lt;/b&gt; &amp; &lt;a href=&quot;https://evil.example&quot;&gt;link&lt;/a&gt;"},
        {"<img src=\"file:///etc/passwd\"/>", "&lt;img src=&quot;file:///etc/passwd&quot;/&gt;"},
        {"it's 5 > 3", "it&apos;s 5 &gt; 3"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const auto shown = show("Ada <admin>", c.body);
        EXPECT_EQ(shown.body, c.sent) << c.body;
        // The summary is plain text to the service: it arrives as written.
        EXPECT_EQ(shown.summary, "Ada <admin>");
    }
}

}  // namespace
}  // namespace cloverhub::gtk
