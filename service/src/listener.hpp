#pragma once

#include "shared_state.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <cstdint>
#include <expected>
#include <memory>
#include <string>

namespace cloverhub {

/// Accepts connections and hands each one to a new http_session.
class listener : public std::enable_shared_from_this<listener> {
public:
    /// Creates a listener that is not yet bound.
    listener(boost::asio::io_context& io_context, std::shared_ptr<shared_state> state);

    /// Binds and listens; returns the bound endpoint, whose port is the real one when 0 was asked for.
    [[nodiscard]] std::expected<boost::asio::ip::tcp::endpoint, std::string> open(
        const boost::asio::ip::tcp::endpoint& endpoint);

    /// Starts accepting connections.
    void run();

    /// Stops accepting; connections already accepted are not affected.
    void stop();

private:
    void do_accept();
    void on_accept(boost::system::error_code error, boost::asio::ip::tcp::socket socket);
    void accept_waiting();

    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer retry_timer_;
    std::shared_ptr<shared_state> state_;
    bool stopped_ = false;
    // Accept failures since the last accepted connection.
    std::uint64_t failed_attempts_ = 0;
};

}  // namespace cloverhub
