#include "listener.hpp"
#include "request_handler.hpp"
#include "service_options.hpp"
#include "service_routes.hpp"
#include "shared_state.hpp"
#include "worker_pool.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <gtest/gtest.h>

#include <poll.h>

#include <memory>
#include <sstream>
#include <vector>

namespace cloverhub {
namespace {

namespace asio = boost::asio;

// Only keeps a faulty listener from hanging the test; nothing is timed.
constexpr int closed_guard_ms = 2000;

TEST(listener, takes_every_waiting_connection_in_one_turn)
{
    std::ostringstream log;
    asio::io_context io{1};
    worker_pool workers{1};
    const auto state = std::make_shared<shared_state>(
        request_handler{make_service_router(), cors_policy{service_options{}.allowed_origins}}, workers, log);
    const auto accepting = std::make_shared<listener>(io, state);
    const auto endpoint = accepting->open({asio::ip::make_address("127.0.0.1"), 0});
    ASSERT_TRUE(endpoint.has_value()) << endpoint.error();
    accepting->run();

    // The kernel completes these handshakes before the service takes any of them, as it does for
    // a burst of clients while the service is busy.
    asio::io_context client_io;
    std::vector<asio::ip::tcp::socket> clients;
    for (int i = 0; i < 3; ++i) {
        clients.emplace_back(client_io).connect(*endpoint);
    }

    io.run_one();
    // Closing every connection the service holds shows which ones it has taken.
    state->close_all();

    for (auto& client : clients) {
        pollfd closed{client.native_handle(), POLLIN, 0};
        EXPECT_EQ(::poll(&closed, 1, closed_guard_ms), 1) << "a waiting connection was left for a later turn";
    }
    accepting->stop();
}

}  // namespace
}  // namespace cloverhub
