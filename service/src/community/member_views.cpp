/*
 * Turns member-management records into the JSON objects and CSV export the API sends. JSON money
 * goes through dollars and times through iso_time, with missing optional values written as null;
 * the CSV export uses role names, plain decimal amounts and empty cells instead, and writes a
 * header record before one record per member.
 */
#include "community/member_views.hpp"

#include "commerce/billing_plan_views.hpp"
#include "common/csv.hpp"
#include "common/views.hpp"

#include <array>
#include <cstdio>

namespace cloverhub::api {

namespace {

template <typename T>
nlohmann::json or_null(const std::optional<T>& value)
{
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

nlohmann::json time_or_null(const std::optional<std::int64_t>& ms)
{
    // Times without a value become JSON null rather than an empty string.
    return ms ? nlohmann::json(iso_time(*ms)) : nlohmann::json(nullptr);
}

// Names of the roles in the export, indexed by community_role.
constexpr std::array<std::string_view, 4> role_names{"Member", "Paid", "Admin", "Owner"};

std::string role_name(store::community_role role)
{
    const auto index = static_cast<std::size_t>(role);
    // A role value outside the table is exported as Unknown rather than read past the array.
    return index < role_names.size() ? std::string{role_names[index]} : "Unknown";
}

// Cents as a plain decimal amount, such as 12.50.
std::string amount_text(std::int64_t cents)
{
    std::array<char, 32> text{};
    // For 1250 cents this writes 12.50: whole units, then the remainder padded to two digits, so 5
    // cents becomes 0.05.
    std::snprintf(text.data(), text.size(), "%lld.%02lld", static_cast<long long>(cents / 100),
                  static_cast<long long>(cents % 100));
    return text.data();
}

}  // namespace

nlohmann::json member_json(const store::member_row& member)
{
    return {{"id", member.id},
            {"userId", member.user_id},
            {"firstName", member.first_name},
            {"lastName", member.last_name},
            {"email", member.email},
            {"profileImageUrl", or_null(member.profile_image_url)},
            {"profileColor", member.profile_color},
            {"role", static_cast<int>(member.role)},
            {"billingPlanName", or_null(member.billing_plan_name)},
            {"totalRevenue", dollars(member.total_revenue_cents)},
            {"isBlocked", member.blocked_at.has_value()},
            {"joinedAt", iso_time(member.joined_at)},
            {"blockedAt", time_or_null(member.blocked_at)},
            {"lastLoginAt", time_or_null(member.last_login_at)}};
}

nlohmann::json member_stats_json(const store::member_stats& stats)
{
    return {{"totalMembers", stats.total_members},
            {"adminCount", stats.admin_count},
            {"paidMemberCount", stats.paid_member_count},
            {"newThisMonth", stats.new_this_month},
            {"blockedCount", stats.blocked_count}};
}

nlohmann::json subscription_json(const std::optional<store::subscription_record>& subscription)
{
    if (!subscription) {
        return nullptr;
    }
    return {{"id", subscription->id},
            {"planName", or_null(subscription->plan_name)},
            {"amount", dollars(subscription->amount_cents)},
            {"billingInterval", subscription->billing_interval},
            {"status", subscription->status},
            {"cancelAtPeriodEnd", subscription->cancel_at_period_end},
            {"currentPeriodEnd", time_or_null(subscription->current_period_end)},
            {"createdAt", iso_time(subscription->created_at)}};
}

nlohmann::json payment_json(const store::payment_record& payment)
{
    return {{"id", payment.id},
            {"paidAt", iso_time(payment.paid_at)},
            {"type", payment.kind == "subscription" ? "Subscription" : "Purchase"},
            {"description", payment.description},
            {"amount", dollars(payment.amount_cents)}};
}

std::string members_csv(const std::vector<store::member_row>& members)
{
    auto csv = csv_record(
        {"First Name", "Last Name", "Email", "Role", "Plan", "Total Revenue", "Joined", "Last Login", "Status"});
    for (const auto& member : members) {
        // Values follow the header's nine columns in order; a member who never signed in gets an
        // empty Last Login cell, and one without a plan an empty Plan cell.
        csv += csv_record({member.first_name, member.last_name, member.email, role_name(member.role),
                           member.billing_plan_name.value_or(""), amount_text(member.total_revenue_cents),
                           iso_time(member.joined_at), member.last_login_at ? iso_time(*member.last_login_at) : "",
                           member.blocked_at ? "Blocked" : "Active"});
    }
    return csv;
}

}  // namespace cloverhub::api
