/*
 * Turns a stored subscription into the JSON a member's own list shows. Times become ISO strings or
 * null, cents go through dollars, and the store's status words are mapped to the client's names.
 */
#include "commerce/subscription_views.hpp"

#include "commerce/billing_plan_views.hpp"
#include "common/views.hpp"

namespace cloverhub::api {

namespace {

// An absent time becomes JSON null rather than a string; this is used for trialEnd and
// currentPeriodEnd.
nlohmann::json time_or_null(const std::optional<std::int64_t>& ms)
{
    return ms ? nlohmann::json(iso_time(*ms)) : nlohmann::json(nullptr);
}

}  // namespace

// A trialing subscription reports "Active", and the separate isTrialing field carries the
// difference. Any status outside the four known ones passes through unchanged.
std::string subscription_status_text(const store::subscription_record& subscription)
{
    if (subscription.status == "active" || subscription.status == "trialing") return "Active";
    if (subscription.status == "past_due") return "PastDue";
    if (subscription.status == "canceled") return "Canceled";
    return subscription.status;
}

nlohmann::json member_subscription_json(const store::owned_subscription& owned)
{
    const auto& subscription = owned.subscription;
    return {{"id", subscription.id},
            {"communityId", subscription.community_id},
            {"communityName", owned.community_name},
            {"communityIconUrl",
             owned.community_icon_url ? nlohmann::json(*owned.community_icon_url) : nlohmann::json(nullptr)},
            {"planId", subscription.plan_id ? nlohmann::json(*subscription.plan_id) : nlohmann::json(nullptr)},
            {"planName", subscription.plan_name ? nlohmann::json(*subscription.plan_name) : nlohmann::json(nullptr)},
            {"status", subscription_status_text(subscription)},
            {"cancelAtPeriodEnd", subscription.cancel_at_period_end},
            {"isTrialing", subscription.status == "trialing"},
            {"trialEnd", time_or_null(subscription.trial_end)},
            {"amount", dollars(subscription.amount_cents)},
            {"billingInterval", subscription.billing_interval},
            {"currentPeriodEnd", time_or_null(subscription.current_period_end)},
            {"createdAt", iso_time(subscription.created_at)}};
}

}  // namespace cloverhub::api
