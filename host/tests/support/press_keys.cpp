// Presses one key combination on the X display named by DISPLAY, through the XTEST extension,
// so that the end-to-end tests type as a real keyboard does: the event reaches the window that
// has the focus and runs through the toolkit's own shortcut handling.
//
//   press_keys ctrl+w
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct DisplayClose {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

/// The X key symbol of one part of a combination; modifier words name their left-hand key.
KeySym key_symbol(const std::string& name) {
    if (name == "ctrl") return XK_Control_L;
    if (name == "shift") return XK_Shift_L;
    if (name == "alt") return XK_Alt_L;
    return XStringToKeysym(name.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: press_keys COMBINATION (for example ctrl+w)\n");
        return 2;
    }
    std::unique_ptr<Display, DisplayClose> display(XOpenDisplay(nullptr));
    if (!display) {
        std::fprintf(stderr, "press_keys: cannot open the display\n");
        return 1;
    }
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display.get(), &event_base, &error_base, &major, &minor)) {
        std::fprintf(stderr, "press_keys: the display has no XTEST extension\n");
        return 1;
    }
    std::vector<KeyCode> codes;
    std::istringstream parts(argv[1]);
    for (std::string part; std::getline(parts, part, '+');) {
        const KeySym symbol = key_symbol(part);
        const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display.get(), symbol);
        if (code == 0) {
            std::fprintf(stderr, "press_keys: unknown key \"%s\"\n", part.c_str());
            return 2;
        }
        codes.push_back(code);
    }
    // Modifiers first, released in reverse, as fingers do.
    for (const KeyCode code : codes) XTestFakeKeyEvent(display.get(), code, True, CurrentTime);
    for (auto code = codes.rbegin(); code != codes.rend(); ++code) {
        XTestFakeKeyEvent(display.get(), *code, False, CurrentTime);
    }
    XSync(display.get(), False);
    return 0;
}
