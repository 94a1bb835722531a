#include <gio/gio.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/gtk/gobject_ptr.hpp"
#include "platform/gtk/notifications.hpp"
#include "support/notifications_interface.hpp"

namespace cloverhub::gtk {
namespace {

constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";

struct Shown {
    std::string summary;
    std::string body;
    std::vector<std::string> actions;
};

struct Click {
    std::optional<std::string> tag;
    std::string activation_token;
    bool operator==(const Click&) const = default;
    friend void PrintTo(const Click& click, std::ostream* out) {
        *out << (click.tag ? "#" + *click.tag : "(no tag)") << " token \"" << click.activation_token << "\"";
    }
};

GObjectPtr<GDBusConnection> connect(GTestDBus* bus) {
    GErrorPtr error;
    GObjectPtr<GDBusConnection> connection(g_dbus_connection_new_for_address_sync(
        g_test_dbus_get_bus_address(bus),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, out_error(error)));
    EXPECT_TRUE(connection) << error->message;
    return connection;
}

/// A private session bus with a notification service that records what it is asked to show and
/// numbers each notification, another program on the same bus, and the host's notifications.
class NotificationService : public ::testing::Test {
protected:
    void SetUp() override {
        bus_.reset(g_test_dbus_new(G_TEST_DBUS_NONE));
        g_test_dbus_up(bus_.get());
        service_ = connect(bus_.get());
        stranger_ = connect(bus_.get());
        ASSERT_TRUE(service_ && stranger_);
        GErrorPtr error;
        const GDBusNodeInfoPtr info(g_dbus_node_info_new_for_xml(kNotificationsXml, out_error(error)));
        ASSERT_TRUE(info) << error->message;
        static const GDBusInterfaceVTable vtable{
            +[](GDBusConnection*, const char* sender, const char*, const char*, const char*, GVariant* parameters,
                GDBusMethodInvocation* invocation, gpointer self) {
                auto* test = static_cast<NotificationService*>(self);
                const char *summary = nullptr, *body = nullptr;
                const gchar** actions = nullptr;
                g_variant_get(parameters, "(&su&s&s&s^a&s@a{sv}i)", nullptr, nullptr, nullptr, &summary, &body,
                              &actions, nullptr, nullptr);
                const GMallocPtr<const gchar*> owned(actions);
                test->shown_ = Shown{summary, body, {actions, actions + g_strv_length(const_cast<gchar**>(actions))}};
                test->host_name_ = sender;
                g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", ++test->last_id_));
            },
            nullptr,
            nullptr,
            {}};
        const guint registered = g_dbus_connection_register_object(service_.get(), kPath, info->interfaces[0], &vtable,
                                                                   this, nullptr, out_error(error));
        ASSERT_NE(registered, 0u) << error->message;
        GVariantPtr reply(g_dbus_connection_call_sync(
            service_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", kInterface, 4u), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, out_error(error)));
        ASSERT_TRUE(reply) << error->message;
        notifications_ = std::make_unique<Notifications>(
            EmbeddedImage{}, [this](const std::optional<std::string>& tag, const std::string& token) {
                clicks_.push_back({tag, token});
            });
    }

    void TearDown() override {
        // The shared session connection must be gone before the bus goes down.
        notifications_.reset();
        service_.reset();
        stranger_.reset();
        g_test_dbus_down(bus_.get());
    }

    /// Shows one notification and runs the loop until the service has answered; the number the
    /// service gave it.
    std::uint32_t show(const std::string& title, const std::string& body,
                       const std::optional<std::string>& tag = std::nullopt) {
        std::optional<Outcome> outcome;
        notifications_->show(title, body, tag, [&](Outcome result) { outcome = std::move(result); });
        while (!outcome) g_main_context_iteration(nullptr, TRUE);
        EXPECT_TRUE(outcome->has_value()) << outcome->error();
        return last_id_;
    }

    /// Sends a notification signal from connection, to everyone or only to the host.
    void report(GDBusConnection* from, bool to_host_only, const char* signal, GVariant* parameters) {
        GErrorPtr error;
        ASSERT_TRUE(g_dbus_connection_emit_signal(from, to_host_only ? host_name_.c_str() : nullptr, kPath, kInterface,
                                                  signal, parameters, out_error(error)))
            << error->message;
        // Flushed one by one, so the bus passes the reports on in the order they were sent.
        ASSERT_TRUE(g_dbus_connection_flush_sync(from, nullptr, out_error(error))) << error->message;
    }

    /// Runs the loop until count clicks have been reported.
    void wait_for_clicks(std::size_t count) {
        while (clicks_.size() < count) g_main_context_iteration(nullptr, TRUE);
    }

    GObjectPtr<GTestDBus> bus_;
    GObjectPtr<GDBusConnection> service_;
    GObjectPtr<GDBusConnection> stranger_;
    std::unique_ptr<Notifications> notifications_;
    std::optional<Shown> shown_;
    std::string host_name_;
    std::uint32_t last_id_ = 0;
    std::vector<Click> clicks_;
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
        show("Ada <admin>", c.body);
        ASSERT_TRUE(shown_);
        EXPECT_EQ(shown_->body, c.sent) << c.body;
        // The summary is plain text to the service: it arrives as written.
        EXPECT_EQ(shown_->summary, "Ada <admin>");
        // Without the default action, servers do not report a click on the notification.
        EXPECT_EQ(shown_->actions.at(0), "default");
    }
}

TEST_F(NotificationService, ReportsAClickOnlyFromTheServerThatShowedTheNotification) {
    const auto tagged = show("New message", "Hello", "chat:7");
    const auto untagged = show("Reminder", "Soon");
    const auto closed = show("Old", "Gone", "old");
    GDBusConnection* service = service_.get();
    GDBusConnection* stranger = stranger_.get();
    const struct {
        GDBusConnection* from;
        bool to_host_only;
        const char* signal;
        GVariant* parameters;
    } ignored[] = {
        // Another program names a number the host knows, to everyone and to the host alone.
        {stranger, false, "ActionInvoked", g_variant_new("(us)", tagged, "default")},
        {stranger, true, "ActionInvoked", g_variant_new("(us)", tagged, "default")},
        {stranger, true, "ActivationToken", g_variant_new("(us)", tagged, "stolen")},
        // The server reports an action other than the click, a notification of another program,
        // a closed one, and a report of the wrong shape.
        {service, false, "ActionInvoked", g_variant_new("(us)", tagged, "reply")},
        {service, false, "ActionInvoked", g_variant_new("(us)", closed + 100, "default")},
        {service, false, "NotificationClosed", g_variant_new("(uu)", closed, 2u)},
        {service, false, "ActionInvoked", g_variant_new("(us)", closed, "default")},
        {service, false, "ActionInvoked", g_variant_new("(s)", "default")},
    };
    for (const auto& r : ignored) report(r.from, r.to_host_only, r.signal, r.parameters);
    // The genuine clicks come after all of the above; the bus keeps their order.
    report(service, false, "ActivationToken", g_variant_new("(us)", tagged, "token-7"));
    report(service, false, "ActionInvoked", g_variant_new("(us)", tagged, "default"));
    report(service, true, "ActionInvoked", g_variant_new("(us)", untagged, "default"));
    wait_for_clicks(2);
    EXPECT_EQ(clicks_, (std::vector<Click>{{"chat:7", "token-7"}, {std::nullopt, ""}}));
}

}  // namespace
}  // namespace cloverhub::gtk
