#pragma once

#include "api_message.hpp"

#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include <optional>

namespace cloverhub {

/// Takes over connections that ask to become WebSockets.
class websocket_upgrade {
public:
    virtual ~websocket_upgrade() = default;

    /// Either takes the stream over (nothing returned; the caller must not touch the stream
    /// again) or refuses with the HTTP response to send instead.
    virtual std::optional<api_response> try_upgrade(
        boost::beast::tcp_stream& stream, boost::beast::http::request<boost::beast::http::string_body>& request) = 0;

    /// Closes every upgraded connection, for shutdown.
    virtual void close_all() = 0;
};

}  // namespace cloverhub
