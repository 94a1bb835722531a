#pragma once

#include "request_handler.hpp"

#include <functional>
#include <memory>
#include <iosfwd>
#include <string_view>
#include <unordered_set>

namespace cloverhub {

class http_session;
class websocket_upgrade;
class worker_pool;

/// State shared by the listener and every connection: the request handler, the log and the set of open sessions.
///
/// Everything runs on one io_context thread, so no locking is needed.
class shared_state {
public:
    /// Creates the state; the log stream must outlive it, and so must the worker pool while any
    /// deferred answer is out.
    shared_state(request_handler handler, worker_pool& workers, std::ostream& log);

    /// Returns the handler that answers requests.
    [[nodiscard]] const request_handler& handler() const;

    /// Returns the threads that run the slow work of deferred answers.
    [[nodiscard]] worker_pool& workers() const { return workers_; }

    /// Writes one line to the log and flushes it.
    void log(std::string_view line);

    /// Records a newly opened session.
    void join(http_session& session);

    /// Forgets a session that is being destroyed.
    void leave(http_session& session);

    /// Sets who takes over WebSocket upgrade requests; without one they are refused.
    void set_websocket_upgrade(std::shared_ptr<websocket_upgrade> upgrade);

    /// Returns who takes over WebSocket upgrade requests, or nullptr.
    [[nodiscard]] websocket_upgrade* upgrades() const { return upgrade_.get(); }

    /// Returns true once draining has begun.
    [[nodiscard]] bool draining() const;

    /// Asks every session to finish its current request and close; on_drained runs once none is left.
    void begin_drain(std::function<void()> on_drained);

    /// Drops the drain callback, for when its owner goes away before the sessions do.
    void forget_drain_callback();

    /// Closes every remaining connection immediately.
    void close_all();

private:
    void notify_if_drained();

    request_handler handler_;
    worker_pool& workers_;
    std::ostream& log_;
    std::unordered_set<http_session*> sessions_;
    bool draining_ = false;
    std::function<void()> on_drained_;
    std::shared_ptr<websocket_upgrade> upgrade_;
};

}  // namespace cloverhub
