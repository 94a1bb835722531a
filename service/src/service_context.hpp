#pragma once

#include "realtime_events.hpp"
#include "security/access_token.hpp"
#include "security/password_checker.hpp"
#include "security/refresh_successor.hpp"
#include "service_options.hpp"
#include "store/database.hpp"
#include "uploads/upload_store.hpp"

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>

namespace cloverhub {

/// Everything the API handlers and the real-time hub share: the database, the token signer, the settings and the clock.
///
/// Stores are cheap views over the database, so handlers build the ones they need
/// from db() on the spot; the context holds none and knows no domain.
///
/// Lives on the io_context thread; nothing in it is locked.
class service_context {
public:
    /// Returns the current time in milliseconds since 1970, UTC.
    using clock = std::function<std::int64_t()>;

    /// Prepares the data folder, the signing key and the database (migrated, and seeded when asked).
    ///
    /// Passwords are hashed with Argon2id at the strength the options ask for, unless a test
    /// passes hashing of its own.
    [[nodiscard]] static std::expected<std::shared_ptr<service_context>, std::string> open(
        const service_options& options, clock now = system_clock(),
        std::shared_ptr<const security::password_hashing> hashing = nullptr);

    /// Returns the wall clock.
    [[nodiscard]] static clock system_clock();

    service_context(const service_context&) = delete;
    service_context& operator=(const service_context&) = delete;

    /// Returns the settings the service was started with.
    [[nodiscard]] const service_options& options() const { return options_; }
    /// Returns the current time in milliseconds since 1970, UTC.
    [[nodiscard]] std::int64_t now_ms() const { return now_(); }

    /// Returns the database; stores are built over it where they are needed.
    [[nodiscard]] store::database& db() { return db_; }

    /// Returns the uploaded files.
    [[nodiscard]] uploads::upload_store& uploads() { return uploads_; }

    /// Returns the address clients reach the service at, such as "http://127.0.0.1:5080".
    [[nodiscard]] const std::string& public_url() const { return public_url_; }
    /// Sets the address clients reach the service at, once it is listening.
    void set_public_url(std::string url) { public_url_ = std::move(url); }

    /// Returns the access-token signer.
    [[nodiscard]] const security::access_token_signer& tokens() const { return tokens_; }
    /// Returns the password checks; shared, because they run on worker threads.
    [[nodiscard]] const std::shared_ptr<const security::password_checker>& passwords() const { return passwords_; }
    /// Returns what derives the successor of an exchanged refresh token.
    [[nodiscard]] const security::refresh_successor& refresh_successors() const { return refresh_successors_; }

    /// Returns where live events go.
    [[nodiscard]] realtime_events& events() { return *events_; }
    /// Replaces where live events go; the hub calls this when it starts.
    void attach_events(std::shared_ptr<realtime_events> events) { events_ = std::move(events); }

    /// Runs a task on the service's own thread after a delay; tasks still waiting at shutdown are dropped.
    using task_scheduler = std::function<void(std::chrono::milliseconds, std::function<void()>)>;
    /// Sets what runs delayed tasks; the server's is attached once it exists. Until then, delayed
    /// tasks are dropped.
    void attach_scheduler(task_scheduler scheduler) { scheduler_ = std::move(scheduler); }
    /// Runs the task on the service's own thread after the delay, unless the service stops first.
    void run_later(std::chrono::milliseconds delay, std::function<void()> task)
    {
        if (scheduler_) scheduler_(delay, std::move(task));
    }

    /// Access-token lifetime in milliseconds.
    [[nodiscard]] std::int64_t access_token_ms() const;
    /// Session lifetime in milliseconds.
    [[nodiscard]] std::int64_t refresh_token_ms() const;

private:
    service_context(service_options options, clock now, store::database db, const security::signing_key& key,
                    std::shared_ptr<const security::password_hashing> hashing);

    service_options options_;
    clock now_;
    store::database db_;
    uploads::upload_store uploads_;
    std::string public_url_;
    security::access_token_signer tokens_;
    security::refresh_successor refresh_successors_;
    std::shared_ptr<const security::password_checker> passwords_;
    std::shared_ptr<realtime_events> events_;
    task_scheduler scheduler_;
};

}  // namespace cloverhub
