/*
 * Runs the service executable as a child process and checks it only from outside: its stdout, the
 * stderr log file it writes, its exit status, and how it handles signals, bad options, unusable
 * data folders and open-file limits. Each test works in a scratch folder that the fixture makes
 * per process and removes afterwards. The stop, exit and refusal tests are table-driven. Each row
 * is a case struct, PrintTo names it in failure output, and the instantiation lambda turns its
 * name into the test name. The last two tests read and set the child's RLIMIT_NOFILE from outside,
 * through prlimit on its pid.
 */
#include "limits.hpp"
#include "security/random.hpp"
#include "security/secret_file.hpp"
#include "service_process.hpp"
#include "store/database.hpp"
#include "store/schema.hpp"
#include "test_client.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace cloverhub {
namespace {

namespace http = boost::beast::http;
using testing::service_process;

// Reads the whole file as text; the tests use it for the stderr log after the child has written
// it.
std::string read_file(const std::filesystem::path& path)
{
    std::ifstream file{path};
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// Gives each test a scratch folder under the system temp directory, named by this process's id so
// that test processes running side by side do not share one.
class service_executable : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = std::filesystem::temp_directory_path() / ("cloverhub-service-exe-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_);
    }

    // remove_all deletes the folder with everything in it, so the data folder and stderr log never
    // outlive a test.
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::filesystem::path root_;
};

struct stop_case {
    std::string name;
    // Sent to the running service, which must then exit with status 0.
    int signal_number;
    // Whether a request is made first, leaving an idle keep-alive connection
    // open when the signal arrives; without one the drain finishes at once.
    bool with_idle_connection;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const stop_case& c, std::ostream* out)
{
    *out << c.name;
}

// Combines the scratch folder with one stop_case row per test.
class service_stop : public service_executable, public ::testing::WithParamInterface<stop_case> {};

TEST_P(service_stop, announces_port_serves_and_exits_zero_on_signal)
{
    const auto log = root_ / "stderr.log";
    // Port 0 lets the service pick a free port, which it must then announce as its first stdout
    // line.
    service_process service{{"--port", "0", "--data-dir", (root_ / "data").string()}, log};

    const auto line = service.read_line();
    std::smatch match;
    // The announcement must be the whole line and on the loopback address; the captured digits are
    // the bound port.
    ASSERT_TRUE(std::regex_match(line, match, std::regex{R"(listening on http://127\.0\.0\.1:(\d+))"})) << line;
    const auto port = static_cast<std::uint16_t>(std::stoi(match[1]));
    // The announced port must be the one actually bound, not the 0 that was asked for.
    ASSERT_NE(port, 0);

    std::optional<testing::test_connection> connection;
    if (GetParam().with_idle_connection) {
        connection.emplace(port);
        // The token in the query lets the test check that the log keeps the path but drops the
        // query string.
        const auto response = connection->exchange(testing::make_request(http::verb::get, "/health?token=secret"));
        EXPECT_EQ(response.result_int(), 200u);
    }

    service.send_signal(GetParam().signal_number);
    EXPECT_EQ(service.wait_for_exit(), 0);
    EXPECT_EQ(service.read_rest(), "") << "stdout must hold exactly one line";
    if (GetParam().with_idle_connection) {
        const auto logged = read_file(log);
        // The logged request shows the method, the path without its query and the status.
        EXPECT_NE(logged.find("GET /health 200 "), std::string::npos) << logged;
        // The token from the query must appear nowhere in the log.
        EXPECT_EQ(logged.find("secret"), std::string::npos) << logged;
    }
}

// The name lambda makes each row's name the test's suffix, so row names must be unique and usable
// as identifiers.
INSTANTIATE_TEST_SUITE_P(table, service_stop,
                         ::testing::Values(stop_case{"sigterm_with_idle_connection", SIGTERM, true},
                                           stop_case{"sigterm_with_no_connection", SIGTERM, false},
                                           stop_case{"sigint_with_no_connection", SIGINT, false}),
                         [](const auto& info) { return info.param.name; });

// A run that ends from its arguments alone, with text that must appear on stdout and in the stderr
// log; an empty fragment always matches, since find of an empty string returns 0.
struct exit_case {
    std::string name;
    std::vector<std::string> arguments;
    int exit_status;
    std::string stdout_fragment;
    std::string stderr_fragment;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const exit_case& c, std::ostream* out)
{
    *out << c.name;
}

class service_exit : public service_executable, public ::testing::WithParamInterface<exit_case> {};

TEST_P(service_exit, reports_on_the_right_stream_with_the_right_status)
{
    const auto log = root_ / "stderr.log";
    service_process service{GetParam().arguments, log};

    // Stdout is read to its end first, so all the output is in hand before the exit status is
    // taken.
    const auto output = service.read_rest();

    EXPECT_EQ(service.wait_for_exit(), GetParam().exit_status);
    EXPECT_NE(output.find(GetParam().stdout_fragment), std::string::npos) << output;
    const auto errors = read_file(log);
    EXPECT_NE(errors.find(GetParam().stderr_fragment), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(
    table, service_exit,
    ::testing::Values(exit_case{"help", {"--help"}, 0, "--allowed-origin", ""},
                      exit_case{"bad_port", {"--port", "99999"}, 2, "", "--port"},
                      exit_case{"unknown_option", {"--bogus"}, 2, "", "unknown option"},
                      exit_case{"remote_without_permission", {"--address", "0.0.0.0"}, 2, "", "--allow-remote"}),
    [](const auto& info) { return info.param.name; });

// A data folder as a previous run leaves it: the migrated database and the signing key.
void make_data_folder(const std::filesystem::path& data)
{
    // ASSERT_ in a void helper returns only from the helper, so the calling test goes on after a
    // failure here.
    ASSERT_TRUE(security::initialise_crypto());
    std::filesystem::create_directories(data);
    auto db = store::database::open(data / "cloverhub.db");
    ASSERT_TRUE(db.has_value()) << db.error();
    // Migrating leaves a database the service would accept, so the case's spoil step is the only
    // thing wrong with the folder.
    store::migrate(*db);
    ASSERT_TRUE(security::load_or_create_signing_key(data / "token-signing.key").has_value());
}

struct refusal_case {
    std::string name;
    // Spoils the data folder that make_data_folder made.
    std::function<void(const std::filesystem::path& data)> spoil;
    // The file named and the remedy given on stderr.
    std::string file_fragment;
    std::string remedy_fragment;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const refusal_case& c, std::ostream* out)
{
    *out << c.name;
}

// Combines the scratch folder with one refusal_case row per test.
class service_refusal : public service_executable, public ::testing::WithParamInterface<refusal_case> {};

// A service that starts on a folder it cannot use would answer every write with 500.
TEST_P(service_refusal, exits_one_naming_the_file_and_the_remedy)
{
    // If root can ignore file modes, the spoiled permissions would not stop the service, so the
    // test is skipped unless the helper reports that modes can be enforced.
    if (!testing::file_modes_can_be_honoured()) {
        GTEST_SKIP() << "root overrides file modes here, and setpriv or CAP_SETPCAP is missing to give that up";
    }
    const auto data = root_ / "data";
    make_data_folder(data);
    GetParam().spoil(data);
    const auto log = root_ / "stderr.log";
    {
        // The option asks for the mode-respecting start that the skip check above confirmed is
        // possible.
        service_process service{{"--port", "0", "--data-dir", data.string()}, log, {.honour_file_modes = true}};
        // The service must not announce a port; any non-empty first line means it started despite
        // the spoiled folder.
        ASSERT_EQ(service.read_line(), "") << "the service started: " << read_file(log);
        EXPECT_EQ(service.wait_for_exit(), 1);
    }
    // The log is read after the inner scope ends, once the service_process object is gone.
    const auto errors = read_file(log);
    // The message must start with the file's full path. For example, data / "cloverhub.db is
    // read-only" expects "<data>/cloverhub.db is read-only".
    EXPECT_NE(errors.find((data / GetParam().file_fragment).string()), std::string::npos) << errors;
    EXPECT_NE(errors.find(GetParam().remedy_fragment), std::string::npos) << errors;
    // Gives the owner full rights on the folder again so that TearDown's remove_all can empty it
    // after the read-only-folder case.
    std::filesystem::permissions(data, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
}

// Replaces the whole mode, because perm_options::replace is the default for permissions.
void set_mode(const std::filesystem::path& path, std::filesystem::perms mode)
{
    std::filesystem::permissions(path, mode);
}

using std::filesystem::perms;

// 0604 is owner read-write plus others read, and 0640 is owner read-write plus group read; both
// expect the chmod 600 remedy. The read-only folder case expects the same database message as the
// read-only database file.
INSTANTIATE_TEST_SUITE_P(
    table, service_refusal,
    ::testing::Values(refusal_case{"read_only_database",
                                   [](const auto& data) {
                                       // Takes owner write away from the database file.
                                       set_mode(data / "cloverhub.db", perms::owner_read | perms::group_read);
                                   },
                                   "cloverhub.db is read-only", "writable"},
                      refusal_case{"read_only_data_folder",
                                   [](const auto& data) { set_mode(data, perms::owner_read | perms::owner_exec); },
                                   "cloverhub.db is read-only", "writable"},
                      refusal_case{"key_readable_by_others",
                                   [](const auto& data) {
                                       set_mode(data / "token-signing.key",
                                                perms::owner_read | perms::owner_write | perms::others_read);
                                   },
                                   "token-signing.key is open to other users (mode 0604)", "chmod 600"},
                      refusal_case{"key_readable_by_group",
                                   [](const auto& data) {
                                       set_mode(data / "token-signing.key",
                                                perms::owner_read | perms::owner_write | perms::group_read);
                                   },
                                   "token-signing.key is open to other users (mode 0640)", "chmod 600"}),
    [](const auto& info) { return info.param.name; });

// Uses the same match as the stop test but reports a failure and returns 0 instead, since ASSERT_
// cannot be used in a function that returns a value; callers assert that the result is not 0.
std::uint16_t announced_port(service_process& service)
{
    const auto line = service.read_line();
    std::smatch match;
    if (!std::regex_match(line, match, std::regex{R"(listening on http://127\.0\.0\.1:(\d+))"})) {
        ADD_FAILURE() << "unexpected first line: " << line;
        return 0;
    }
    return static_cast<std::uint16_t>(std::stoi(match[1]));
}

TEST_F(service_executable, raises_its_soft_open_file_limit_to_the_hard_limit)
{
    rlimit own{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &own), 0);
    // The soft limit the child is started with, well below the hard limit.
    constexpr rlim_t lowered = 256;
    // An unlimited hard limit, or one at or below 256, leaves no gap in which a raise could show.
    if (own.rlim_max == RLIM_INFINITY || own.rlim_max <= lowered) {
        GTEST_SKIP() << "the hard limit leaves nothing to raise";
    }
    service_process service{{"--port", "0", "--data-dir", (root_ / "data").string()},
                            root_ / "stderr.log",
                            {.open_file_soft_limit = lowered}};
    // Waiting for the announcement ensures the service has finished starting before its limit is
    // read.
    ASSERT_NE(announced_port(service), 0);
    rlimit child{};
    // A null new limit makes prlimit only read the child's current limits, by pid.
    ASSERT_EQ(::prlimit(service.pid(), RLIMIT_NOFILE, nullptr, &child), 0);
    // The child's soft limit must now equal the hard limit this process has.
    EXPECT_EQ(child.rlim_cur, own.rlim_max);
}

// The smallest descriptor number the process does not use: the kernel hands that one out next,
// so a soft limit equal to it makes the next open or accept fail with EMFILE.
rlim_t lowest_free_descriptor(pid_t pid)
{
    std::set<rlim_t> used;
    for (const auto& entry : std::filesystem::directory_iterator{"/proc/" + std::to_string(pid) + "/fd"}) {
        // Each entry in /proc/<pid>/fd is named by an open descriptor number.
        used.insert(std::stoul(entry.path().filename().string()));
    }
    // For example, with 0 to 7 and 9 in use, the loop stops at 8.
    rlim_t free = 0;
    while (used.contains(free)) ++free;
    return free;
}

TEST_F(service_executable, backs_off_while_descriptors_run_out_and_then_accepts_again)
{
    const auto log = root_ / "stderr.log";
    service_process service{{"--port", "0", "--data-dir", (root_ / "data").string()}, log};
    const auto port = announced_port(service);
    ASSERT_NE(port, 0);
    rlimit original{};
    ASSERT_EQ(::prlimit(service.pid(), RLIMIT_NOFILE, nullptr, &original), 0);
    rlimit exhausted = original;
    // A soft limit equal to the lowest free number leaves no descriptor the service can open,
    // while the ones it already holds stay valid.
    exhausted.rlim_cur = lowest_free_descriptor(service.pid());
    // A null old-limit pointer makes prlimit only set the child's limit.
    ASSERT_EQ(::prlimit(service.pid(), RLIMIT_NOFILE, &exhausted, nullptr), 0);

    // The kernel completes the connection; the service cannot take it while descriptors are out.
    testing::test_connection waiting{port};
    // The request is written during the outage, so it waits on a connection the service has not
    // yet accepted.
    waiting.write_raw("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    constexpr auto outage = std::chrono::seconds{1};
    std::this_thread::sleep_for(outage);
    // Restoring the original limit ends the outage, so the next accept retry can succeed.
    ASSERT_EQ(::prlimit(service.pid(), RLIMIT_NOFILE, &original, nullptr), 0);
    // The waiting request must still be answered once the service accepts again.
    EXPECT_EQ(waiting.read_response().result_int(), 200u);

    const auto logged = read_file(log);
    std::smatch match;
    ASSERT_TRUE(std::regex_search(logged, match, std::regex{R"(accepting again after (\d+) failed attempts)"}))
        << logged;
    // Retrying once per delay makes about ten attempts in the outage; a busy loop makes
    // hundreds of thousands. The bound leaves room for a slow machine either way.
    const auto attempts = std::stoul(match[1]);
    // For example, a delay of 100 ms would give 10 expected attempts and an upper bound of 100.
    const auto expected = static_cast<unsigned long>(outage / limits::accept_retry_delay);
    // At least two failed attempts show that the service kept retrying rather than stopping after
    // one.
    EXPECT_GE(attempts, 2u) << logged;
    EXPECT_LE(attempts, 10 * expected) << logged;
    const std::regex failure{"accept failed"};
    // Counts every "accept failed" match in the log; the single outage must produce exactly one.
    EXPECT_EQ(std::distance(std::sregex_iterator{logged.begin(), logged.end(), failure}, std::sregex_iterator{}), 1)
        << "one line per run of failures";
}

}  // namespace
}  // namespace cloverhub
