/*
 * Checks that no acknowledged write is lost when the service is killed hard. The service runs as a
 * child process. A writer thread keeps creating communities and records each name that gets a 200
 * into a set guarded by a mutex. The main thread waits for enough acknowledgements, sends SIGKILL
 * and joins the writer. It then restarts the service on the same data directory and checks that
 * every recorded name is listed.
 */
#include "service_process.hpp"
#include "test_client.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <mutex>
#include <regex>
#include <set>
#include <thread>

namespace cloverhub {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;
using testing::service_process;

// Enough acknowledged writes that the kill lands in the middle of the burst.
constexpr std::size_t writes_before_kill = 40;
// Only guards against a hung service; no timing is checked.
constexpr auto burst_deadline = std::chrono::seconds{30};

std::uint16_t announced_port(service_process& service)
{
    const auto line = service.read_line();
    std::smatch match;
    if (!std::regex_match(line, match, std::regex{R"(listening on http://127\.0\.0\.1:(\d+))"})) {
        throw std::runtime_error("unexpected first line: " + line);
    }
    return static_cast<std::uint16_t>(std::stoi(match[1]));
}

// The Authorization header is added only when a token is given, so an empty token sends an
// anonymous request.
testing::test_response send_json(testing::test_connection& connection, http::verb method, const std::string& target,
                                 const json& body, const std::string& token = {})
{
    auto request = testing::make_request(method, target);
    request.set(http::field::content_type, "application/json");
    if (!token.empty()) {
        request.set(http::field::authorization, "Bearer " + token);
    }
    request.body() = body.dump();
    return connection.exchange(std::move(request));
}

class crash_safety : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The directory name includes the process id so that test processes running at the same
        // time do not share data. Leftovers from an earlier run are removed first.
        root_ = std::filesystem::temp_directory_path() / ("cloverhub-crash-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::vector<std::string> arguments() const
    {
        // Both runs get this same data directory, which lets the restarted service read what the
        // killed one wrote.
        return {"--port", "0", "--data-dir", (root_ / "data").string(), "--fast-password-hashing"};
    }

    std::filesystem::path root_;
};

TEST_F(crash_safety, every_acknowledged_write_survives_kill_9)
{
    std::string token;
    std::mutex mutex;
    std::set<std::string> acknowledged;
    {
        service_process service{arguments(), root_ / "first.log"};
        const auto port = announced_port(service);
        testing::test_connection setup{port};
        const auto registered = send_json(setup, http::verb::post, "/api/auth/register",
                                          {{"email", "burst@example.com"},
                                           {"password", "burst password"},
                                           {"firstName", "Burst"},
                                           {"lastName", "Writer"}});
        ASSERT_EQ(registered.result_int(), 200u) << registered.body();
        token = json::parse(registered.body())["token"];

        std::atomic<bool> stop{false};
        std::thread writer([&] {
            try {
                testing::test_connection connection{port};
                // The counter makes each community name unique, so the set holds one entry per
                // acknowledged write.
                for (int i = 0; !stop; ++i) {
                    const auto name = "Burst " + std::to_string(i);
                    const auto reply = send_json(
                        connection, http::verb::post, "/api/community",
                        {{"name", name}, {"category", "Other"}, {"description", std::string(120, 'x')}}, token);
                    // Only 200 replies are recorded. A write still in flight at the kill is not
                    // required to survive, and it may or may not appear later.
                    if (reply.result_int() == 200u) {
                        const std::lock_guard lock{mutex};
                        acknowledged.insert(name);
                    }
                }
            } catch (const std::exception&) {
                // The service died under us, which is the point.
            }
        });
        const auto deadline = std::chrono::steady_clock::now() + burst_deadline;
        // Polls once a millisecond until 40 writes are acknowledged or the deadline passes. The
        // lock is held only long enough to read the size.
        for (;;) {
            {
                const std::lock_guard lock{mutex};
                if (acknowledged.size() >= writes_before_kill) break;
            }
            if (std::chrono::steady_clock::now() > deadline) break;
            std::this_thread::sleep_for(std::chrono::milliseconds{1});
        }
        // The service is killed before stop is set and the writer joined. A writer blocked in a
        // request is released when the connection fails, or else it sees stop on its next pass.
        service.send_signal(SIGKILL);
        service.wait_for_exit();
        stop = true;
        writer.join();
    }
    // If the deadline ran out first, the test fails here rather than passing on too few writes.
    ASSERT_GE(acknowledged.size(), writes_before_kill);

    service_process restarted{arguments(), root_ / "second.log"};
    testing::test_connection connection{announced_port(restarted)};
    auto request = testing::make_request(http::verb::get, "/api/community/mine");
    request.set(http::field::authorization, "Bearer " + token);
    const auto mine = connection.exchange(std::move(request));
    ASSERT_EQ(mine.result_int(), 200u) << mine.body();
    std::set<std::string> stored;
    const auto answer = json::parse(mine.body());
    for (const auto& community : answer["communities"]) {
        stored.insert(community["name"].get<std::string>());
    }
    // Names stored without an acknowledgement are allowed. Only acknowledged names must be
    // present.
    for (const auto& name : acknowledged) {
        EXPECT_TRUE(stored.contains(name)) << name << " was acknowledged but is lost";
    }
}

}  // namespace
}  // namespace cloverhub
