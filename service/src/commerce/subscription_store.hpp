#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cloverhub::store {

/// A member's paid subscription to one of a community's plans. Amounts are whole cents; the
/// interval is "month" or "year"; the status "active", "trialing", "past_due" or "canceled".
struct subscription_record {
    std::string id;
    std::string community_id;
    std::string user_id;
    std::optional<std::string> plan_id;
    /// Name of the plan, when it still exists.
    std::optional<std::string> plan_name;
    std::int64_t amount_cents = 0;
    std::string billing_interval;
    std::string status;
    bool cancel_at_period_end = false;
    std::optional<std::int64_t> current_period_end;
    std::int64_t created_at = 0;
};

/// A payment a member made in a community: for a subscription, or a purchase.
struct payment_record {
    std::string id;
    std::string community_id;
    std::string user_id;
    std::optional<std::string> subscription_id;
    /// "subscription" or "purchase".
    std::string kind;
    std::string description;
    std::int64_t amount_cents = 0;
    std::int64_t paid_at = 0;
};

/// Subscriptions and payments. The commerce side records them; member management reads them
/// and ends subscriptions.
class subscription_store {
public:
    /// Works on the given database, which must outlive the store.
    explicit subscription_store(database& db) : db_(db) {}

    /// Stores a subscription; one without an id gets a new GUID. Returns its id.
    std::string add(subscription_record subscription);
    /// Stores a payment; one without an id gets a new GUID.
    void add_payment(payment_record payment);

    /// Returns the member's newest subscription in the community that is not canceled.
    [[nodiscard]] std::optional<subscription_record> current(std::string_view community_id, std::string_view user_id);
    /// Lets the subscription run to the end of its period and stop there; returns it as stored.
    subscription_record cancel_at_period_end(const subscription_record& subscription);
    /// Cancels every subscription of the member in the community at once.
    void cancel_all(std::string_view community_id, std::string_view user_id, std::int64_t now_ms);

    /// Returns the member's payments in the community, newest first.
    [[nodiscard]] std::vector<payment_record> payments(std::string_view community_id, std::string_view user_id);

private:
    database& db_;
};

}  // namespace cloverhub::store
