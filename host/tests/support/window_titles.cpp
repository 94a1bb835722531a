// Prints the title of every top-level window on the X display named by DISPLAY, one a line, so
// that the end-to-end tests read what a task bar would show.
//
//   window_titles
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

struct DisplayClose {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

struct XFreeData {
    void operator()(void* data) const { XFree(data); }
};

/// The window's UTF-8 title (_NET_WM_NAME), which toolkits set beside the older WM_NAME.
std::string title_of(Display* display, Window window) {
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* raw = nullptr;
    if (XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type, &format, &count, &left, &raw) !=
        Success) {
        return {};
    }
    const std::unique_ptr<unsigned char, XFreeData> data(raw);
    if (type != utf8 || format != 8 || !data) return {};
    return std::string(reinterpret_cast<const char*>(data.get()), count);
}

}  // namespace

int main() {
    std::unique_ptr<Display, DisplayClose> display(XOpenDisplay(nullptr));
    if (!display) {
        std::fprintf(stderr, "window_titles: cannot open the display\n");
        return 1;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display.get(), DefaultRootWindow(display.get()), &root, &parent, &children, &count)) {
        std::fprintf(stderr, "window_titles: cannot list the windows\n");
        return 1;
    }
    const std::unique_ptr<Window, XFreeData> owned(children);
    for (unsigned int i = 0; i < count; ++i) {
        if (const auto title = title_of(display.get(), children[i]); !title.empty()) std::printf("%s\n", title.c_str());
    }
    return 0;
}
