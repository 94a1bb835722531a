#pragma once

#include "shared_state.hpp"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace cloverhub {

/// One client connection: reads requests, writes responses, and keeps the connection alive between them.
class http_session : public std::enable_shared_from_this<http_session> {
public:
    /// Takes over an accepted socket and registers with the shared state.
    http_session(boost::asio::ip::tcp::socket&& socket, std::shared_ptr<shared_state> state);

    /// Unregisters from the shared state.
    ~http_session();

    http_session(const http_session&) = delete;
    http_session& operator=(const http_session&) = delete;

    /// Starts reading the first request.
    void run();

    /// Closes at once if idle; otherwise finishes the current request and then closes.
    void begin_shutdown();

    /// Closes the connection immediately, abandoning any request in progress.
    void close_now();

private:
    // answering: a deferred response's work is out on a worker thread.
    enum class phase { reading, answering, writing, closed };

    void do_read();
    void on_header(boost::beast::error_code error, std::size_t bytes);
    void on_read(boost::beast::error_code error, std::size_t bytes);
    void reject_unreadable(boost::beast::error_code error);
    void answer_later(api_request request, deferred_response deferred, unsigned version, bool keep_alive);
    void send(const api_request& request, api_response response, unsigned version, bool keep_alive);
    void on_write(bool keep_alive, boost::beast::error_code error, std::size_t bytes);
    void do_close();
    [[nodiscard]] bool has_partial_request();

    boost::beast::tcp_stream stream_;
    boost::beast::flat_buffer buffer_;
    std::shared_ptr<shared_state> state_;
    // A fresh parser per request, because a Beast parser handles one message only.
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
    // The response must outlive the asynchronous write that sends it.
    boost::beast::http::response<boost::beast::http::string_body> response_;
    phase phase_ = phase::reading;
    std::string log_method_;
    std::string log_target_;
    std::chrono::steady_clock::time_point started_;
};

}  // namespace cloverhub
