#include "hub/websocket_session.hpp"

#include <boost/beast/core/bind_handler.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include "hub/hub_limits.hpp"

namespace cloverhub::hub {

namespace beast = boost::beast;
namespace websocket = beast::websocket;

websocket_session::websocket_session(beast::tcp_stream&& stream, chat_hub& hub, std::shared_ptr<void> owner,
                                     std::chrono::seconds ping_interval)
    : socket_(std::move(stream)), hub_(hub), owner_(std::move(owner)),
      expiry_timer_(socket_.get_executor()),
      ping_timer_(socket_.get_executor()), ping_interval_(ping_interval) {}

void websocket_session::run(beast::http::request<beast::http::string_body> request, std::string connection_id,
                            std::chrono::system_clock::time_point token_expiry) {
    connection_id_ = std::move(connection_id);
    // The HTTP timeouts no longer apply; the WebSocket layer keeps its own, and the hub's pings
    // keep a healthy connection busy.
    beast::get_lowest_layer(socket_).expires_never();
    auto timeouts = websocket::stream_base::timeout::suggested(beast::role_type::server);
    timeouts.idle_timeout = 2 * limits::ping_interval;
    socket_.set_option(timeouts);
    socket_.read_message_max(limits::max_frame_bytes);
    socket_.text(true);

    // A connection must not outlive the access token it was opened with.
    const auto remaining = token_expiry - std::chrono::system_clock::now();
    expiry_timer_.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(remaining));
    expiry_timer_.async_wait([self = shared_from_this()](beast::error_code error) {
        if (!error) self->hub_.close_user_connection(self->connection_id_, "Token expired");
    });
    socket_.async_accept(request, beast::bind_front_handler(&websocket_session::on_accept, shared_from_this()));
}

void websocket_session::on_accept(beast::error_code error) {
    if (error) return finish();
    accepted_ = true;
    do_read();
    if (!queue_.empty()) do_write();
    schedule_ping();
}

void websocket_session::schedule_ping() {
    // Clients take a connection as lost after two silent intervals, so an idle but healthy
    // connection must hear from the service regularly.
    ping_timer_.expires_after(ping_interval_);
    ping_timer_.async_wait([self = shared_from_this()](beast::error_code error) {
        if (error || self->finished_ || self->closing_) return;
        self->send(ping_message());
        self->schedule_ping();
    });
}

void websocket_session::do_read() {
    socket_.async_read(buffer_, beast::bind_front_handler(&websocket_session::on_read, shared_from_this()));
}

void websocket_session::on_read(beast::error_code error, std::size_t) {
    if (error) return finish();
    const auto text = beast::buffers_to_string(buffer_.data());
    buffer_.consume(buffer_.size());
    hub_.receive(connection_id_, text);
    if (!finished_ && !closing_) do_read();
}

void websocket_session::send(std::string frame) {
    if (closing_ || finished_) return;
    // A client that stops reading must not make the service hold its events forever.
    if (queue_.size() >= limits::max_outbound_queue) return close_with(close_message("Client too slow", true));
    queue_.push_back(std::move(frame));
    if (accepted_ && queue_.size() == 1) do_write();
}

void websocket_session::close_with(std::string frame) {
    if (closing_ || finished_) return;
    closing_ = true;
    queue_.push_back(std::move(frame));
    if (accepted_ && queue_.size() == 1) do_write();
}

void websocket_session::do_write() {
    socket_.async_write(boost::asio::buffer(queue_.front()),
                        beast::bind_front_handler(&websocket_session::on_write, shared_from_this()));
}

void websocket_session::on_write(beast::error_code error, std::size_t) {
    if (error) return finish();
    queue_.pop_front();
    if (!queue_.empty()) return do_write();
    if (closing_) {
        socket_.async_close(websocket::close_code::normal,
                            [self = shared_from_this()](beast::error_code) { self->finish(); });
    }
}

void websocket_session::finish() {
    if (finished_) return;
    finished_ = true;
    expiry_timer_.cancel();
    ping_timer_.cancel();
    hub_.detach(connection_id_);
}

}  // namespace cloverhub::hub
