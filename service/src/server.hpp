#pragma once

#include "router.hpp"
#include "service_options.hpp"
#include "worker_pool.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <expected>
#include <functional>
#include <iosfwd>
#include <memory>
#include <set>
#include <string>

namespace cloverhub {

class listener;
class shared_state;
class websocket_upgrade;

/// The whole service: one io_context, its listener, and orderly shutdown on SIGINT, SIGTERM or request_stop().
class server {
public:
    /// Prepares the service and starts catching SIGINT and SIGTERM; the log stream must outlive it.
    server(service_options options, router routes, std::ostream& log);

    /// Releases the service; safe whether or not run() was called.
    ~server();

    server(const server&) = delete;
    server& operator=(const server&) = delete;

    /// Hands WebSocket upgrade requests to the given handler; call before run().
    void set_websocket_upgrade(std::shared_ptr<websocket_upgrade> upgrade);

    /// Creates the data directory and starts listening; returns the bound endpoint.
    [[nodiscard]] std::expected<boost::asio::ip::tcp::endpoint, std::string> start();

    /// Returns what runs a task on the service's thread after a delay. Tasks still waiting when
    /// shutdown begins are dropped, so they never hold shutdown up. The function must be called on
    /// the service's thread.
    [[nodiscard]] std::function<void(std::chrono::milliseconds, std::function<void()>)> scheduler();

    /// Serves on the calling thread until shutdown has finished.
    void run();

    /// Begins an orderly shutdown; may be called from any thread.
    void request_stop();

private:
    void wait_for_signal();
    void begin_shutdown();
    void finish_shutdown();
    void force_shutdown();
    void cancel_delayed_tasks();

    service_options options_;
    // Declared before the objects that use it so that it is destroyed after
    // them: destroying it destroys pending handlers, which may still own
    // sessions and the listener.
    boost::asio::io_context io_context_{1};
    // Declared after the io_context so that it goes first: its threads are joined while the
    // io_context still exists, so no finished job posts into a destroyed one.
    worker_pool workers_;
    // Timers of delayed tasks, declared after the io_context so that they go before it.
    std::set<std::unique_ptr<boost::asio::steady_timer>> delayed_tasks_;
    std::shared_ptr<shared_state> state_;
    std::shared_ptr<listener> listener_;
    boost::asio::signal_set signals_;
    boost::asio::steady_timer drain_timer_;
    bool stopping_ = false;
};

/// Formats the address clients use to reach an endpoint, e.g. "http://127.0.0.1:5080" or "http://[::1]:5080".
[[nodiscard]] std::string base_url(const boost::asio::ip::tcp::endpoint& endpoint);

}  // namespace cloverhub
