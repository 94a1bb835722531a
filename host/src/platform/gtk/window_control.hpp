#pragma once

#include <gtk/gtk.h>

#include <expected>
#include <functional>
#include <optional>
#include <string>

namespace cloverhub::gtk {

/// The window operations the page and the host's own handlers ask of the main window. Every
/// request is ignored once the window is gone.
class WindowControl {
public:
    /// Called with the new inner size on every size change.
    using ResizedHandler = std::function<void(int width, int height)>;

    /// Tracks window; content is the widget whose pointer presses may start a move.
    WindowControl(GtkWindow* window, GtkWidget* content, ResizedHandler on_resized);
    ~WindowControl();
    WindowControl(const WindowControl&) = delete;
    WindowControl& operator=(const WindowControl&) = delete;

    /// Show, leave the minimised state and take the focus, in that order; activation_token is
    /// the desktop's permission to take the focus, when the request comes with one.
    void bring_forward(const std::string& activation_token = {});
    void minimize();
    void maximize();
    void unmaximize();
    bool is_maximized() const;
    void hide();
    void show();
    void unminimize();
    void focus();
    void set_title(const std::string& title);
    /// Destroys the window, which ends the process.
    void close();
    /// Moves the window with the pointer from the button press in progress; an error when no
    /// button is held down over the content.
    std::expected<void, std::string> start_dragging();

    /// True while the window exists.
    bool alive() const { return window_ != nullptr; }
    /// The window, or null once it has been destroyed.
    GtkWindow* window() const { return window_; }

private:
    struct Press {
        guint button;
        double x_root;
        double y_root;
        guint32 time;
    };

    static gboolean on_press(GtkWidget*, GdkEventButton* event, gpointer self);
    static gboolean on_release(GtkWidget*, GdkEventButton* event, gpointer self);
    static gboolean on_configure(GtkWidget*, GdkEventConfigure* event, gpointer self);
    static void on_destroy(GtkWidget*, gpointer self);

    GtkWindow* window_;
    GtkWidget* content_;
    ResizedHandler on_resized_;
    std::optional<Press> press_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace cloverhub::gtk
