#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/core/flat_buffer.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace cloverhub::testing {

using test_request = boost::beast::http::request<boost::beast::http::string_body>;
using test_response = boost::beast::http::response<boost::beast::http::string_body>;

/// Builds an HTTP/1.1 request with a Host header and, if given, an Origin header.
test_request make_request(boost::beast::http::verb method, std::string_view target, std::string_view origin = {});

/// A blocking client connection to the service on the loopback interface.
class test_connection {
public:
    /// Connects to 127.0.0.1 on the given port.
    explicit test_connection(std::uint16_t port);

    /// Sends a request and reads its response.
    test_response exchange(test_request request);

    /// Sends raw bytes, for requests no well-behaved client would produce.
    void write_raw(std::string_view bytes);

    /// Reads one response, accepting bodies of any size.
    test_response read_response();

    /// Returns true if the server has closed the connection without sending anything more.
    bool closed_by_server();

private:
    boost::asio::io_context io_context_;
    boost::asio::ip::tcp::socket socket_;
    boost::beast::flat_buffer buffer_;
};

}  // namespace cloverhub::testing
