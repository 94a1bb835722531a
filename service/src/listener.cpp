#include "listener.hpp"

#include "http_session.hpp"
#include "limits.hpp"

namespace cloverhub {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

listener::listener(asio::io_context& io_context, std::shared_ptr<shared_state> state)
    : acceptor_(io_context), retry_timer_(io_context), state_(std::move(state))
{
}

std::expected<tcp::endpoint, std::string> listener::open(const tcp::endpoint& endpoint)
{
    boost::system::error_code error;
    const auto fail = [&](std::string_view step) {
        return std::unexpected{"cannot " + std::string{step} + " " + endpoint.address().to_string() + ":" +
                               std::to_string(endpoint.port()) + ": " + error.message()};
    };
    acceptor_.open(endpoint.protocol(), error);
    if (error) {
        return fail("open a socket for");
    }
    // Lets a restarted service bind while old connections sit in TIME_WAIT; on
    // Linux it does not let two services share the port.
    acceptor_.set_option(asio::socket_base::reuse_address(true), error);
    if (error) {
        return fail("configure a socket for");
    }
    acceptor_.bind(endpoint, error);
    if (error) {
        return fail("bind to");
    }
    acceptor_.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
        return fail("listen on");
    }
    // Lets accept_waiting() take what is queued without blocking.
    acceptor_.non_blocking(true, error);
    if (error) {
        return fail("configure a socket for");
    }
    auto bound = acceptor_.local_endpoint(error);
    if (error) {
        return fail("read the bound address of");
    }
    return bound;
}

void listener::run()
{
    do_accept();
}

void listener::stop()
{
    stopped_ = true;
    boost::system::error_code ignored;
    acceptor_.close(ignored);
    retry_timer_.cancel();
}

void listener::do_accept()
{
    // Accepted sockets share the acceptor's executor rather than a strand,
    // because the service runs its io_context on a single thread.
    acceptor_.async_accept([self = shared_from_this()](boost::system::error_code error, tcp::socket socket) {
        self->on_accept(error, std::move(socket));
    });
}

void listener::on_accept(boost::system::error_code error, tcp::socket socket)
{
    if (stopped_) {
        return;
    }
    if (error) {
        // Failures such as running out of descriptors (EMFILE, ENFILE) are
        // temporary: wait a little rather than give up on accepting, or retry
        // in a busy loop. One line per run of failures keeps the log readable.
        if (failed_attempts_++ == 0) {
            state_->log("accept failed: " + error.message() + "; retrying every " +
                        std::to_string(limits::accept_retry_delay.count()) + " ms");
        }
        retry_timer_.expires_after(limits::accept_retry_delay);
        retry_timer_.async_wait([self = shared_from_this()](boost::system::error_code wait_error) {
            if (!wait_error && !self->stopped_) {
                self->do_accept();
            }
        });
        return;
    }
    if (failed_attempts_ > 0) {
        state_->log("accepting again after " + std::to_string(failed_attempts_) + " failed attempts");
        failed_attempts_ = 0;
    }
    std::make_shared<http_session>(std::move(socket), state_)->run();
    accept_waiting();
    do_accept();
}

void listener::accept_waiting()
{
    // Under load the accept handler waits its turn behind every connection that has a request
    // ready, so taking one new connection per turn left a burst of new clients waiting seconds
    // for their first answer. Everything already queued is taken in the same turn instead; the
    // kernel's listen backlog bounds how much that is.
    for (;;) {
        tcp::socket socket{acceptor_.get_executor()};
        boost::system::error_code error;
        acceptor_.accept(socket, error);
        if (error) {
            // Nothing left, or a failure the next asynchronous accept meets and handles.
            return;
        }
        std::make_shared<http_session>(std::move(socket), state_)->run();
    }
}

}  // namespace cloverhub
