#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace cloverhub::testing {

/// How the child starts, beyond its arguments.
struct launch_options {
    /// The soft limit on open files the child starts with; the hard limit stays.
    std::optional<rlim_t> open_file_soft_limit = std::nullopt;
    /// Runs a child of root without the power to override file modes, so that a read-only file is
    /// read-only to it as it would be to any other user. Needs setpriv from util-linux.
    bool honour_file_modes = false;
};

inline constexpr const char* setpriv_path = "/usr/bin/setpriv";

/// Whether launch_options::honour_file_modes can work here: always for another user than root;
/// for root, setpriv must exist and this process must hold CAP_SETPCAP to shrink the child's
/// capabilities.
inline bool file_modes_can_be_honoured()
{
    if (::geteuid() != 0) return true;
    if (!std::filesystem::exists(setpriv_path)) return false;
    std::ifstream status{"/proc/self/status"};
    constexpr unsigned capability_setpcap = 8;
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("CapEff:")) {
            return ((std::stoull(line.substr(7), nullptr, 16) >> capability_setpcap) & 1) != 0;
        }
    }
    return false;
}

// The built service binary, run as a child process so that the command-line
// contract (exit status, the "listening on" line, SIGTERM) is tested as
// scripts see it.
class service_process {
public:
    service_process(const std::vector<std::string>& arguments, const std::filesystem::path& log,
                    const launch_options& launch = {})
    {
        std::vector<std::string> argv_storage;
        if (launch.honour_file_modes && ::geteuid() == 0) {
            argv_storage = {setpriv_path, "--bounding-set", "-dac_override,-dac_read_search", "--inh-caps=-all"};
        }
        argv_storage.push_back(CLOVERHUB_SERVICE_EXECUTABLE);
        argv_storage.insert(argv_storage.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& argument : argv_storage) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);

        int pipe_fds[2];
        if (::pipe(pipe_fds) != 0) {
            throw std::runtime_error("pipe failed");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
        posix_spawn_file_actions_addclose(&actions, pipe_fds[1]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

        // Other tests in this process install signal handlers; the child must
        // start with default dispositions and nothing blocked.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes, &signals);
        sigaddset(&signals, SIGTERM);
        sigaddset(&signals, SIGINT);
        sigaddset(&signals, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &signals);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

        // The child inherits the soft limit; this process gets its own back at once, which an
        // unprivileged process may do because the hard limit is left alone.
        rlimit own_limit{};
        ::getrlimit(RLIMIT_NOFILE, &own_limit);
        if (launch.open_file_soft_limit) {
            rlimit lowered = own_limit;
            lowered.rlim_cur = *launch.open_file_soft_limit;
            ::setrlimit(RLIMIT_NOFILE, &lowered);
        }
        const int error = ::posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), environ);
        ::setrlimit(RLIMIT_NOFILE, &own_limit);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        ::close(pipe_fds[1]);
        stdout_fd_ = pipe_fds[0];
        if (error != 0) {
            ::close(stdout_fd_);
            throw std::runtime_error("cannot start " + argv_storage.front());
        }
    }

    ~service_process()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(stdout_fd_);
    }

    service_process(const service_process&) = delete;
    service_process& operator=(const service_process&) = delete;

    /// Reads stdout up to the next newline or the end of the stream.
    std::string read_line()
    {
        std::string line;
        char c = 0;
        while (::read(stdout_fd_, &c, 1) == 1 && c != '\n') {
            line += c;
        }
        return line;
    }

    /// Reads stdout to the end of the stream.
    std::string read_rest()
    {
        std::string rest;
        char chunk[4096];
        ssize_t count = 0;
        while ((count = ::read(stdout_fd_, chunk, sizeof chunk)) > 0) {
            rest.append(chunk, static_cast<std::size_t>(count));
        }
        return rest;
    }

    void send_signal(int signal_number) { ::kill(pid_, signal_number); }

    /// Returns the child's process id, while it runs.
    [[nodiscard]] pid_t pid() const { return pid_; }

    /// Waits for the child; returns its exit status, or -1 if a signal killed it.
    int wait_for_exit()
    {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int stdout_fd_ = -1;
};

}  // namespace cloverhub::testing
