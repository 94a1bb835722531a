#include "core/single_instance.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <utility>

#include "core/socket_folder.hpp"

namespace cloverhub {

namespace {

/// Closes a descriptor when it leaves scope.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

std::string error_text(const std::string& what) { return what + ": " + std::strerror(errno); }

std::expected<sockaddr_un, std::string> socket_address(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return std::unexpected("socket path too long: " + path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

bool write_all(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

/// Sends message to a process listening at address; false when nobody listens there.
bool hand_over(const sockaddr_un& address, const std::vector<std::uint8_t>& bytes) {
    Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.get() < 0) return false;
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return false;
    return write_all(fd.get(), bytes) && ::shutdown(fd.get(), SHUT_WR) == 0;
}

}  // namespace

InstanceListener::InstanceListener(int listen_fd, std::string socket_path)
    : listen_fd_(listen_fd), socket_path_(std::move(socket_path)) {
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) == 0) {
        wake_read_ = pipe_fds[0];
        wake_write_ = pipe_fds[1];
    }
}

InstanceListener::~InstanceListener() { release(); }

void InstanceListener::start(Handler handler) {
    if (worker_.joinable() || listen_fd_ < 0) return;
    handler_ = std::move(handler);
    worker_ = std::thread([this] { serve(); });
}

void InstanceListener::release() {
    if (wake_write_ >= 0) {
        const char stop = 1;
        [[maybe_unused]] auto ignored = ::write(wake_write_, &stop, 1);
    }
    if (worker_.joinable()) worker_.join();
    if (listen_fd_ >= 0) {
        ::unlink(socket_path_.c_str());
        ::close(std::exchange(listen_fd_, -1));
    }
    for (int* fd : {&wake_read_, &wake_write_}) {
        if (*fd >= 0) ::close(std::exchange(*fd, -1));
    }
}

void InstanceListener::serve() {
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_read_, POLLIN, 0}};
    while (true) {
        if (::poll(fds, wake_read_ >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR) continue;
            std::cerr << "[single-instance] " << error_text("poll") << std::endl;
            return;
        }
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        Fd connection(::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC));
        if (connection.get() >= 0) read_one(connection.get());
    }
}

void InstanceListener::read_one(int fd) {
    ucred peer{};
    socklen_t length = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::getuid()) {
        std::cerr << "[single-instance] refused a connection from another user" << std::endl;
        return;
    }
    // One deadline for the whole message: the worker serves one launch at a time, so a sender
    // that trickles its bytes must not hold it past the deadline, however often it sends.
    const auto deadline = std::chrono::steady_clock::now() + kHandoverReadTimeout;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[4096];
    while (bytes.size() <= kMaxInstanceMessageBytes) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            std::cerr << "[single-instance] dropped a hand-over that did not arrive in time" << std::endl;
            return;
        }
        pollfd fds[2] = {{fd, POLLIN, 0}, {wake_read_, POLLIN, 0}};
        const int ready = ::poll(fds, wake_read_ >= 0 ? 2 : 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) {
            std::cerr << "[single-instance] " << error_text("waiting for a hand-over") << std::endl;
            return;
        }
        // Released meanwhile: the process is ending or restarting.
        if (wake_read_ >= 0 && fds[1].revents) return;
        if (ready == 0) continue;
        const auto n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) {
            std::cerr << "[single-instance] " << error_text("reading a hand-over") << std::endl;
            return;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    auto message = decode_instance_message(bytes);
    if (!message) {
        std::cerr << "[single-instance] ignored a malformed hand-over: " << message.error() << std::endl;
        return;
    }
    if (handler_) handler_(std::move(*message));
}

std::expected<InstanceClaim, std::string> claim_single_instance(const std::string& folder,
                                                                const InstanceMessage& message) {
    const auto bytes = encode_instance_message(message);
    if (!bytes) return std::unexpected(bytes.error());
    const std::string socket_path = folder + "/" + kInstanceSocketName;
    const auto address = socket_address(socket_path);
    if (!address) return std::unexpected(address.error());

    const std::string lock_path = folder + "/" + kInstanceLockName;
    Fd lock(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (lock.get() < 0) return std::unexpected(error_text(lock_path));
    while (::flock(lock.get(), LOCK_EX) != 0) {
        if (errno != EINTR) return std::unexpected(error_text("locking " + lock_path));
    }
    if (hand_over(*address, *bytes)) return InstanceClaim{};

    // Nobody answered: whatever is at the path is a leftover of a process that ended, and the
    // lock guarantees no other launch is creating a fresh one right now.
    if (::unlink(socket_path.c_str()) != 0 && errno != ENOENT) return std::unexpected(error_text(socket_path));
    Fd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (listener.get() < 0) return std::unexpected(error_text("socket"));
    if (::bind(listener.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        return std::unexpected(error_text("binding " + socket_path));
    }
    if (::listen(listener.get(), kHandoverBacklog) != 0) return std::unexpected(error_text("listen"));
    return std::make_unique<InstanceListener>(listener.release(), socket_path);
}

}  // namespace cloverhub
