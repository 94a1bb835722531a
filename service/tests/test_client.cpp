/*
 * Implements the blocking loopback HTTP client the server tests use. A test_connection owns its
 * own io_context and socket and keeps one flat_buffer across reads, so bytes read past one
 * response stay there for the next read or for closed_by_server.
 */
#include "test_client.hpp"

#include <boost/asio/connect.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

namespace cloverhub::testing {

namespace asio = boost::asio;
namespace http = boost::beast::http;

test_request make_request(http::verb method, std::string_view target, std::string_view origin)
{
    // 11 is Beast's encoding of HTTP/1.1.
    test_request request{method, target, 11};
    request.set(http::field::host, "127.0.0.1");
    if (!origin.empty()) {
        request.set(http::field::origin, origin);
    }
    return request;
}

test_connection::test_connection(std::uint16_t port) : socket_(io_context_)
{
    socket_.connect({asio::ip::make_address("127.0.0.1"), port});
}

test_response test_connection::exchange(test_request request)
{
    // Sets Content-Length from the body, which the POST tests rely on.
    request.prepare_payload();
    http::write(socket_, request);
    return read_response();
}

void test_connection::write_raw(std::string_view bytes)
{
    asio::write(socket_, asio::buffer(bytes.data(), bytes.size()));
}

test_response test_connection::read_response()
{
    http::response_parser<http::string_body> parser;
    // Removes Beast's default body limit so the 8 MiB shutdown response can be read.
    parser.body_limit(boost::none);
    http::read(socket_, buffer_, parser);
    return parser.release();
}

bool test_connection::closed_by_server()
{
    // Unread buffered bytes mean the server sent more than the last response.
    if (buffer_.size() > 0) {
        return false;
    }
    char byte = 0;
    boost::system::error_code error;
    asio::read(socket_, asio::buffer(&byte, 1), error);
    // A clean close reads as end of stream; any other outcome counts as not closed.
    return error == asio::error::eof;
}

}  // namespace cloverhub::testing
