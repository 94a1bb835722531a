/*
 * Persists subscriptions and payments in two tables and reads them back as records. Every
 * subscription read uses one column list joined to the plan table and is decoded by position in
 * read_subscription. List queries append their own columns after that list, so those columns are
 * read starting at its count. Cancellation sets status "canceled" with a canceled_at time:
 * cancel_all does it at once, and settle does it later for subscriptions flagged to stop at period
 * end.
 */
#include "commerce/subscription_store.hpp"

#include "security/random.hpp"

namespace cloverhub::store {

namespace {

// What a subscription that has ended carries as its status.
constexpr std::string_view canceled_status = "canceled";

// Columns of a subscription with its plan's name, from "subscriptions s LEFT JOIN billing_plans p".
constexpr std::string_view subscription_columns =
    "s.id, s.community_id, s.user_id, s.plan_id, p.name, s.amount_cents, s.billing_interval, s.status, "
    "s.cancel_at_period_end, s.current_period_end, s.created_at, s.trial_end, s.referral_code";
// Must equal the number of names in subscription_columns, because queries that append columns read
// the first one at this index; adding a column without bumping it shifts every extra read.
constexpr std::size_t subscription_column_count = 13;

constexpr std::string_view payment_columns =
    "y.id, y.community_id, y.user_id, y.subscription_id, y.kind, y.description, y.amount_cents, y.paid_at, "
    "y.item_kind, y.item_id, y.status, y.checkout_session_id";
// Index of the first column appended after payment_columns; purchases_of reads the community name
// at 12 and the icon at 13.
constexpr std::size_t payment_column_count = 12;

// A NULL column becomes nullopt instead of being read as an integer; it serves the nullable
// period-end and trial-end times.
std::optional<std::int64_t> optional_integer(const statement& row, int column)
{
    if (row.is_null(column)) return std::nullopt;
    return row.integer(column);
}

// Fields follow subscription_columns by position. Column 4 is the plan name from the LEFT JOIN,
// which is NULL when no plan row matches. Column 8 holds the flag as 0 or 1.
subscription_record read_subscription(const statement& row)
{
    return {row.text(0),          row.text(1),
            row.text(2),          row.optional_text(3),
            row.optional_text(4), row.integer(5),
            row.text(6),          row.text(7),
            row.integer(8) != 0,  optional_integer(row, 9),
            row.integer(10),      optional_integer(row, 11),
            row.optional_text(12)};
}

payment_record read_payment(const statement& row)
{
    return {row.text(0),          row.text(1),          row.text(2),    row.optional_text(3),
            row.text(4),          row.text(5),          row.integer(6), row.integer(7),
            row.optional_text(8), row.optional_text(9), row.text(10),   row.optional_text(11)};
}

// The caller's WHERE/ORDER clause is appended after the plan join, separated by a space.
std::string select_subscriptions(std::string_view rest)
{
    return "SELECT " + std::string{subscription_columns} +
           " FROM subscriptions s LEFT JOIN billing_plans p ON p.id = s.plan_id " + std::string{rest};
}

}  // namespace

// The plan name is not written, since each select reads it from the plan table; canceled_at is
// left for the cancel paths to set.
std::string subscription_store::add(subscription_record subscription)
{
    // An empty id asks for a generated one; a given id goes to the INSERT unchanged.
    if (subscription.id.empty()) subscription.id = security::new_guid();
    auto insert = db_.prepare(
        "INSERT INTO subscriptions (id, community_id, user_id, plan_id, amount_cents, billing_interval, status, "
        "cancel_at_period_end, current_period_end, created_at, trial_end, referral_code) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, subscription.id)
        .bind(2, subscription.community_id)
        .bind(3, subscription.user_id)
        .bind(4, subscription.plan_id)
        .bind(5, subscription.amount_cents)
        .bind(6, subscription.billing_interval)
        .bind(7, subscription.status)
        .bind(8, std::int64_t{subscription.cancel_at_period_end});
    // Absent times are bound as explicit NULLs, which the reads turn back into nullopt.
    if (subscription.current_period_end) {
        insert.bind(9, *subscription.current_period_end);
    } else {
        insert.bind_null(9);
    }
    insert.bind(10, subscription.created_at);
    if (subscription.trial_end) {
        insert.bind(11, *subscription.trial_end);
    } else {
        insert.bind_null(11);
    }
    insert.bind(12, subscription.referral_code).run();
    return subscription.id;
}

void subscription_store::add_payment(payment_record payment)
{
    if (payment.id.empty()) payment.id = security::new_guid();
    auto insert = db_.prepare(
        "INSERT INTO payments (id, community_id, user_id, subscription_id, kind, description, amount_cents, paid_at, "
        "item_kind, item_id, status, checkout_session_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, payment.id)
        .bind(2, payment.community_id)
        .bind(3, payment.user_id)
        .bind(4, payment.subscription_id)
        .bind(5, payment.kind)
        .bind(6, payment.description)
        .bind(7, payment.amount_cents)
        .bind(8, payment.paid_at)
        .bind(9, payment.item_kind)
        .bind(10, payment.item_id)
        .bind(11, payment.status)
        .bind(12, payment.checkout_session_id)
        .run();
}

// Returns the newest subscription by created_at that is not canceled, so active, trialing and
// past_due rows all qualify. With no rows, or only canceled ones, it returns nullopt.
std::optional<subscription_record> subscription_store::current(std::string_view community_id, std::string_view user_id)
{
    auto row = db_.prepare(select_subscriptions(
        "WHERE s.community_id = ? AND s.user_id = ? AND s.status <> ? ORDER BY s.created_at DESC LIMIT 1"));
    row.bind(1, community_id).bind(2, user_id).bind(3, canceled_status);
    if (!row.step()) {
        return std::nullopt;
    }
    return read_subscription(row);
}

std::optional<subscription_record> subscription_store::find(std::string_view id)
{
    auto row = db_.prepare(select_subscriptions("WHERE s.id = ?"));
    row.bind(1, id);
    if (!row.step()) return std::nullopt;
    return read_subscription(row);
}

// The inner join on communities drops subscriptions whose community row is gone. The name and icon
// are read at columns 13 and 14, and id breaks ties on created_at.
std::vector<owned_subscription> subscription_store::for_user(std::string_view user_id)
{
    auto rows =
        db_.prepare("SELECT " + std::string{subscription_columns} +
                    ", c.name, c.icon_url FROM subscriptions s LEFT JOIN billing_plans p ON p.id = s.plan_id "
                    "JOIN communities c ON c.id = s.community_id WHERE s.user_id = ? ORDER BY s.created_at DESC, s.id");
    rows.bind(1, user_id);
    std::vector<owned_subscription> list;
    constexpr int extra = static_cast<int>(subscription_column_count);
    while (rows.step()) {
        list.push_back({read_subscription(rows), rows.text(extra), rows.optional_text(extra + 1)});
    }
    return list;
}

// The page and the total come from two queries. The count covers every subscription of the
// community in any status, so offset 20 and limit 10 over 25 rows gives 5 items and 25.
std::pair<std::vector<community_subscription>, std::int64_t> subscription_store::for_community(
    std::string_view community_id, std::int64_t offset, std::int64_t limit)
{
    // The member name falls back to first and last name joined by a space when display_name is
    // NULL or empty.
    auto rows = db_.prepare("SELECT " + std::string{subscription_columns} +
                            ", COALESCE(NULLIF(u.display_name, ''), u.first_name || ' ' || u.last_name), u.email "
                            "FROM subscriptions s LEFT JOIN billing_plans p ON p.id = s.plan_id "
                            "JOIN users u ON u.id = s.user_id WHERE s.community_id = ? "
                            "ORDER BY s.created_at DESC, s.id LIMIT ? OFFSET ?");
    rows.bind(1, community_id).bind(2, limit).bind(3, offset);
    std::vector<community_subscription> list;
    constexpr int extra = static_cast<int>(subscription_column_count);
    while (rows.step()) list.push_back({read_subscription(rows), rows.text(extra), rows.text(extra + 1)});
    auto count = db_.prepare("SELECT COUNT(*) FROM subscriptions WHERE community_id = ?");
    count.bind(1, community_id);
    count.step();
    return {std::move(list), count.integer(0)};
}

subscription_record subscription_store::cancel_at_period_end(const subscription_record& subscription)
{
    return set_cancel_at_period_end(subscription.id, true);
}

// Stores the flag as 0 or 1, then reads the row back through find so the caller gets it with its
// plan name.
subscription_record subscription_store::set_cancel_at_period_end(std::string_view id, bool cancel)
{
    auto change = db_.prepare("UPDATE subscriptions SET cancel_at_period_end = ? WHERE id = ?");
    change.bind(1, std::int64_t{cancel}).bind(2, id).run();
    return *find(id);
}

// Price and interval change together with the plan; status, period end and the cancel flag stay as
// they were.
subscription_record subscription_store::change_plan(std::string_view id, std::string_view plan_id,
                                                    std::int64_t amount_cents, std::string_view billing_interval)
{
    auto change =
        db_.prepare("UPDATE subscriptions SET plan_id = ?, amount_cents = ?, billing_interval = ? WHERE id = ?");
    change.bind(1, plan_id).bind(2, amount_cents).bind(3, billing_interval).bind(4, id).run();
    return *find(id);
}

// A subscription flagged to stop at period end becomes canceled once its period end is at or
// before now_ms. canceled_at records the period end, not now. Rows without a period end never
// settle.
void subscription_store::settle(std::int64_t now_ms)
{
    // Numbered placeholders let one bound status serve both SET and WHERE, and the WHERE skips
    // rows that are already canceled.
    auto change = db_.prepare(
        "UPDATE subscriptions SET status = ?1, canceled_at = current_period_end WHERE status <> ?1 "
        "AND cancel_at_period_end = 1 AND current_period_end IS NOT NULL AND current_period_end <= ?2");
    change.bind(1, canceled_status).bind(2, now_ms).run();
}

// Checks every subscription in the community, canceled ones included, so a trial once taken stays
// used.
bool subscription_store::has_used_trial(std::string_view community_id, std::string_view user_id)
{
    auto row = db_.prepare(
        "SELECT 1 FROM subscriptions WHERE community_id = ? AND user_id = ? AND trial_end IS NOT NULL LIMIT 1");
    row.bind(1, community_id).bind(2, user_id);
    return row.step();
}

// Cancels at once and stamps now_ms; rows already canceled keep their earlier canceled_at.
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

// Only paid purchases count, so a refunded payment or a subscription payment for the same item
// gives false.
bool subscription_store::has_bought(std::string_view user_id, std::string_view item_kind, std::string_view item_id)
{
    auto row = db_.prepare(
        "SELECT 1 FROM payments WHERE user_id = ? AND item_kind = ? AND item_id = ? AND kind = 'purchase' "
        "AND status = 'paid' LIMIT 1");
    row.bind(1, user_id).bind(2, item_kind).bind(3, item_id);
    return row.step();
}

// Lists purchases of every status, refunded ones too, with id breaking ties on paid_at.
std::vector<owned_purchase> subscription_store::purchases_of(std::string_view user_id)
{
    auto rows = db_.prepare("SELECT " + std::string{payment_columns} +
                            ", c.name, c.icon_url FROM payments y JOIN communities c ON c.id = y.community_id "
                            "WHERE y.user_id = ? AND y.kind = 'purchase' ORDER BY y.paid_at DESC, y.id");
    rows.bind(1, user_id);
    std::vector<owned_purchase> list;
    constexpr int extra = static_cast<int>(payment_column_count);
    while (rows.step()) list.push_back({read_payment(rows), rows.text(extra), rows.optional_text(extra + 1)});
    return list;
}

// Covers both subscription and purchase payments, in any status.
std::vector<payment_record> subscription_store::payments(std::string_view community_id, std::string_view user_id)
{
    auto rows = db_.prepare("SELECT " + std::string{payment_columns} +
                            " FROM payments y WHERE y.community_id = ? AND y.user_id = ? ORDER BY y.paid_at DESC");
    rows.bind(1, community_id).bind(2, user_id);
    std::vector<payment_record> payments;
    while (rows.step()) payments.push_back(read_payment(rows));
    return payments;
}

}  // namespace cloverhub::store
