/*
 * Adapts the host-services interface onto the GTK edition's window, notification, process and
 * update objects, forwarding each call to one of them. The deep link and the tray are held as
 * references to the owner's fields, so every call sees their current values, including a tray
 * created after this object.
 */
#include "platform/gtk/gtk_host_services.hpp"

#include <utility>

#include "platform/gtk/opener.hpp"

namespace cloverhub::gtk {

GtkHostServices::GtkHostServices(WindowControl& window, Notifications& notifications, ProcessControl& process,
                                 UpdateService& updates, const std::optional<std::string>& current_deep_link,
                                 const std::unique_ptr<Tray>& tray)
    : window_(window),
      notifications_(notifications),
      process_(process),
      updates_(updates),
      current_deep_link_(current_deep_link),
      tray_(tray) {}

void GtkHostServices::query_notifications(AvailableHandler done) { notifications_.query_available(std::move(done)); }

void GtkHostServices::show_notification(const std::string& title, const std::string& body,
                                        const std::optional<std::string>& tag, OutcomeHandler done) {
    // The outcome comes later, once the server answers the Notify message or the send fails.
    notifications_.show(title, body, tag, std::move(done));
}

void GtkHostServices::show_unread(const UnreadAttention& attention) {
    window_.set_title(attention.window_title);
    // The tray pointer stays null until the startup hook creates it, so until then only the title
    // changes.
    if (tray_) tray_->set_status(attention.tray_status);
}

void GtkHostServices::open_external(const std::string& address, OutcomeHandler done) {
    // Only the page's own main frame reaches the command channel.
    open_outside({.address = address, .main_frame = true, .user_gesture = false}, std::move(done));
}

}  // namespace cloverhub::gtk
