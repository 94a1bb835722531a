#include "platform/gtk/process_control.hpp"

#include <gtk/gtk.h>

namespace cloverhub::gtk {

ProcessControl::ProcessControl(std::function<void()> release_instance)
    : release_instance_(std::move(release_instance)) {
    // Resolved now: after an update has replaced the file, the link would name a deleted one.
    if (char* path = g_file_read_link("/proc/self/exe", nullptr)) {
        executable_ = path;
        g_free(path);
    }
}

void ProcessControl::exit(int code) {
    exit_status_ = code;
    g_idle_add(
        +[](gpointer) -> gboolean {
            if (gtk_main_level() > 0) gtk_main_quit();
            return G_SOURCE_REMOVE;
        },
        nullptr);
}

std::expected<void, std::string> ProcessControl::restart() {
    if (executable_.empty()) return std::unexpected(std::string("the program's own path is unknown"));
    if (release_instance_) release_instance_();
    gchar* argv[] = {executable_.data(), nullptr};
    GError* error = nullptr;
    if (!g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, &error)) {
        std::string message = error->message;
        g_error_free(error);
        return std::unexpected("cannot start the program again: " + message);
    }
    exit(0);
    return {};
}

}  // namespace cloverhub::gtk
