#include <gtest/gtest.h>
#include <pthread.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/startup.hpp"

namespace cloverhub {
namespace {

class FakePlatform final : public Platform {
public:
    std::string build_error, window_error;
    std::vector<std::string> calls;

    std::expected<void, std::string> build(const HostContext&) override {
        calls.push_back("build");
        if (!build_error.empty()) return std::unexpected(build_error);
        return {};
    }
    std::expected<void, std::string> create_main_window(const HostContext&) override {
        calls.push_back("window");
        if (!window_error.empty()) return std::unexpected(window_error);
        return {};
    }
    int run(const LoopReadyHandler& on_ready) override {
        calls.push_back("run");
        return on_ready() ? 0 : kFatalExitStatus;
    }
};

std::expected<HostContext, std::string> empty_context() {
    return HostContext{AssetTable({}), {}, {}};
}

TEST(Startup, RunsTheStagesInOrderAndReportsEachFailure) {
    const struct {
        const char* name;
        ContextFactory factory;
        std::string build_error, window_error;
        int status;
        std::vector<std::string> calls;
        std::string message;
    } cases[] = {
        {"success", empty_context, "", "", 0, {"build", "run", "window"}, ""},
        {"context fails", [] { return std::expected<HostContext, std::string>(std::unexpected("no assets")); }, "", "",
         kFatalExitStatus, {}, "failed to build the Cloverhub desktop context: no assets\n"},
        {"context throws",
         []() -> std::expected<HostContext, std::string> { throw std::runtime_error("boom"); }, "", "",
         kFatalExitStatus, {}, "failed to build the Cloverhub desktop context: context construction threw: boom\n"},
        {"build fails", empty_context, "cannot open display", "", kFatalExitStatus, {"build"},
         "error while running Cloverhub desktop: cannot open display\n"},
        {"window fails", empty_context, "", "no web view", kFatalExitStatus, {"build", "run", "window"},
         "Failed to setup app: no web view\n"},
    };
    for (const auto& c : cases) {
        FakePlatform platform;
        platform.build_error = c.build_error;
        platform.window_error = c.window_error;
        std::ostringstream err;
        EXPECT_EQ(run_host(platform, c.factory, err), c.status) << c.name;
        EXPECT_EQ(platform.calls, c.calls) << c.name;
        EXPECT_EQ(err.str(), c.message) << c.name;
    }
}

TEST(Startup, BuildsTheContextOnAThreadWithAnEightMebibyteStack) {
    std::size_t stack = 0;
    bool other_thread = false;
    const auto main_thread = pthread_self();
    const auto result = build_context_on_thread(
        [&]() -> std::expected<HostContext, std::string> {
            pthread_attr_t attr;
            pthread_getattr_np(pthread_self(), &attr);
            pthread_attr_getstacksize(&attr, &stack);
            pthread_attr_destroy(&attr);
            other_thread = !pthread_equal(pthread_self(), main_thread);
            return empty_context();
        },
        kContextThreadStackSize);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(other_thread);
    EXPECT_GE(stack, std::size_t{8} * 1024 * 1024);
}

// Without any display the real host must fail before it creates anything, with the fatal
// status and the message on stderr.
TEST(Startup, WithoutADisplayTheHostEndsWithTheFatalStatus) {
    const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + HOST_EXECUTABLE + " 2>&1 >/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 256> buffer{};
    while (const auto n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kFatalExitStatus);
    EXPECT_NE(output.find("error while running Cloverhub desktop: cannot open display"), std::string::npos) << output;
}

}  // namespace
}  // namespace cloverhub
