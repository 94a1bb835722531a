#pragma once

#include <atomic>
#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/instance_message.hpp"

namespace cloverhub {

/// How long the first process waits for a connected later launch's whole message.
inline constexpr std::chrono::milliseconds kHandoverReadTimeout{2000};
/// How many connections may wait to be accepted.
inline constexpr int kHandoverBacklog = 8;

/// The first process's end of the single-instance socket. Connections wait in the backlog until
/// start() is called; messages are then read on a worker thread and given to the handler there.
class InstanceListener {
public:
    /// Runs on the worker thread for every well-formed message from a process of this user.
    using Handler = std::function<void(InstanceMessage)>;

    InstanceListener(int listen_fd, std::string socket_path);
    ~InstanceListener();
    InstanceListener(const InstanceListener&) = delete;
    InstanceListener& operator=(const InstanceListener&) = delete;

    /// Starts serving connections; call once.
    void start(Handler handler);

    /// Stops serving and removes the socket, so that a new process can become the first.
    void release();

private:
    void serve();
    void read_one(int fd);

    int listen_fd_;
    int wake_read_ = -1;
    int wake_write_ = -1;
    std::string socket_path_;
    Handler handler_;
    std::thread worker_;
};

/// The outcome of claiming the single instance: a listener when this process is the first, or
/// nothing when the message was handed to the running first process.
using InstanceClaim = std::unique_ptr<InstanceListener>;

/// Becomes the first process or hands message over to it. folder must be a private folder
/// (see socket_folder.hpp); a stale socket left by a crashed process is replaced. The choice is
/// made under a lock file, so two racing launches leave exactly one first process.
std::expected<InstanceClaim, std::string> claim_single_instance(const std::string& folder,
                                                                const InstanceMessage& message);

}  // namespace cloverhub
