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
    : socket_(std::move(stream)),
      hub_(hub),
      owner_(std::move(owner)),
      deadline_timer_(socket_.get_executor()),
      ping_timer_(socket_.get_executor()),
      ping_interval_(ping_interval)
{
}

void websocket_session::run(beast::http::request<beast::http::string_body> request, std::string connection_id,
                            std::chrono::system_clock::time_point token_expiry)
{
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
    deadline_timer_.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(remaining));
    deadline_timer_.async_wait([self = shared_from_this()](beast::error_code error) {
        if (!error) self->hub_.close_user_connection(self->connection_id_, "Token expired");
    });
    socket_.async_accept(request, beast::bind_front_handler(&websocket_session::on_accept, shared_from_this()));
}

void websocket_session::on_accept(beast::error_code error)
{
    if (error) return finish();
    accepted_ = true;
    do_read();
    if (!queue_.empty()) do_write();
    schedule_ping();
}

void websocket_session::schedule_ping()
{
    // Clients take a connection as lost after two silent intervals, so an idle but healthy
    // connection must hear from the service regularly.
    ping_timer_.expires_after(ping_interval_);
    ping_timer_.async_wait([self = shared_from_this()](beast::error_code error) {
        if (error || self->finished_ || self->closing_) return;
        // Frames still waiting serve as well; a ping behind them would only add to a backlog.
        if (self->queue_.empty()) self->send(std::make_shared<const std::string>(ping_message()));
        self->schedule_ping();
    });
}

void websocket_session::do_read()
{
    socket_.async_read(buffer_, beast::bind_front_handler(&websocket_session::on_read, shared_from_this()));
}

void websocket_session::on_read(beast::error_code error, std::size_t)
{
    if (error) return finish();
    const auto text = beast::buffers_to_string(buffer_.data());
    buffer_.consume(buffer_.size());
    hub_.receive(connection_id_, text);
    if (!finished_ && !closing_) do_read();
}

bool websocket_session::send(shared_frame frame)
{
    if (closing_ || finished_) return true;
    // A client that stops reading must not make the service hold its events: past the limit the
    // socket is cut (a close message would only wait behind the stuck frames) and the queue freed.
    if (!queue_.push(std::move(frame))) {
        cut();
        return false;
    }
    if (accepted_ && queue_.size() == 1) do_write();
    return true;
}

void websocket_session::close_with(std::string frame)
{
    if (closing_ || finished_) return;
    closing_ = true;
    if (!queue_.push(std::make_shared<const std::string>(std::move(frame)))) return cut();
    // A client that does not read its close message does not keep the socket and queue for long.
    deadline_timer_.expires_after(limits::close_timeout);
    deadline_timer_.async_wait([self = shared_from_this()](beast::error_code error) {
        if (!error) self->cut();
    });
    if (accepted_ && queue_.size() == 1) do_write();
}

void websocket_session::do_write()
{
    // The write holds its own reference: cutting the connection frees the queue while it runs.
    auto frame = queue_.front();
    socket_.async_write(
        boost::asio::buffer(*frame),
        [self = shared_from_this(), frame](beast::error_code error, std::size_t) { self->on_write(error); });
}

void websocket_session::on_write(beast::error_code error)
{
    if (error || finished_) return finish();
    queue_.pop();
    if (!queue_.empty()) return do_write();
    if (closing_) {
        socket_.async_close(websocket::close_code::normal,
                            [self = shared_from_this()](beast::error_code) { self->finish(); });
    }
}

void websocket_session::finish()
{
    if (finished_) return;
    stop();
    hub_.detach(connection_id_);
}

void websocket_session::cut()
{
    if (finished_) return;
    stop();
    queue_.clear();
    beast::error_code ignored;
    auto& socket = beast::get_lowest_layer(socket_).socket();
    // A reset rather than an orderly close, so that the kernel drops what it still holds for the
    // client as well.
    socket.set_option(boost::asio::socket_base::linger(true, 0), ignored);
    socket.close(ignored);
}

void websocket_session::stop()
{
    finished_ = true;
    deadline_timer_.cancel();
    ping_timer_.cancel();
}

}  // namespace cloverhub::hub
