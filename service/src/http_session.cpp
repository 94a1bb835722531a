#include "http_session.hpp"

#include "access_log.hpp"
#include "limits.hpp"
#include "websocket_upgrade.hpp"
#include "worker_pool.hpp"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/bind_handler.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

namespace cloverhub {

namespace beast = boost::beast;
namespace http = beast::http;

namespace {

// Only the header is converted when the body was refused, which is enough to
// decide CORS for the error response.
api_request to_api_request(const http::request_header<>& header)
{
    api_request request;
    request.method = std::string{header.method_string()};
    request.target = std::string{header.target()};
    for (const auto& field : header) {
        request.headers.emplace_back(std::string{field.name_string()}, std::string{field.value()});
    }
    return request;
}

bool is_http_error(const beast::error_code& error)
{
    return error.category() == make_error_code(http::error::bad_target).category();
}

}  // namespace

http_session::http_session(boost::asio::ip::tcp::socket&& socket, std::shared_ptr<shared_state> state)
    : stream_(std::move(socket)), state_(std::move(state))
{
    state_->join(*this);
}

http_session::~http_session()
{
    state_->leave(*this);
}

void http_session::run()
{
    do_read();
}

void http_session::begin_shutdown()
{
    // A connection waiting for its next request has nothing in flight and is
    // closed now; one that has sent any byte of a request gets its answer first.
    if (phase_ == phase::reading && !has_partial_request()) {
        close_now();
    }
}

void http_session::close_now()
{
    if (phase_ == phase::closed) {
        return;
    }
    phase_ = phase::closed;
    beast::error_code ignored;
    stream_.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
    stream_.close();
}

bool http_session::has_partial_request()
{
    beast::error_code ignored;
    return (parser_ && parser_->got_some()) || buffer_.size() > 0 || stream_.socket().available(ignored) > 0;
}

void http_session::do_read()
{
    if (state_->draining()) {
        do_close();
        return;
    }
    parser_.emplace();
    // The header is read under the largest limit of any route; once the route
    // is known its own limit applies to the body.
    parser_->body_limit(state_->handler().largest_body_limit());
    parser_->header_limit(static_cast<std::uint32_t>(limits::request_header_limit));
    phase_ = phase::reading;
    stream_.expires_after(limits::request_read_timeout);
    http::async_read_header(stream_, buffer_, *parser_,
                            beast::bind_front_handler(&http_session::on_header, shared_from_this()));
}

void http_session::on_header(beast::error_code error, std::size_t)
{
    if (error) {
        reject_unreadable(error);
        return;
    }
    const auto& header = parser_->get();
    const auto limit = state_->handler().body_limit(header.method_string(), header.target());
    const auto announced = parser_->content_length();
    if (announced && *announced > limit) {
        reject_unreadable(http::error::body_limit);
        return;
    }
    // Bodies without a length (chunked) are counted against the limit as they arrive.
    parser_->body_limit(limit);
    http::async_read(stream_, buffer_, *parser_, beast::bind_front_handler(&http_session::on_read, shared_from_this()));
}

void http_session::on_read(beast::error_code error, std::size_t)
{
    if (error) {
        reject_unreadable(error);
        return;
    }
    started_ = std::chrono::steady_clock::now();
    auto message = parser_->release();
    auto request = to_api_request(message);
    request.body = std::move(message.body());
    beast::error_code endpoint_error;
    const auto peer = stream_.socket().remote_endpoint(endpoint_error);
    if (!endpoint_error) {
        request.remote_address = peer.address().to_string();
    }
    if (beast::websocket::is_upgrade(message)) {
        auto* upgrade = state_->upgrades();
        auto refusal = upgrade && !state_->draining()
                           ? upgrade->try_upgrade(stream_, message)
                           : std::optional<api_response>{state_->handler().reject(request, 404, "Not found")};
        if (!refusal) {
            // The WebSocket session owns the connection now; this object must not touch it.
            phase_ = phase::closed;
            state_->log(
                access_log_line(request.method, request.target, 101, std::chrono::steady_clock::now() - started_));
            return;
        }
        // A browser does not show why an upgrade failed, so the refusal needs no CORS headers.
        send(request, std::move(*refusal), message.version(), false);
        return;
    }
    auto result = state_->handler().start(request);
    const bool keep_alive = message.keep_alive() && !state_->draining();
    if (auto* deferred = std::get_if<deferred_response>(&result)) {
        answer_later(std::move(request), std::move(*deferred), message.version(), keep_alive);
        return;
    }
    send(request, std::move(std::get<api_response>(result)), message.version(), keep_alive);
}

void http_session::answer_later(api_request request, deferred_response deferred, unsigned version, bool keep_alive)
{
    phase_ = phase::answering;
    auto io = stream_.get_executor();
    state_->workers().run([self = shared_from_this(), io, deferred = std::move(deferred), request = std::move(request),
                           version, keep_alive]() mutable {
        deferred.work();
        // Everything moves into the posted callback, so the connection is released on the I/O
        // thread whatever happens to it meanwhile.
        boost::asio::post(io, [self = std::move(self), finish = std::move(deferred.finish),
                               request = std::move(request), version, keep_alive] {
            // A forced shutdown may have closed the connection while the work ran; then nobody
            // waits for the answer and its finishing step (often a write) is skipped.
            if (self->phase_ != phase::closed) {
                self->send(request, finish(), version, keep_alive);
            }
        });
    });
}

void http_session::reject_unreadable(beast::error_code error)
{
    if (phase_ == phase::closed || error == http::error::end_of_stream || error == http::error::partial_message ||
        !is_http_error(error)) {
        // The peer left, the read timed out or we closed the socket ourselves:
        // there is nobody to answer.
        do_close();
        return;
    }
    started_ = std::chrono::steady_clock::now();
    unsigned status = 400;
    std::string_view message = "Bad request";
    if (error == http::error::body_limit) {
        status = 413;
        message = "Request body too large";
    } else if (error == http::error::header_limit) {
        status = 431;
        message = "Request header fields too large";
    }
    // Beast refuses an oversized body while finishing the header, before it
    // marks the header done, yet every field has been stored by then.
    const bool header_known = parser_->is_header_done() || error == http::error::body_limit;
    const auto request = header_known ? to_api_request(parser_->get()) : api_request{};
    // After a framing error the rest of the stream cannot be trusted, so the
    // connection is closed once the error is sent.
    send(request, state_->handler().reject(request, status, message), header_known ? parser_->get().version() : 11,
         false);
}

void http_session::send(const api_request& request, api_response response, unsigned version, bool keep_alive)
{
    log_method_ = request.method;
    log_target_ = request.target;

    response_ = {};
    response_.result(response.status);
    // Answering in the request's version keeps an HTTP/1.0 client's
    // keep-alive negotiation intact.
    response_.version(version);
    for (auto& [name, value] : response.headers) {
        response_.set(name, value);
    }
    response_.body() = std::move(response.body);
    response_.keep_alive(keep_alive);
    response_.prepare_payload();
    if (request.method == "HEAD") {
        // A HEAD response announces the length but carries no body.
        response_.body().clear();
    }

    phase_ = phase::writing;
    stream_.expires_after(limits::response_write_timeout);
    http::async_write(stream_, response_,
                      beast::bind_front_handler(&http_session::on_write, shared_from_this(), keep_alive));
}

void http_session::on_write(bool keep_alive, beast::error_code error, std::size_t)
{
    state_->log(
        access_log_line(log_method_, log_target_, response_.result_int(), std::chrono::steady_clock::now() - started_));
    if (error || !keep_alive || phase_ == phase::closed) {
        do_close();
        return;
    }
    do_read();
}

void http_session::do_close()
{
    if (phase_ == phase::closed) {
        return;
    }
    phase_ = phase::closed;
    // Shutting down only the sending side lets the peer read everything we
    // wrote before it sees the end of the stream.
    beast::error_code ignored;
    stream_.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
}

}  // namespace cloverhub
