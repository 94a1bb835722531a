#pragma once

#include "commerce/subscription_store.hpp"
#include "store/database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cloverhub::store {

/// A checkout handed out to a buyer: what it sells, for how much, and where the buyer returns.
/// The status is "open" until paid ("paid") or abandoned ("canceled").
struct checkout_session_record {
    std::string id;
    std::string community_id;
    std::string user_id;
    std::string item_kind;
    std::string item_id;
    std::string title;
    /// "month" or "year" for plans.
    std::optional<std::string> billing_interval;
    std::int64_t amount_cents = 0;
    std::int64_t trial_days = 0;
    std::optional<std::string> referral_code;
    std::string success_url;
    std::string cancel_url;
    std::string status = "open";
    std::int64_t created_at = 0;
    std::int64_t expires_at = 0;
};

/// Checkout sessions and the provider events already handled.
class checkout_store {
public:
    /// Works on the given database, which must outlive the store.
    explicit checkout_store(database& db) : db_(db) {}

    /// Stores a session; one without an id gets an unguessable one. Returns it as stored.
    checkout_session_record create(checkout_session_record session);
    /// Finds a session by id.
    [[nodiscard]] std::optional<checkout_session_record> find(std::string_view id);
    /// Moves an open session to the status; returns false when it was no longer open.
    bool close(std::string_view id, std::string_view status);
    /// Records that the event was handled; returns false when it had been already.
    bool mark_event_handled(std::string_view event_id, std::string_view session_id, std::int64_t now_ms);

private:
    database& db_;
};

}  // namespace cloverhub::store
