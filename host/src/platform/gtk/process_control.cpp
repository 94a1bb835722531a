/*
 * Records an exit code and stops the GTK main loop from an idle callback. A restart spawns the
 * stored program path and then exits the same way.
 */
#include "platform/gtk/process_control.hpp"

#include <gtk/gtk.h>

#include "platform/gtk/gobject_ptr.hpp"

namespace cloverhub::gtk {

ProcessControl::ProcessControl(std::function<void()> release_instance)
    : release_instance_(std::move(release_instance)) {
    // Resolved now: after an update has replaced the file, the link would name a deleted one.
    if (const GMallocPtr<gchar> path{g_file_read_link("/proc/self/exe", nullptr)}) executable_ = path.get();
}

void ProcessControl::exit(int code) {
    exit_status_ = code;
    // Quitting from an idle source lets the caller finish its current work first. The level check
    // skips the quit when no main loop is running by then.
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
    GErrorPtr error;
    const char* folder = working_directory_.empty() ? nullptr : working_directory_.c_str();
    // When the spawn fails, the single-instance socket is already released and this process keeps
    // running.
    if (!g_spawn_async(folder, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, out_error(error))) {
        return std::unexpected(std::string("cannot start the program again: ") + error->message);
    }
    exit(0);
    return {};
}

}  // namespace cloverhub::gtk
