#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cloverhub::testing {

/// A hub client over a real WebSocket on the loopback interface, reading only when asked to.
class hub_test_client {
public:
    /// Opens a WebSocket to the target on the port and completes the hub handshake.
    hub_test_client(std::uint16_t port, const std::string& target);

    /// Negotiates with the access token and connects the way the service's clients do.
    static std::unique_ptr<hub_test_client> signed_in(std::uint16_t port, const std::string& access_token);

    /// Invokes a hub method with one argument and returns the invocation id.
    std::string invoke(std::string_view method, std::string_view argument);

    /// The next message other than a ping; nothing once the connection has ended. A connection
    /// that stays silent for long counts as ended, so a missing message fails instead of hanging.
    std::optional<nlohmann::json> next();

    /// The messages up to and including the completion of an invocation.
    std::vector<nlohmann::json> until_completion(const std::string& invocation_id);

    /// Whether the connection was given up for its silence rather than ended by the service.
    [[nodiscard]] bool ended_by_silence() const { return end_ == boost::beast::error::timeout; }

private:
    boost::asio::io_context io_;
    boost::beast::websocket::stream<boost::beast::tcp_stream> socket_;
    boost::beast::flat_buffer buffer_;
    std::deque<nlohmann::json> records_;
    int invocations_ = 0;
    bool ended_ = false;
    boost::beast::error_code end_;
};

}  // namespace cloverhub::testing
