/*
 * Tests three things: that run_host runs its stages in order with the right exit status and error
 * text, that the host context is built on its own thread, and that the real host executable fails
 * cleanly without a display. FakePlatform records each call it receives. It fails a stage when
 * that stage's error string is non-empty, so each table case picks one failure point and checks
 * which calls happened before startup stopped. The last test runs the built host through a shell
 * and reads only its stderr.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/startup.hpp"

namespace cloverhub {
namespace {

// Each override appends its stage name to calls before deciding, so a failing stage still appears
// in the recorded order.
class FakePlatform final : public Platform {
public:
    std::string instance_error, build_error, window_error, hook_error;
    InstanceRole role = InstanceRole::First;
    std::vector<std::string> calls;

    std::expected<InstanceRole, std::string> register_single_instance(const LaunchArguments&) override {
        calls.push_back("instance");
        if (!instance_error.empty()) return std::unexpected(instance_error);
        return role;
    }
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
    std::expected<void, std::string> run_startup_hook(const HostContext&) override {
        calls.push_back("hook");
        if (!hook_error.empty()) return std::unexpected(hook_error);
        return {};
    }
    // Hands control straight back through on_ready and maps true to 0 and false to
    // kFatalExitStatus. This is why the success case records window and hook after run.
    int run(const LoopReadyHandler& on_ready) override {
        calls.push_back("run");
        return on_ready() ? 0 : kFatalExitStatus;
    }
};

// A context with an empty asset table and its other two members default-built, enough for stages
// that never look inside it.
std::expected<HostContext, std::string> empty_context() { return HostContext{AssetTable({}), {}, {}}; }

// The calls show where the context factory runs: after the single-instance check and before build.
// When the factory fails or throws, only instance was recorded. A HandedOver role ends with status
// 0 and no further call.
TEST(Startup, RunsTheStagesInOrderAndReportsEachFailure) {
    const struct {
        const char* name;
        ContextFactory factory;
        InstanceRole role;
        std::string instance_error, build_error, window_error, hook_error;
        int status;
        std::vector<std::string> calls;
        std::string message;
    } cases[] = {
        {"success",
         empty_context,
         InstanceRole::First,
         "",
         "",
         "",
         "",
         0,
         {"instance", "build", "run", "window", "hook"},
         ""},
        {"handed over", empty_context, InstanceRole::HandedOver, "", "", "", "", 0, {"instance"}, ""},
        {"single instance fails",
         empty_context,
         InstanceRole::First,
         "folder is not private",
         "",
         "",
         "",
         kFatalExitStatus,
         {"instance"},
         "error while running Cloverhub desktop: folder is not private\n"},
        {"context fails",
         [] { return std::expected<HostContext, std::string>(std::unexpected("no assets")); },
         InstanceRole::First,
         "",
         "",
         "",
         "",
         kFatalExitStatus,
         {"instance"},
         "failed to build the Cloverhub desktop context: no assets\n"},
        {"context throws",
         []() -> std::expected<HostContext, std::string> { throw std::runtime_error("boom"); },
         InstanceRole::First,
         "",
         "",
         "",
         "",
         kFatalExitStatus,
         {"instance"},
         "failed to build the Cloverhub desktop context: context construction threw: boom\n"},
        {"build fails",
         empty_context,
         InstanceRole::First,
         "",
         "cannot open display",
         "",
         "",
         kFatalExitStatus,
         {"instance", "build"},
         "error while running Cloverhub desktop: cannot open display\n"},
        {"window fails",
         empty_context,
         InstanceRole::First,
         "",
         "",
         "no web view",
         "",
         kFatalExitStatus,
         {"instance", "build", "run", "window"},
         "Failed to setup app: no web view\n"},
        {"hook fails",
         empty_context,
         InstanceRole::First,
         "",
         "",
         "",
         "main window not found",
         kFatalExitStatus,
         {"instance", "build", "run", "window", "hook"},
         "Failed to setup app: main window not found\n"},
    };
    for (const auto& c : cases) {
        FakePlatform platform;
        platform.role = c.role;
        platform.instance_error = c.instance_error;
        platform.build_error = c.build_error;
        platform.window_error = c.window_error;
        platform.hook_error = c.hook_error;
        std::ostringstream err;
        // err captures everything run_host writes, so each case compares the exact message,
        // including its trailing newline.
        EXPECT_EQ(run_host(platform, c.factory, LaunchArguments{}, err), c.status) << c.name;
        EXPECT_EQ(platform.calls, c.calls) << c.name;
        EXPECT_EQ(err.str(), c.message) << c.name;
    }
}

// pthread_getattr_np reads the attributes of the thread that is running the factory, so the
// measured size is the one build_context_on_thread gave that thread.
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
            // Fails if the factory ran inline on the calling thread, which would measure the main
            // stack instead.
            other_thread = !pthread_equal(pthread_self(), main_thread);
            return empty_context();
        },
        kContextThreadStackSize);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(other_thread);
    // Requires at least 8 × 1024 × 1024 = 8388608 bytes. A larger reported size is accepted.
    EXPECT_GE(stack, std::size_t{8} * 1024 * 1024);
}

// Without any display the real host must fail before it creates anything, with the fatal
// status and the message on stderr.
TEST(Startup, WithoutADisplayTheHostEndsWithTheFatalStatus) {
    // A private runtime folder, so that a host running elsewhere for this user is not found
    // and handed the launch.
    std::string runtime = "/tmp/cloverhub-startup-test-XXXXXX";
    // mkdtemp rewrites the XXXXXX inside the string's own buffer, so runtime afterwards names the
    // created folder.
    ASSERT_NE(mkdtemp(runtime.data()), nullptr);
    // Redirections apply left to right: stderr is first pointed at the pipe, then stdout alone
    // goes to /dev/null. As a result, output holds only the host's stderr.
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR=" + runtime + " " + HOST_EXECUTABLE + " 2>&1 >/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 256> buffer{};
    while (const auto n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    // pclose waits for the shell and returns its wait status, which WIFEXITED and WEXITSTATUS
    // decode below.
    const int status = pclose(pipe);
    // Removed before the assertions, so a failing check does not leave the folder behind.
    std::filesystem::remove_all(runtime);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kFatalExitStatus);
    EXPECT_NE(output.find("error while running Cloverhub desktop: cannot open display"), std::string::npos) << output;
}

}  // namespace
}  // namespace cloverhub
