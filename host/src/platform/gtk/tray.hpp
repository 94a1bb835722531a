#pragma once

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/embedded_assets.hpp"
#include "core/tray_menu.hpp"
#include "platform/gtk/dbus_menu.hpp"
#include "platform/gtk/gobject_ptr.hpp"

namespace cloverhub::gtk {

/// Largest edge of the image sent to the tray host; tray icons are drawn far smaller.
inline constexpr int kTrayPixmapSize = 64;

/// An image in the tray protocol's form: ARGB32 pixels in network byte order.
struct TrayPixmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> argb;
};

/// Loads the tray image: the working directory's file, then the installed data folder's, then
/// fallback. A missing or broken file falls through silently.
TrayPixmap load_tray_pixmap(const EmbeddedImage& fallback);

/// The tray item: a freedesktop StatusNotifierItem with its menu, registered with the desktop's
/// tray host. A primary click brings the window forward; tray hosts open the menu on the
/// secondary click. Without a tray host the program runs without a tray and says so once.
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

private:
    static void on_call(GDBusConnection*, const char*, const char*, const char*, const char* method, GVariant*,
                        GDBusMethodInvocation* invocation, gpointer self);
    static GVariant* on_get(GDBusConnection*, const char*, const char*, const char*, const char* property, GError**,
                            gpointer self);
    GVariant* pixmaps() const;
    void show_popup_menu();
    void register_with_watcher();

    TrayPixmap image_;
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
