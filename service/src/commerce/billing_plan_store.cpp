/*
 * Stores and reads billing plans in the billing_plans table through prepared SQL. plan_columns
 * fixes one column order, shared by create's ?1 to ?13 bindings, by find and for_community, and by
 * read_plan's column indexes, so a column added to one must be added to all of them. Features are
 * stored as a JSON text column, written with nlohmann::json and read back leniently by
 * decode_features.
 */
#include "commerce/billing_plan_store.hpp"

#include "security/random.hpp"

#include <nlohmann/json.hpp>

namespace cloverhub::store {

namespace {

constexpr std::string_view plan_columns =
    "id, community_id, name, description, is_free, price_monthly_cents, price_yearly_cents, features, badge_label, "
    "trial_days, is_active, sort_order, created_at";

// Features are kept as a JSON list of strings; anything else reads as no features rather than
// failing the whole list of plans.
std::vector<std::string> decode_features(const std::string& stored)
{
    // Parsing with exceptions disabled yields a discarded value on malformed text. That value is
    // not an array, so it reads as an empty list; non-string entries are skipped one by one.
    const auto parsed = nlohmann::json::parse(stored, nullptr, false);
    std::vector<std::string> features;
    if (!parsed.is_array()) return features;
    for (const auto& feature : parsed) {
        if (feature.is_string()) features.push_back(feature.get<std::string>());
    }
    return features;
}

billing_plan_record read_plan(const statement& row)
{
    billing_plan_record plan;
    plan.id = row.text(0);
    plan.community_id = row.text(1);
    plan.name = row.text(2);
    plan.description = row.text(3);
    plan.is_free = row.integer(4) != 0;
    plan.price_monthly_cents = row.integer(5);
    // A NULL yearly price stays nullopt, meaning the plan has no yearly option.
    if (!row.is_null(6)) plan.price_yearly_cents = row.integer(6);
    plan.features = decode_features(row.text(7));
    plan.badge_label = row.optional_text(8);
    plan.trial_days = row.integer(9);
    plan.is_active = row.integer(10) != 0;
    plan.sort_order = row.integer(11);
    plan.created_at = row.integer(12);
    return plan;
}

}  // namespace

billing_plan_record billing_plan_store::create(billing_plan_record plan, std::int64_t now_ms)
{
    // An id given by the caller is kept, while created_at is always overwritten with now_ms.
    if (plan.id.empty()) plan.id = security::new_guid();
    plan.created_at = now_ms;
    auto insert = db_.prepare("INSERT INTO billing_plans (" + std::string{plan_columns} +
                              ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
    insert.bind(1, plan.id)
        .bind(2, plan.community_id)
        .bind(3, plan.name)
        .bind(4, plan.description)
        .bind(5, std::int64_t{plan.is_free})
        .bind(6, plan.price_monthly_cents);
    // An absent yearly price is written as NULL, not 0.
    if (plan.price_yearly_cents) {
        insert.bind(7, *plan.price_yearly_cents);
    } else {
        insert.bind_null(7);
    }
    insert.bind(8, nlohmann::json(plan.features).dump())
        .bind(9, plan.badge_label)
        .bind(10, plan.trial_days)
        .bind(11, std::int64_t{plan.is_active})
        .bind(12, plan.sort_order)
        .bind(13, plan.created_at)
        .run();
    return plan;
}

void billing_plan_store::update(const billing_plan_record& plan)
{
    // is_free, community_id and created_at are left out of the SET list, so an update never
    // changes them. An id with no row updates nothing.
    auto change = db_.prepare(
        "UPDATE billing_plans SET name = ?, description = ?, price_monthly_cents = ?, price_yearly_cents = ?, "
        "features = ?, badge_label = ?, trial_days = ?, is_active = ?, sort_order = ? WHERE id = ?");
    change.bind(1, plan.name).bind(2, plan.description).bind(3, plan.price_monthly_cents);
    if (plan.price_yearly_cents) {
        change.bind(4, *plan.price_yearly_cents);
    } else {
        change.bind_null(4);
    }
    change.bind(5, nlohmann::json(plan.features).dump())
        .bind(6, plan.badge_label)
        .bind(7, plan.trial_days)
        .bind(8, std::int64_t{plan.is_active})
        .bind(9, plan.sort_order)
        .bind(10, plan.id)
        .run();
}

void billing_plan_store::remove(std::string_view id)
{
    auto gone = db_.prepare("DELETE FROM billing_plans WHERE id = ?");
    gone.bind(1, id).run();
}

void billing_plan_store::reorder(const std::vector<std::string>& ids)
{
    // Position i goes to ids[i], so the list [c, a, b] gives c 0, a 1 and b 2. Ids without a row
    // change nothing.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        auto change = db_.prepare("UPDATE billing_plans SET sort_order = ? WHERE id = ?");
        change.bind(1, static_cast<std::int64_t>(i)).bind(2, ids[i]).run();
    }
}

std::int64_t billing_plan_store::running_subscriptions(std::string_view id)
{
    // Every status except 'canceled' counts as running. COUNT always returns one row, so the
    // result of step is not checked.
    auto row = db_.prepare("SELECT COUNT(*) FROM subscriptions WHERE plan_id = ? AND status <> 'canceled'");
    row.bind(1, id);
    row.step();
    return row.integer(0);
}

std::optional<billing_plan_record> billing_plan_store::find(std::string_view id)
{
    auto row = db_.prepare("SELECT " + std::string{plan_columns} + " FROM billing_plans WHERE id = ?");
    row.bind(1, id);
    if (!row.step()) return std::nullopt;
    return read_plan(row);
}

std::vector<billing_plan_record> billing_plan_store::for_community(std::string_view community_id, bool active_only)
{
    // Ties in sort_order fall back to creation time and then to id, which keeps the order stable
    // between calls.
    auto rows = db_.prepare("SELECT " + std::string{plan_columns} + " FROM billing_plans WHERE community_id = ?1" +
                            (active_only ? " AND is_active = 1" : "") + " ORDER BY sort_order, created_at, id");
    rows.bind(1, community_id);
    std::vector<billing_plan_record> plans;
    while (rows.step()) plans.push_back(read_plan(rows));
    return plans;
}

}  // namespace cloverhub::store
