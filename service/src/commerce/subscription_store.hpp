#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cloverhub::store {

/// What a checkout sells and a payment buys: a plan, a product, or one piece of content named by its kind.
inline constexpr std::string_view plan_item = "plan";
inline constexpr std::string_view product_item = "product";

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
    /// When the free trial ends (and the first charge falls due), for a subscription that began with one.
    std::optional<std::int64_t> trial_end;
    /// The referral code the subscriber came with, which earns its affiliate a commission.
    std::optional<std::string> referral_code;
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
    /// What it bought: "plan", "product" or a content kind, and that item's id.
    std::optional<std::string> item_kind;
    std::optional<std::string> item_id;
    /// "paid" or "refunded".
    std::string status = "paid";
    /// The checkout that paid it; one checkout pays once.
    std::optional<std::string> checkout_session_id;
};

/// A member's subscription with the community it belongs to, as the member's own list shows it.
struct owned_subscription {
    subscription_record subscription;
    std::string community_name;
    std::optional<std::string> community_icon_url;
};

/// A one-time purchase with the community and the title of what was bought.
struct owned_purchase {
    payment_record payment;
    std::string community_name;
    std::optional<std::string> community_icon_url;
};

/// A subscription of a community's list for its administrators, with the subscriber's name.
struct community_subscription {
    subscription_record subscription;
    std::string member_name;
    std::string member_email;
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

    /// Finds a subscription by id.
    [[nodiscard]] std::optional<subscription_record> find(std::string_view id);
    /// Returns the user's subscriptions in every community, newest first, ended ones included.
    [[nodiscard]] std::vector<owned_subscription> for_user(std::string_view user_id);
    /// Returns one page of a community's subscriptions, newest first, and how many there are.
    [[nodiscard]] std::pair<std::vector<community_subscription>, std::int64_t> for_community(
        std::string_view community_id, std::int64_t offset, std::int64_t limit);
    /// Sets whether the subscription stops at the end of its period; returns it as stored.
    subscription_record set_cancel_at_period_end(std::string_view id, bool cancel);
    /// Moves the subscription to another plan, price and interval; returns it as stored.
    subscription_record change_plan(std::string_view id, std::string_view plan_id, std::int64_t amount_cents,
                                    std::string_view billing_interval);
    /// Ends every subscription whose cancellation took effect before now.
    void settle(std::int64_t now_ms);
    /// Returns true if the member ever began a subscription in the community with a free trial.
    [[nodiscard]] bool has_used_trial(std::string_view community_id, std::string_view user_id);

    /// Returns true if the user bought the item and the purchase was not refunded.
    [[nodiscard]] bool has_bought(std::string_view user_id, std::string_view item_kind, std::string_view item_id);
    /// Returns the user's one-time purchases in every community, newest first.
    [[nodiscard]] std::vector<owned_purchase> purchases_of(std::string_view user_id);

    /// Returns the member's payments in the community, newest first.
    [[nodiscard]] std::vector<payment_record> payments(std::string_view community_id, std::string_view user_id);

private:
    database& db_;
};

}  // namespace cloverhub::store
