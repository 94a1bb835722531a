#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace cloverhub::testing {

// The built service binary, run as a child process so that the command-line
// contract (exit status, the "listening on" line, SIGTERM) is tested as
// scripts see it.
class service_process {
public:
    service_process(const std::vector<std::string>& arguments, const std::filesystem::path& log)
    {
        std::vector<std::string> argv_storage{CLOVERHUB_SERVICE_EXECUTABLE};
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
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);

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

        const int error =
            ::posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), environ);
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
