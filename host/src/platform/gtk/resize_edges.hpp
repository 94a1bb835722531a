#pragma once

#include <gtk/gtk.h>

namespace cloverhub::gtk {

/// Lets the pointer resize a frameless window from a thin band along its edges, by taking
/// pointer events over that band from the widget that fills the window.
void install_resize_edges(GtkWidget* content);

}  // namespace cloverhub::gtk
