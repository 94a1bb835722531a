#pragma once

#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <chrono>
#include <memory>
#include <string>

#include "hub/chat_hub.hpp"
#include "hub/hub_limits.hpp"
#include "hub/outbound_queue.hpp"

namespace cloverhub::hub {

/// One hub client over WebSocket: completes the upgrade, feeds received text to the hub and
/// writes the hub's frames in order. It closes itself when the client's access token expires, and
/// cuts its socket when the client falls too far behind or does not take its close message.
class websocket_session final : public hub_connection, public std::enable_shared_from_this<websocket_session> {
public:
    /// Takes over the connection's stream; owner keeps whatever holds the hub alive.
    /// ping_interval is the time between keep-alive pings.
    websocket_session(boost::beast::tcp_stream&& stream, chat_hub& hub, std::shared_ptr<void> owner,
                      std::chrono::seconds ping_interval);

    /// Accepts the upgrade request for an attached connection and starts reading.
    void run(boost::beast::http::request<boost::beast::http::string_body> request, std::string connection_id,
             std::chrono::system_clock::time_point token_expiry);

    bool send(shared_frame frame) override;
    void close_with(std::string frame) override;

private:
    void on_accept(boost::beast::error_code error);
    void do_read();
    void on_read(boost::beast::error_code error, std::size_t bytes);
    void do_write();
    void on_write(boost::beast::error_code error);
    void schedule_ping();
    /// Ends after the transport ended or closed, and tells the hub.
    void finish();
    /// Ends at once: resets the socket and frees the queue. The hub is not told; it has already
    /// forgotten the connection, or does so when send reports the cut.
    void cut();
    void stop();

    boost::beast::websocket::stream<boost::beast::tcp_stream> socket_;
    chat_hub& hub_;
    std::shared_ptr<void> owner_;
    boost::beast::flat_buffer buffer_;
    outbound_queue queue_{limits::max_outbound_queue_bytes};
    /// Fires when the access token expires, and once closing, when the close takes too long.
    boost::asio::steady_timer deadline_timer_;
    boost::asio::steady_timer ping_timer_;
    std::string connection_id_;
    std::chrono::seconds ping_interval_;
    bool accepted_ = false;
    bool closing_ = false;
    bool finished_ = false;
};

}  // namespace cloverhub::hub
