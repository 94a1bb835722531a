#include "shared_state.hpp"

#include "http_session.hpp"
#include "websocket_upgrade.hpp"

#include <ostream>
#include <vector>

namespace cloverhub {

shared_state::shared_state(request_handler handler, worker_pool& workers, std::ostream& log)
    : handler_(std::move(handler)), workers_(workers), log_(log)
{
}

const request_handler& shared_state::handler() const
{
    return handler_;
}

void shared_state::log(std::string_view line)
{
    log_ << line << std::endl;
}

void shared_state::set_websocket_upgrade(std::shared_ptr<websocket_upgrade> upgrade)
{
    upgrade_ = std::move(upgrade);
}

void shared_state::join(http_session& session)
{
    sessions_.insert(&session);
}

void shared_state::leave(http_session& session)
{
    sessions_.erase(&session);
    notify_if_drained();
}

bool shared_state::draining() const
{
    return draining_;
}

void shared_state::begin_drain(std::function<void()> on_drained)
{
    draining_ = true;
    on_drained_ = std::move(on_drained);
    // Hub clients are told to reconnect later; their connections then end by themselves.
    if (upgrade_) {
        upgrade_->close_all();
    }
    // Sessions are told through a copy because one may close synchronously and
    // the set must not change under the loop.
    const std::vector<http_session*> sessions(sessions_.begin(), sessions_.end());
    for (auto* session : sessions) {
        session->begin_shutdown();
    }
    notify_if_drained();
}

void shared_state::forget_drain_callback()
{
    on_drained_ = nullptr;
}

void shared_state::close_all()
{
    const std::vector<http_session*> sessions(sessions_.begin(), sessions_.end());
    for (auto* session : sessions) {
        session->close_now();
    }
}

void shared_state::notify_if_drained()
{
    if (draining_ && sessions_.empty() && on_drained_) {
        // The callback is cleared before it runs so it fires exactly once.
        auto callback = std::move(on_drained_);
        on_drained_ = nullptr;
        callback();
    }
}

}  // namespace cloverhub
