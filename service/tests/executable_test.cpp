#include "service_process.hpp"
#include "test_client.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace cloverhub {
namespace {

namespace http = boost::beast::http;
using testing::service_process;

std::string read_file(const std::filesystem::path& path)
{
    std::ifstream file{path};
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

class service_executable : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = std::filesystem::temp_directory_path() /
                ("cloverhub-service-exe-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_);
    }

    void TearDown() override { std::filesystem::remove_all(root_); }

    std::filesystem::path root_;
};

struct stop_case {
    std::string name;
    int signal_number;
    // Whether a request is made first, leaving an idle keep-alive connection
    // open when the signal arrives; without one the drain finishes at once.
    bool with_idle_connection;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const stop_case& c, std::ostream* out) { *out << c.name; }

class service_stop : public service_executable,
                     public ::testing::WithParamInterface<stop_case> {};

TEST_P(service_stop, announces_port_serves_and_exits_zero_on_signal)
{
    const auto log = root_ / "stderr.log";
    service_process service{{"--port", "0", "--data-dir", (root_ / "data").string()}, log};

    const auto line = service.read_line();
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, std::regex{R"(listening on http://127\.0\.0\.1:(\d+))"}))
        << line;
    const auto port = static_cast<std::uint16_t>(std::stoi(match[1]));
    ASSERT_NE(port, 0);

    std::optional<testing::test_connection> connection;
    if (GetParam().with_idle_connection) {
        connection.emplace(port);
        const auto response =
            connection->exchange(testing::make_request(http::verb::get, "/health?token=secret"));
        EXPECT_EQ(response.result_int(), 200u);
    }

    service.send_signal(GetParam().signal_number);
    EXPECT_EQ(service.wait_for_exit(), 0);
    EXPECT_EQ(service.read_rest(), "") << "stdout must hold exactly one line";
    if (GetParam().with_idle_connection) {
        const auto logged = read_file(log);
        EXPECT_NE(logged.find("GET /health 200 "), std::string::npos) << logged;
        EXPECT_EQ(logged.find("secret"), std::string::npos) << logged;
    }
}

INSTANTIATE_TEST_SUITE_P(table, service_stop,
                         ::testing::Values(stop_case{"sigterm_with_idle_connection", SIGTERM, true},
                                           stop_case{"sigterm_with_no_connection", SIGTERM, false},
                                           stop_case{"sigint_with_no_connection", SIGINT, false}),
                         [](const auto& info) { return info.param.name; });

struct exit_case {
    std::string name;
    std::vector<std::string> arguments;
    int exit_status;
    std::string stdout_fragment;
    std::string stderr_fragment;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const exit_case& c, std::ostream* out) { *out << c.name; }

class service_exit : public service_executable,
                     public ::testing::WithParamInterface<exit_case> {};

TEST_P(service_exit, reports_on_the_right_stream_with_the_right_status)
{
    const auto log = root_ / "stderr.log";
    service_process service{GetParam().arguments, log};

    const auto output = service.read_rest();

    EXPECT_EQ(service.wait_for_exit(), GetParam().exit_status);
    EXPECT_NE(output.find(GetParam().stdout_fragment), std::string::npos) << output;
    const auto errors = read_file(log);
    EXPECT_NE(errors.find(GetParam().stderr_fragment), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(
    table, service_exit,
    ::testing::Values(
        exit_case{"help", {"--help"}, 0, "--allowed-origin", ""},
        exit_case{"bad_port", {"--port", "99999"}, 2, "", "--port"},
        exit_case{"unknown_option", {"--bogus"}, 2, "", "unknown option"},
        exit_case{"remote_without_permission", {"--address", "0.0.0.0"}, 2, "", "--allow-remote"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace cloverhub
