#pragma once

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>

#include "core/tray_menu.hpp"
#include "core/unread_attention.hpp"
#include "platform/gtk/dbus_menu.hpp"
#include "platform/gtk/gobject_ptr.hpp"
#include "platform/gtk/tray_image.hpp"

namespace cloverhub::gtk {

/// The tray item: a freedesktop StatusNotifierItem with its menu, registered with the desktop's
/// tray host. A primary click brings the window forward; tray hosts open the menu on the
/// secondary click. Without a tray host the program runs without a tray and says so once. While
/// something is unread the item asks for attention, with the image marked by a dot.
class Tray {
public:
    /// Runs the action of a click or menu entry.
    using ActionHandler = std::function<void(TrayAction)>;

    Tray(TrayPixmap image, ActionHandler on_action);
    ~Tray();
    Tray(const Tray&) = delete;
    Tray& operator=(const Tray&) = delete;

    /// Connects to the session bus and offers the item; an error only when the bus refuses it.
    std::expected<void, std::string> start();

    /// True while a tray host is present and has not refused the item.
    bool shown() const { return shown_; }

    /// Changes the item's state and tells the tray host; the same state again says nothing.
    void set_status(TrayStatus status);

private:
    static void on_call(GDBusConnection*, const char*, const char*, const char*, const char* method, GVariant*,
                        GDBusMethodInvocation* invocation, gpointer self);
    static GVariant* on_get(GDBusConnection*, const char*, const char*, const char*, const char* property, GError**,
                            gpointer self);
    static GVariant* pixmaps(const TrayPixmap& image);
    void show_popup_menu();
    void register_with_watcher();
    void emit(const char* signal, GVariant* parameters);

    TrayPixmap image_;
    TrayPixmap attention_image_;
    TrayStatus status_ = TrayStatus::Active;
    ActionHandler on_action_;
    DbusMenu menu_;
    std::string bus_name_;
    GObjectPtr<GDBusConnection> connection_;
    guint registration_ = 0;
    guint name_owner_ = 0;
    guint watcher_watch_ = 0;
    bool told_no_host_ = false;
    bool shown_ = false;
    GObjectPtr<GCancellable> cancellable_{g_cancellable_new()};
    GObjectPtr<GtkWidget> popup_;
};

}  // namespace cloverhub::gtk
