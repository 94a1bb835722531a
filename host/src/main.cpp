#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "core/startup.hpp"
#include "platform/gtk/gtk_platform.hpp"

int main(int argc, char** argv) {
    cloverhub::LaunchArguments launch;
    std::vector<char> buffer(4096);
    // A working directory that vanished is still a valid start; it is only passed on.
    if (getcwd(buffer.data(), buffer.size())) launch.working_directory = buffer.data();
    launch.arguments.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
    // Wayland desktops hand an activation token, X11 ones a startup-notification id; a launch
    // that is handed over passes it on so that the running window may take the focus.
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        if (const char* token = std::getenv(name); token && *token && launch.activation_token.empty()) {
            launch.activation_token = token;
        }
    }
    cloverhub::gtk::GtkPlatform platform;
    return cloverhub::run_host(platform, cloverhub::make_embedded_context, launch, std::cerr);
}
