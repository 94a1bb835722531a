#pragma once

#include "router.hpp"
#include "server.hpp"
#include "service_context.hpp"
#include "websocket_upgrade.hpp"

#include <boost/beast/http/verb.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace cloverhub::testing {

/// One answer of the API as a test reads it.
struct api_reply {
    unsigned status = 0;
    nlohmann::json body;
};

/// A request to send: method, target, optional JSON body, bearer token and extra headers.
struct api_call {
    boost::beast::http::verb method;
    std::string target;
    std::optional<nlohmann::json> body = std::nullopt;
    std::string token = {};
    std::vector<std::pair<std::string, std::string>> headers = {};
    /// Sent as the body verbatim when set, instead of the JSON body.
    std::optional<std::string> raw_body = std::nullopt;
};

/// The whole service with its API, running in this process on a free port with a fresh data folder and a clock the test can move.
class api_server : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Sends one request on a new connection.
    api_reply call(const api_call& request);

    /// Registers an account and returns the sign-in answer (token, refreshToken, user).
    nlohmann::json register_user(const std::string& email, const std::string& password = "correct horse",
                                 const std::string& first_name = "Test");

    /// Returns the newest mail to the address from the development mail endpoint.
    nlohmann::json latest_mail(const std::string& email);

    /// Moves the service's clock forward.
    void advance(std::chrono::seconds by) { offset_ms_ += by.count() * 1000; }

    /// Returns the port the service listens on.
    [[nodiscard]] std::uint16_t port() const { return port_; }

    /// Stops the service and starts it again on the same data folder.
    void restart();

    /// Lets a fixture add the routes and WebSocket handler of a live service (the hub); none by default.
    virtual std::shared_ptr<websocket_upgrade> add_live_routes(router& /*routes*/) { return nullptr; }

    /// Options the service is started with; tests may change them before restart().
    service_options options_;
    /// Password hashing the service uses; when unset, Argon2id at the fast strength. Set it
    /// before SetUp() or restart().
    std::shared_ptr<const security::password_hashing> hashing_;
    std::filesystem::path root_;
    std::ostringstream log_;
    std::shared_ptr<service_context> context_;

private:
    void start();
    void stop();

    std::unique_ptr<server> server_;
    std::thread thread_;
    std::uint16_t port_ = 0;
    std::atomic<std::int64_t> offset_ms_{0};
};

/// Returns the value of a query parameter in a link, or the empty string.
std::string link_parameter(const std::string& link, const std::string& name);

}  // namespace cloverhub::testing
