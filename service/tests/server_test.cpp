/*
 * Runs the service in this process and drives it over real loopback sockets to check keep-alive
 * exchanges, CORS answers, request logging, refusal of unreadable requests and graceful shutdown.
 * The running_server fixture starts the server on a free port and runs its loop on a thread of its
 * own. Each test talks to it through test_connection, and after a stop it reads the ostringstream
 * log that the server was given. refusing_server reuses that fixture for a table of raw byte
 * requests. A test may stop the server itself: stop_and_wait acts only while the thread is
 * joinable, so TearDown can safely call it again.
 */
#include "server.hpp"
#include "service_routes.hpp"
#include "test_client.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace cloverhub {
namespace {

namespace http = boost::beast::http;
using testing::make_request;
using testing::test_connection;

// Must match one of the default allowed origins, so requests carrying it get CORS headers back.
constexpr std::string_view app_origin = "cloverhub-app://localhost";
// Larger than a loopback socket buffer, so a server that cut connections at
// shutdown would visibly truncate this body.
constexpr std::size_t large_body_size = 8 * 1024 * 1024;

// Runs the service in this process on a free port, on a thread of its own.
class running_server : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps concurrent test processes from sharing or deleting each other's
        // data directory.
        root_ = std::filesystem::temp_directory_path() / ("cloverhub-service-test-" + std::to_string(::getpid()));
        service_options options;
        // Port 0 lets the system pick a free port; the real one is read back from start() below.
        options.port = 0;
        // Two missing levels under root_, so the first test can check that the server creates
        // parent directories.
        options.data_dir = data_dir();

        // A route that asks for shutdown while its own response is still to be
        // written, which makes "a request is in flight during shutdown" exact.
        auto routes = make_service_router();
        // The route is added before the router moves into the server; later additions could not
        // reach it.
        routes.add("GET", "/test/stop-during-response", [this](const route_context&) {
            server_->request_stop();
            api_response response;
            response.body.assign(large_body_size, 'x');
            return response;
        });

        // log_ must outlive server_, which is why TearDown resets server_ before the fixture's
        // members are destroyed.
        server_ = std::make_unique<server>(options, std::move(routes), log_);
        const auto endpoint = server_->start();
        ASSERT_TRUE(endpoint.has_value()) << endpoint.error();
        port_ = endpoint->port();
        // start() has already bound the socket, so clients may connect even before run() begins on
        // this thread.
        thread_ = std::thread([this] { server_->run(); });
    }

    void TearDown() override
    {
        // The thread must be joined before server_ is destroyed; otherwise run() would still be
        // using a dead object.
        stop_and_wait();
        server_.reset();
        // Removed last, once nothing in the server can still be writing into the directory.
        std::filesystem::remove_all(root_);
    }

    // Returns once run() has returned, which is what a clean stop means.
    void stop_and_wait()
    {
        // After a join the thread is no longer joinable, so a second call, as in TearDown after a
        // test stopped the server, does nothing.
        if (thread_.joinable()) {
            server_->request_stop();
            thread_.join();
        }
    }

    std::filesystem::path data_dir() const { return root_ / "nested" / "data"; }

    std::filesystem::path root_;
    std::ostringstream log_;
    std::unique_ptr<server> server_;
    std::thread thread_;
    std::uint16_t port_ = 0;
};

TEST_F(running_server, answers_health_and_preflight_on_one_connection_then_stops)
{
    EXPECT_TRUE(std::filesystem::is_directory(data_dir()));
    // One connection for every exchange below, so each 200, 204 or 404 must leave it open for the
    // next.
    test_connection connection{port_};

    // The query carries a token that the log check at the end expects never to be written.
    const auto get = connection.exchange(make_request(http::verb::get, "/health?token=secret"));
    EXPECT_EQ(get.result_int(), 200u);
    EXPECT_EQ(get[http::field::content_type], "application/json");
    EXPECT_EQ(nlohmann::json::parse(get.body()), (nlohmann::json{{"success", true}}));

    auto post_request = make_request(http::verb::post, "/health", app_origin);
    post_request.body() = R"({"ping":1})";
    const auto post = connection.exchange(post_request);
    EXPECT_EQ(post.result_int(), 200u);
    EXPECT_EQ(post[http::field::access_control_allow_origin], app_origin);

    auto preflight = make_request(http::verb::options, "/health", app_origin);
    preflight.set(http::field::access_control_request_method, "POST");
    preflight.set(http::field::access_control_request_headers, "authorization, content-type");
    const auto allowed = connection.exchange(preflight);
    EXPECT_EQ(allowed.result_int(), 204u);
    EXPECT_EQ(allowed[http::field::access_control_allow_origin], app_origin);
    // The requested headers are expected to be echoed back exactly as sent.
    EXPECT_EQ(allowed[http::field::access_control_allow_headers], "authorization, content-type");
    EXPECT_EQ(allowed[http::field::access_control_max_age], "600");
    EXPECT_EQ(allowed[http::field::vary], "Origin");

    const auto missing = connection.exchange(make_request(http::verb::get, "/nope"));
    EXPECT_EQ(missing.result_int(), 404u);
    // A 404 for an unknown path is an ordinary answer and must not close the connection.
    EXPECT_TRUE(missing.keep_alive());

    stop_and_wait();
    EXPECT_TRUE(connection.closed_by_server());
    const auto log = log_.str();
    // Each entry is method, path without query, status and a space, so "GET /health 200 " would
    // not match "2000".
    for (const auto* line : {"GET /health 200 ", "POST /health 200 ", "OPTIONS /health 204 ", "GET /nope 404 "}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << " missing from:\n" << log;
    }
    EXPECT_EQ(log.find("secret"), std::string::npos);
    // The request body must not be logged either.
    EXPECT_EQ(log.find("ping"), std::string::npos);
}

// One raw request the server cannot accept, the status it must answer with, and whether that
// answer carries Access-Control-Allow-Origin.
struct unreadable_case {
    std::string name;
    std::string raw_request;
    unsigned status;
    bool allowed_origin;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const unreadable_case& c, std::ostream* out)
{
    *out << c.name;
}

// Runs the same fixture for each table row, so every refusal is sent to a freshly started server.
class refusing_server : public running_server, public ::testing::WithParamInterface<unreadable_case> {};

TEST_P(refusing_server, answers_with_error_and_closes)
{
    test_connection connection{port_};
    connection.write_raw(GetParam().raw_request);

    // The request is never completed, so the response has to come back before the client sends
    // anything more.
    const auto response = connection.read_response();

    EXPECT_EQ(response.result_int(), GetParam().status);
    EXPECT_EQ(response[http::field::content_type], "application/json");
    EXPECT_EQ(nlohmann::json::parse(response.body()).at("success"), false);
    EXPECT_EQ(response.count(http::field::access_control_allow_origin), GetParam().allowed_origin ? 1u : 0u);
    EXPECT_TRUE(connection.closed_by_server());
}

// 1048577 is 1 MiB plus one byte. Only that case sends the app origin, so only it expects the CORS
// header on the error answer.
INSTANTIATE_TEST_SUITE_P(
    table, refusing_server,
    ::testing::Values(unreadable_case{"malformed", "NOT AN HTTP REQUEST\r\n\r\n", 400, false},
                      unreadable_case{"bad_content_length",
                                      "POST /health HTTP/1.1\r\nHost: x\r\nContent-Length: ten\r\n\r\n", 400, false},
                      // Only the header is sent: the size is refused from Content-Length alone.
                      unreadable_case{"body_over_limit",
                                      "POST /health HTTP/1.1\r\nHost: x\r\nOrigin: cloverhub-app://localhost\r\n"
                                      "Content-Length: 1048577\r\n\r\n",
                                      413, true},
                      unreadable_case{
                          "header_over_limit",
                          "GET /health HTTP/1.1\r\nHost: x\r\nX-Filler: " + std::string(20000, 'a') + "\r\n\r\n", 431,
                          false}),
    [](const auto& info) { return info.param.name; });

TEST_F(running_server, shutdown_finishes_in_flight_response_and_closes_idle_connections)
{
    test_connection idle{port_};
    // This connection is left idle after one exchange so the test can see shutdown close it too.
    ASSERT_EQ(idle.exchange(make_request(http::verb::get, "/health")).result_int(), 200u);
    test_connection busy{port_};

    // The route calls request_stop() before its 8 MiB body is written, so the whole body arriving
    // shows that shutdown waited for it.
    const auto response = busy.exchange(make_request(http::verb::get, "/test/stop-during-response"));

    EXPECT_EQ(response.result_int(), 200u);
    EXPECT_EQ(response.body().size(), large_body_size);
    EXPECT_TRUE(busy.closed_by_server());
    EXPECT_TRUE(idle.closed_by_server());
    // run() returns by itself once the last connection is gone, and without
    // the drain timeout having had to force anything.
    thread_.join();
    // The join above leaves the thread not joinable, so TearDown's stop_and_wait skips its
    // request_stop.
    EXPECT_EQ(log_.str().find("did not finish in time"), std::string::npos) << log_.str();
}

}  // namespace
}  // namespace cloverhub
