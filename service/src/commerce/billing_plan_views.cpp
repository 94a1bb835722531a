#include "commerce/billing_plan_views.hpp"

namespace cloverhub::api {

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
        // The service keeps no subscriptions yet, so nobody subscribes to any plan.
        {"subscriberCount", 0},
    };
}

nlohmann::json billing_plans_json(store::database& db, std::string_view community_id, bool active_only)
{
    auto list = nlohmann::json::array();
    for (const auto& plan : store::billing_plan_store{db}.for_community(community_id, active_only)) {
        list.push_back(billing_plan_json(plan));
    }
    return list;
}

}  // namespace cloverhub::api
