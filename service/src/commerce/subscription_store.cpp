#include "commerce/subscription_store.hpp"

#include "security/random.hpp"

namespace cloverhub::store {

namespace {

// What a subscription that has ended carries as its status.
constexpr std::string_view canceled_status = "canceled";

}  // namespace

std::string subscription_store::add(subscription_record subscription)
{
    if (subscription.id.empty()) subscription.id = security::new_guid();
    auto insert = db_.prepare(
        "INSERT INTO subscriptions (id, community_id, user_id, plan_id, amount_cents, billing_interval, status, "
        "cancel_at_period_end, current_period_end, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, subscription.id)
        .bind(2, subscription.community_id)
        .bind(3, subscription.user_id)
        .bind(4, subscription.plan_id)
        .bind(5, subscription.amount_cents)
        .bind(6, subscription.billing_interval)
        .bind(7, subscription.status)
        .bind(8, std::int64_t{subscription.cancel_at_period_end});
    if (subscription.current_period_end) {
        insert.bind(9, *subscription.current_period_end);
    } else {
        insert.bind_null(9);
    }
    insert.bind(10, subscription.created_at).run();
    return subscription.id;
}

void subscription_store::add_payment(payment_record payment)
{
    if (payment.id.empty()) payment.id = security::new_guid();
    auto insert = db_.prepare(
        "INSERT INTO payments (id, community_id, user_id, subscription_id, kind, description, amount_cents, paid_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, payment.id)
        .bind(2, payment.community_id)
        .bind(3, payment.user_id)
        .bind(4, payment.subscription_id)
        .bind(5, payment.kind)
        .bind(6, payment.description)
        .bind(7, payment.amount_cents)
        .bind(8, payment.paid_at)
        .run();
}

std::optional<subscription_record> subscription_store::current(std::string_view community_id, std::string_view user_id)
{
    auto row = db_.prepare(
        "SELECT s.id, s.community_id, s.user_id, s.plan_id, p.name, s.amount_cents, s.billing_interval, s.status, "
        "s.cancel_at_period_end, s.current_period_end, s.created_at FROM subscriptions s "
        "LEFT JOIN billing_plans p ON p.id = s.plan_id "
        "WHERE s.community_id = ? AND s.user_id = ? AND s.status <> ? ORDER BY s.created_at DESC LIMIT 1");
    row.bind(1, community_id).bind(2, user_id).bind(3, canceled_status);
    if (!row.step()) {
        return std::nullopt;
    }
    subscription_record subscription{row.text(0),          row.text(1),    row.text(2),    row.optional_text(3),
                                     row.optional_text(4), row.integer(5), row.text(6),    row.text(7),
                                     row.integer(8) != 0,  std::nullopt,   row.integer(10)};
    if (!row.is_null(9)) subscription.current_period_end = row.integer(9);
    return subscription;
}

subscription_record subscription_store::cancel_at_period_end(const subscription_record& subscription)
{
    auto change = db_.prepare("UPDATE subscriptions SET cancel_at_period_end = 1 WHERE id = ?");
    change.bind(1, subscription.id).run();
    auto changed = subscription;
    changed.cancel_at_period_end = true;
    return changed;
}

void subscription_store::cancel_all(std::string_view community_id, std::string_view user_id, std::int64_t now_ms)
{
    auto change = db_.prepare(
        "UPDATE subscriptions SET status = ?, canceled_at = ? WHERE community_id = ? AND user_id = ? AND status <> ?");
    change.bind(1, canceled_status)
        .bind(2, now_ms)
        .bind(3, community_id)
        .bind(4, user_id)
        .bind(5, canceled_status)
        .run();
}

std::vector<payment_record> subscription_store::payments(std::string_view community_id, std::string_view user_id)
{
    auto rows = db_.prepare(
        "SELECT id, community_id, user_id, subscription_id, kind, description, amount_cents, paid_at FROM payments "
        "WHERE community_id = ? AND user_id = ? ORDER BY paid_at DESC");
    rows.bind(1, community_id).bind(2, user_id);
    std::vector<payment_record> payments;
    while (rows.step()) {
        payments.push_back({rows.text(0), rows.text(1), rows.text(2), rows.optional_text(3), rows.text(4), rows.text(5),
                            rows.integer(6), rows.integer(7)});
    }
    return payments;
}

}  // namespace cloverhub::store
