/*
 * Tests claim_single_instance, which uses a Unix socket in a fresh temporary folder. The first
 * claim returns a non-null InstanceClaim that listens. A later claim returns a null one after
 * sending its InstanceMessage (working directory, arguments and a third string) to the first,
 * whose handler receives it once start has been called. Inbox gathers those messages under a mutex
 * and lets a test wait for a count. The tests cover a stale socket file, racing launches, and
 * senders that write garbage or trickle bytes.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <mutex>
#include <string>
#include <vector>

#include "core/single_instance.hpp"
#include "core/socket_folder.hpp"

namespace cloverhub {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

/// Collects the messages a listener receives.
class Inbox {
public:
    // The handler may run on the listener's thread, so each message is appended under the mutex
    // and waiters are woken.
    InstanceListener::Handler handler() {
        return [this](InstanceMessage message) {
            std::lock_guard lock(mutex_);
            messages_.push_back(std::move(message));
            changed_.notify_all();
        };
    }
    std::vector<InstanceMessage> wait_for(std::size_t count) {
        std::unique_lock lock(mutex_);
        // Waits at most five seconds, then returns whatever arrived, so a missing message shows up
        // as a size mismatch instead of a hang.
        changed_.wait_for(lock, 5s, [&] { return messages_.size() >= count; });
        return messages_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<InstanceMessage> messages_;
};

class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "cloverhub-instance-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    /// Becomes the first instance and serves into inbox_.
    InstanceClaim serving_first() {
        auto first = claim_single_instance(folder_, {"/", {}});
        EXPECT_TRUE(first.has_value() && *first);
        // On failure an empty claim is returned; the EXPECT above has already recorded why.
        if (!first || !*first) return nullptr;
        (*first)->start(inbox_.handler());
        return std::move(*first);
    }

    /// A raw connection to the first instance's socket, for sending what a launch would not.
    int connect_to_first() const {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Builds the path the listener binds, folder_/kInstanceSocketName, and returns -1 when
        // nothing accepts there.
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", (folder_ / kInstanceSocketName).c_str());
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
        close(fd);
        return -1;
    }

    /// A later, well-formed launch still reaches the first instance.
    void expect_next_launch_served() {
        // The claim only has to succeed. The message arriving with /after shows the listener
        // survived the earlier connection.
        ASSERT_TRUE(claim_single_instance(folder_, {"/after", {}}).has_value());
        const auto received = inbox_.wait_for(1);
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].working_directory, "/after");
    }

    fs::path folder_;
    Inbox inbox_;
};

TEST_F(SingleInstance, ALaterLaunchHandsItsArgumentsToTheFirst) {
    auto first = claim_single_instance(folder_, {"/first", {}});
    ASSERT_TRUE(first.has_value()) << first.error();
    ASSERT_TRUE(*first);
    Inbox inbox;
    (*first)->start(inbox.handler());

    const InstanceMessage later{"/somewhere", {"cloverhub://app/notifications", "--flag"}, "activation-token"};
    auto second = claim_single_instance(folder_, later);
    ASSERT_TRUE(second.has_value()) << second.error();
    EXPECT_FALSE(*second);
    const auto received = inbox.wait_for(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], later);
}

TEST_F(SingleInstance, ReplacesAStaleSocketAndReleasingLetsTheNextLaunchBeFirst) {
    {
        // A socket file whose process is gone: bound, then closed without unlinking.
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const auto path = (folder_ / kInstanceSocketName).string();
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        // bind creates the socket file, and close does not remove it. This leaves a file on which
        // nothing accepts.
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        close(fd);
        ASSERT_TRUE(fs::exists(path));
    }
    auto first = claim_single_instance(folder_, {"/", {}});
    ASSERT_TRUE(first.has_value()) << first.error();
    ASSERT_TRUE(*first);
    (*first)->release();
    EXPECT_FALSE(fs::exists(folder_ / kInstanceSocketName));
    auto next = claim_single_instance(folder_, {"/", {}});
    ASSERT_TRUE(next.has_value()) << next.error();
    EXPECT_TRUE(*next);
}

TEST_F(SingleInstance, RacingLaunchesLeaveExactlyOneFirst) {
    constexpr int kLaunches = 8;
    // Each thread writes only its own index, so the vectors need no lock.
    std::vector<InstanceClaim> claims(kLaunches);
    std::vector<std::string> errors(kLaunches);
    {
        // jthreads join when this scope ends, so every claim has finished before the results are
        // read.
        std::vector<std::jthread> launches;
        for (int i = 0; i < kLaunches; ++i) {
            launches.emplace_back([&, i] {
                auto claim = claim_single_instance(folder_, {"/", {"launch-" + std::to_string(i)}});
                if (claim)
                    claims[i] = std::move(*claim);
                else
                    errors[i] = claim.error();
            });
        }
    }
    // No launch may fail: each one either becomes first or hands over its message.
    for (const auto& error : errors) ASSERT_EQ(error, "");
    std::vector<InstanceClaim> firsts;
    for (auto& claim : claims) {
        if (claim) firsts.push_back(std::move(claim));
    }
    ASSERT_EQ(firsts.size(), 1u);
    // The others queued their messages in the backlog; they arrive once serving starts.
    Inbox inbox;
    firsts[0]->start(inbox.handler());
    // Seven messages are expected here, one from each of the launches that were not first.
    EXPECT_EQ(inbox.wait_for(kLaunches - 1).size(), static_cast<std::size_t>(kLaunches - 1));
}

TEST_F(SingleInstance, IgnoresMalformedInputAndKeepsServing) {
    auto first = serving_first();
    const int fd = connect_to_first();
    ASSERT_GE(fd, 0);
    // Seven bytes that are not a valid message.
    ASSERT_EQ(write(fd, "garbage", 7), 7);
    close(fd);
    expect_next_launch_served();
}

TEST_F(SingleInstance, CutsOffASenderThatTricklesAndServesTheNextLaunch) {
    auto first = serving_first();
    const int fd = connect_to_first();
    ASSERT_GE(fd, 0);
    // Each byte comes well within the message's deadline, but the message never ends; a reader
    // that only limits each read would wait for it as long as the sender likes.
    constexpr auto kGap = kHandoverReadTimeout / 8;
    // kGap is one eighth of kHandoverReadTimeout, so 64 bytes span eight deadlines. MSG_NOSIGNAL
    // makes send return an error instead of raising SIGPIPE once the listener closes the
    // connection, which ends the loop.
    constexpr int kMostBytes = 64;  // eight deadlines' worth
    int sent = 0;
    while (sent < kMostBytes && send(fd, "x", 1, MSG_NOSIGNAL) == 1) {
        ++sent;
        std::this_thread::sleep_for(kGap);
    }
    close(fd);
    // Fewer than 64 bytes sent means the listener cut the connection before the trickle ended.
    EXPECT_LT(sent, kMostBytes) << "the reader never gave up on the trickle";
    expect_next_launch_served();
}

}  // namespace
}  // namespace cloverhub
