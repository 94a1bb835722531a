/*
 * Wraps one GtkWindow and the content widget inside it, and connects GTK signals to static
 * callbacks that get this object as user data. A primary press on the content is stored until its
 * release, so that start_dragging can hand GTK a move drag with the press's button, position and
 * time. Configure events reach on_resized_ only when the size differs from the last one seen. The
 * destroy signal nulls window_, which turns every later request into a no-op and makes the
 * destructor skip its disconnects.
 */
#include "platform/gtk/window_control.hpp"

namespace cloverhub::gtk {

WindowControl::WindowControl(GtkWindow* window, GtkWidget* content, ResizedHandler on_resized)
    : window_(window), content_(content), on_resized_(std::move(on_resized)) {
    // The widget is given the button press and release masks so that on_press and on_release
    // receive events; press_ is filled only from those events.
    gtk_widget_add_events(content_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
    // Each handler is connected with this as its data, which lets the destructor remove all of
    // them with one disconnect-by-data call per object.
    g_signal_connect(content_, "button-press-event", G_CALLBACK(on_press), this);
    g_signal_connect(content_, "button-release-event", G_CALLBACK(on_release), this);
    g_signal_connect(window_, "configure-event", G_CALLBACK(on_configure), this);
    g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
}

WindowControl::~WindowControl() {
    // After on_destroy has run, window_ is null and both disconnect calls are skipped.
    if (!window_) return;
    g_signal_handlers_disconnect_by_data(window_, this);
    g_signal_handlers_disconnect_by_data(content_, this);
}

void WindowControl::bring_forward(const std::string& activation_token) {
    // The startup id is set before show and present run, so the focus request carries the
    // desktop's permission; an empty token leaves the id as it was.
    if (window_ && !activation_token.empty()) gtk_window_set_startup_id(window_, activation_token.c_str());
    // Each step is a request the window manager may refuse; the next one runs regardless.
    show();
    unminimize();
    focus();
}

void WindowControl::minimize() {
    if (window_) gtk_window_iconify(window_);
}

void WindowControl::maximize() {
    if (window_) gtk_window_maximize(window_);
}

void WindowControl::unmaximize() {
    if (window_) gtk_window_unmaximize(window_);
}

// The && returns false once the window is gone instead of passing null to GTK.
bool WindowControl::is_maximized() const { return window_ && gtk_window_is_maximized(window_); }

void WindowControl::hide() {
    if (window_) gtk_widget_hide(GTK_WIDGET(window_));
}

void WindowControl::show() {
    if (window_) gtk_widget_show(GTK_WIDGET(window_));
}

void WindowControl::unminimize() {
    if (window_) gtk_window_deiconify(window_);
}

void WindowControl::focus() {
    if (!window_) return;
    // Without an event of its own, presenting takes the display's last user time, which is what
    // the window manager's focus-stealing rule compares against.
    gtk_window_present(window_);
    // Presenting raises the window, and grab_focus then moves keyboard focus to the content inside
    // it.
    gtk_widget_grab_focus(content_);
}

void WindowControl::set_title(const std::string& title) {
    if (window_) gtk_window_set_title(window_, title.c_str());
}

void WindowControl::close() {
    // Destroying the window fires on_destroy, so later calls on this object do nothing.
    if (window_) gtk_widget_destroy(GTK_WIDGET(window_));
}

std::expected<void, std::string> WindowControl::start_dragging() {
    if (!window_) return std::unexpected(std::string("the window is closed"));
    // press_ holds a value only between a primary press on the content and the next release, so a
    // call outside that span fails here.
    if (!press_) return std::unexpected(std::string("no pointer button is held down over the window"));
    const Press press = *press_;
    // The press is used up, so a second call for the same press fails instead of starting a second
    // move.
    press_.reset();
    // The root coordinates are cut to whole pixels, and the press's own timestamp goes with the
    // drag request.
    gtk_window_begin_move_drag(window_, static_cast<gint>(press.button), static_cast<gint>(press.x_root),
                               static_cast<gint>(press.y_root), press.time);
    return {};
}

gboolean WindowControl::on_press(GtkWidget*, GdkEventButton* event, gpointer self) {
    // A double or triple click and any other button leave press_ as it was; only a plain primary
    // press replaces it.
    if (event->type == GDK_BUTTON_PRESS && event->button == GDK_BUTTON_PRIMARY) {
        static_cast<WindowControl*>(self)->press_ = Press{event->button, event->x_root, event->y_root, event->time};
    }
    // FALSE lets the press carry on to the content's own handlers.
    return FALSE;
}

gboolean WindowControl::on_release(GtkWidget*, GdkEventButton*, gpointer self) {
    // A release of any button clears the stored press.
    static_cast<WindowControl*>(self)->press_.reset();
    return FALSE;
}

gboolean WindowControl::on_configure(GtkWidget*, GdkEventConfigure* event, gpointer self) {
    auto* control = static_cast<WindowControl*>(self);
    // Configure events also arrive on plain moves. For example, a window at 800x600 that moves
    // from (10,10) to (50,50) keeps its size and does not call on_resized_. The first event
    // differs from the starting 0x0 unless the size is zero.
    if (event->width != control->width_ || event->height != control->height_) {
        control->width_ = event->width;
        control->height_ = event->height;
        if (control->on_resized_) control->on_resized_(event->width, event->height);
    }
    return FALSE;
}

void WindowControl::on_destroy(GtkWidget*, gpointer self) {
    auto* control = static_cast<WindowControl*>(self);
    // The stored press is dropped as well, so start_dragging reports a closed window rather than
    // using a stale press.
    control->window_ = nullptr;
    control->press_.reset();
}

}  // namespace cloverhub::gtk
