#include "server.hpp"

#include "cors_policy.hpp"
#include "limits.hpp"
#include "listener.hpp"
#include "request_handler.hpp"
#include "shared_state.hpp"

#include <boost/asio/post.hpp>

#include <csignal>
#include <filesystem>

namespace cloverhub {

namespace asio = boost::asio;

server::server(service_options options, router routes, std::ostream& log)
    : options_(std::move(options)),
      workers_(limits::worker_threads),
      state_(std::make_shared<shared_state>(request_handler{std::move(routes), cors_policy{options_.allowed_origins}},
                                            workers_, log)),
      listener_(std::make_shared<listener>(io_context_, state_)),
      signals_(io_context_, SIGINT, SIGTERM),
      drain_timer_(io_context_)
{
}

server::~server()
{
    // Sessions still owned by pending handlers die with the io_context, after
    // this object's other members; they must not call back into it.
    state_->forget_drain_callback();
}

void server::set_websocket_upgrade(std::shared_ptr<websocket_upgrade> upgrade)
{
    state_->set_websocket_upgrade(std::move(upgrade));
}

std::expected<asio::ip::tcp::endpoint, std::string> server::start()
{
    std::error_code directory_error;
    std::filesystem::create_directories(options_.data_dir, directory_error);
    if (directory_error) {
        return std::unexpected{"cannot create data directory " + options_.data_dir.string() + ": " +
                               directory_error.message()};
    }

    boost::system::error_code address_error;
    const auto address = asio::ip::make_address(options_.address, address_error);
    if (address_error) {
        return std::unexpected{"invalid address " + options_.address};
    }
    auto bound = listener_->open({address, options_.port});
    if (!bound) {
        return bound;
    }
    listener_->run();
    wait_for_signal();
    return bound;
}

void server::run()
{
    io_context_.run();
}

void server::request_stop()
{
    asio::post(io_context_, [this] { begin_shutdown(); });
}

std::function<void(std::chrono::milliseconds, std::function<void()>)> server::scheduler()
{
    return [this](std::chrono::milliseconds delay, std::function<void()> task) {
        if (stopping_) return;
        auto* timer = delayed_tasks_.emplace(std::make_unique<asio::steady_timer>(io_context_, delay)).first->get();
        timer->async_wait([this, timer, task = std::move(task)](boost::system::error_code error) {
            // Erasing by address: the set owns the timer, and this handler runs once.
            std::erase_if(delayed_tasks_, [timer](const auto& owned) { return owned.get() == timer; });
            if (error || stopping_) return;
            // A delayed task that fails must not take the whole service down with it.
            try {
                task();
            } catch (const std::exception& failure) {
                state_->log(std::string{"a delayed task failed: "} + failure.what());
            }
        });
    };
}

void server::cancel_delayed_tasks()
{
    for (const auto& timer : delayed_tasks_) timer->cancel();
}

void server::wait_for_signal()
{
    signals_.async_wait([this](boost::system::error_code error, int signal_number) {
        if (error) {
            return;
        }
        if (!stopping_) {
            state_->log("received signal " + std::to_string(signal_number) + ", finishing in-flight requests");
            // A second signal means the operator does not want to wait. The
            // wait is armed before draining starts, because with no connection
            // open the drain finishes at once and must be able to cancel it.
            wait_for_signal();
            begin_shutdown();
        } else {
            state_->log("received signal " + std::to_string(signal_number) + " again, stopping now");
            force_shutdown();
        }
    });
}

void server::begin_shutdown()
{
    if (stopping_) {
        return;
    }
    stopping_ = true;
    listener_->stop();
    cancel_delayed_tasks();
    drain_timer_.expires_after(limits::shutdown_drain_timeout);
    drain_timer_.async_wait([this](boost::system::error_code error) {
        if (!error) {
            state_->log("in-flight requests did not finish in time, closing their connections");
            force_shutdown();
        }
    });
    state_->begin_drain([this] { finish_shutdown(); });
}

void server::finish_shutdown()
{
    // With the acceptor closed and no session left, cancelling the last two
    // waits leaves the io_context without work, so run() returns.
    drain_timer_.cancel();
    signals_.cancel();
}

void server::force_shutdown()
{
    stopping_ = true;
    listener_->stop();
    cancel_delayed_tasks();
    state_->close_all();
    finish_shutdown();
    io_context_.stop();
}

std::string base_url(const asio::ip::tcp::endpoint& endpoint)
{
    const auto address = endpoint.address();
    // IPv6 literals are bracketed in URLs so their colons are not read as the port.
    std::string url = "http://";
    url += address.is_v6() ? "[" : "";
    url += address.to_string();
    url += address.is_v6() ? "]:" : ":";
    url += std::to_string(endpoint.port());
    return url;
}

}  // namespace cloverhub
