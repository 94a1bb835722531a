/*
 * Turns stored billing plans into the JSON the API returns, with prices converted from cents to
 * dollars and absent optional fields written as null.
 */
#include "commerce/billing_plan_views.hpp"

namespace cloverhub::api {

// Converts cents to dollars as a double, so 1999 becomes 19.99.
double dollars(std::int64_t cents)
{
    return static_cast<double>(cents) / 100.0;
}

nlohmann::json billing_plan_json(const store::billing_plan_record& plan)
{
    return {
        {"id", plan.id},
        {"name", plan.name},
        {"description", plan.description},
        {"isFree", plan.is_free},
        {"priceMonthly", dollars(plan.price_monthly_cents)},
        {"priceYearly", plan.price_yearly_cents ? nlohmann::json(dollars(*plan.price_yearly_cents)) : nlohmann::json()},
        {"features", plan.features},
        {"badgeLabel", plan.badge_label ? nlohmann::json(*plan.badge_label) : nlohmann::json()},
        {"trialDays", plan.trial_days},
        {"isActive", plan.is_active},
        {"sortOrder", plan.sort_order},
        // Counted where the database is at hand (billing_plans_json).
        {"subscriberCount", 0},
    };
}

nlohmann::json billing_plans_json(store::database& db, std::string_view community_id, bool active_only)
{
    auto list = nlohmann::json::array();
    store::billing_plan_store plans{db};
    for (const auto& plan : plans.for_community(community_id, active_only)) {
        auto item = billing_plan_json(plan);
        // Replaces the placeholder 0 with the plan's count of subscriptions that are not canceled.
        item["subscriberCount"] = plans.running_subscriptions(plan.id);
        list.push_back(std::move(item));
    }
    return list;
}

}  // namespace cloverhub::api
