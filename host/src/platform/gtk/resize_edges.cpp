#include "platform/gtk/resize_edges.hpp"

#include <optional>

#include "platform/gtk/gobject_ptr.hpp"

namespace cloverhub::gtk {

namespace {

// Wide enough to find with a mouse, narrow enough not to steal clicks from the page.
constexpr double kEdgeBand = 5.0;
// Corners get a larger catch area so that diagonal resizing is easy to start.
constexpr double kCornerBand = 12.0;

std::optional<GdkWindowEdge> edge_at(GtkWidget* content, double x, double y) {
    auto* window = GTK_WINDOW(gtk_widget_get_toplevel(content));
    if (!gtk_window_get_resizable(window) || gtk_window_is_maximized(window)) return std::nullopt;
    const double w = gtk_widget_get_allocated_width(content);
    const double h = gtk_widget_get_allocated_height(content);
    const bool left = x < kEdgeBand, right = x >= w - kEdgeBand;
    const bool top = y < kEdgeBand, bottom = y >= h - kEdgeBand;
    const bool near_left = x < kCornerBand, near_right = x >= w - kCornerBand;
    const bool near_top = y < kCornerBand, near_bottom = y >= h - kCornerBand;
    if ((top && near_left) || (left && near_top)) return GDK_WINDOW_EDGE_NORTH_WEST;
    if ((top && near_right) || (right && near_top)) return GDK_WINDOW_EDGE_NORTH_EAST;
    if ((bottom && near_left) || (left && near_bottom)) return GDK_WINDOW_EDGE_SOUTH_WEST;
    if ((bottom && near_right) || (right && near_bottom)) return GDK_WINDOW_EDGE_SOUTH_EAST;
    if (top) return GDK_WINDOW_EDGE_NORTH;
    if (bottom) return GDK_WINDOW_EDGE_SOUTH;
    if (left) return GDK_WINDOW_EDGE_WEST;
    if (right) return GDK_WINDOW_EDGE_EAST;
    return std::nullopt;
}

const char* cursor_name(GdkWindowEdge edge) {
    switch (edge) {
        case GDK_WINDOW_EDGE_NORTH_WEST: return "nw-resize";
        case GDK_WINDOW_EDGE_NORTH_EAST: return "ne-resize";
        case GDK_WINDOW_EDGE_SOUTH_WEST: return "sw-resize";
        case GDK_WINDOW_EDGE_SOUTH_EAST: return "se-resize";
        case GDK_WINDOW_EDGE_NORTH: return "n-resize";
        case GDK_WINDOW_EDGE_SOUTH: return "s-resize";
        case GDK_WINDOW_EDGE_WEST: return "w-resize";
        case GDK_WINDOW_EDGE_EAST: return "e-resize";
    }
    return "default";
}

// Our handlers run before the web view's own, so returning TRUE keeps the page from seeing
// events over the band; the page then leaves the cursor we set alone until the pointer moves
// back inside.
gboolean on_motion(GtkWidget* content, GdkEventMotion* event, gpointer) {
    const auto edge = edge_at(content, event->x, event->y);
    if (!edge) return FALSE;
    GdkDisplay* display = gtk_widget_get_display(content);
    const GObjectPtr<GdkCursor> cursor(gdk_cursor_new_from_name(display, cursor_name(*edge)));
    gdk_window_set_cursor(event->window, cursor.get());
    return TRUE;
}

gboolean on_button_press(GtkWidget* content, GdkEventButton* event, gpointer) {
    if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_PRIMARY) return FALSE;
    const auto edge = edge_at(content, event->x, event->y);
    if (!edge) return FALSE;
    gtk_window_begin_resize_drag(GTK_WINDOW(gtk_widget_get_toplevel(content)), *edge, static_cast<gint>(event->button),
                                 static_cast<gint>(event->x_root), static_cast<gint>(event->y_root), event->time);
    return TRUE;
}

}  // namespace

void install_resize_edges(GtkWidget* content) {
    gtk_widget_add_events(content, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK);
    g_signal_connect(content, "motion-notify-event", G_CALLBACK(on_motion), nullptr);
    g_signal_connect(content, "button-press-event", G_CALLBACK(on_button_press), nullptr);
}

}  // namespace cloverhub::gtk
