#pragma once

#include <expected>
#include <functional>
#include <string>
#include <utility>

namespace cloverhub::gtk {

/// Ends or restarts the process through the main loop, so that the loop unwinds normally.
class ProcessControl {
public:
    /// release_instance gives up the single-instance socket before a restart.
    explicit ProcessControl(std::function<void()> release_instance);

    /// Asks the main loop to stop; run() then returns code.
    void exit(int code);
    /// Starts the installed program anew and then exits with 0; the new process becomes the
    /// first instance because the socket was released before it started.
    std::expected<void, std::string> restart();
    /// Makes later restarts run program in folder, where an update has just put the new
    /// version; the installed launcher, too, starts the program in its own folder.
    void restart_into(std::string program, std::string folder) {
        executable_ = std::move(program);
        working_directory_ = std::move(folder);
    }
    /// The code the process ends with.
    int exit_status() const { return exit_status_; }
    /// Records a status without stopping the loop (used for fatal start-up errors).
    void set_exit_status(int code) { exit_status_ = code; }

private:
    std::function<void()> release_instance_;
    std::string executable_;
    /// Empty: the restarted program keeps this process's working folder.
    std::string working_directory_;
    int exit_status_ = 0;
};

}  // namespace cloverhub::gtk
