/*
 * Serves the payment endpoints for a community's administrators, plus the platform fee for anyone.
 * Each community handler first requires the admin role. Figures come from aggregate queries over
 * payments and subscriptions, run through single. The subscription list pages through the
 * subscription store after settling it. The payment account is always reported as fully set up,
 * with an account id built from the community id.
 */
#include "commerce/billing_plan_views.hpp"
#include "commerce/commerce_limits.hpp"
#include "commerce/routes.hpp"
#include "commerce/subscription_store.hpp"
#include "commerce/subscription_views.hpp"
#include "common/api_error.hpp"
#include "common/request_info.hpp"
#include "common/views.hpp"
#include "community/community_access.hpp"

#include <chrono>

// The owner's side of payments: the payment account, revenue figures and the subscription list;
// and the platform's fee, which anyone may read.
namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;
namespace limits = commerce::limits;

community_access require_admin(service_context& context, const route_context& route)
{
    return require_community_role(context, route, store::community_role::admin,
                                  "Only the community's administrators can see its payments.");
}

// Runs a query that yields one row and returns its first column, binding id as ?1 and, when given,
// since as ?2. The queries passed in aggregate with COALESCE or COUNT, so a row exists even when
// nothing matches.
std::int64_t single(service_context& context, const std::string& sql, std::string_view id,
                    std::optional<std::int64_t> since = std::nullopt)
{
    auto row = context.db().prepare(sql);
    row.bind(1, id);
    if (since) row.bind(2, *since);
    row.step();
    return row.integer(0);
}

// The first millisecond of the current month, UTC.
std::int64_t month_start(std::int64_t now_ms)
{
    using namespace std::chrono;
    // Floors the instant to its UTC day, then keeps only the year and month with day 1, giving the
    // first midnight of that month.
    const year_month_day day{floor<days>(sys_time<milliseconds>{milliseconds{now_ms}})};
    const sys_days first{day.year() / day.month() / 1};
    return duration_cast<milliseconds>(first.time_since_epoch()).count();
}

// Payments are taken by the service's own provider for every community, so each one counts as
// connected and fully set up; there is no outside account to open.
api_response connect_status(service_context& context, const route_context& route)
{
    const auto access = require_admin(context, route);
    // accountId is acct_local_ followed by the first eight characters of the community id, or the
    // whole id when it is shorter.
    return json_response(200, {{"success", true},
                               {"status",
                                {{"isConnected", true},
                                 {"onboardingComplete", true},
                                 {"chargesEnabled", true},
                                 {"payoutsEnabled", true},
                                 {"accountId", "acct_local_" + access.community.id.substr(0, 8)}}}});
}

api_response start_onboarding(service_context& context, const route_context& route)
{
    // The admin check runs first, so a non-administrator gets its error rather than the 409.
    static_cast<void>(require_admin(context, route));
    throw api_error{409, "Payments are already set up for this community."};
}

api_response stats(service_context& context, const route_context& route)
{
    const auto access = require_admin(context, route);
    const auto& id = access.community.id;
    const std::string revenue =
        "SELECT COALESCE(SUM(amount_cents), 0) FROM payments WHERE community_id = ?1 AND status = 'paid'";
    // This tail counts both active and trialing subscriptions, and activeSubscriptions uses it as
    // is. The MRR query narrows it to active only, so trials add nothing. Yearly prices are split
    // by integer division: 12,000 cents gives 1,000, and 1,199 gives 99.
    const std::string running = " FROM subscriptions WHERE community_id = ?1 AND status IN ('active', 'trialing')";
    // A yearly subscription adds a twelfth of its price to each month.
    const auto mrr = single(
        context,
        "SELECT COALESCE(SUM(CASE billing_interval WHEN 'year' THEN amount_cents / 12 ELSE amount_cents END), 0)" +
            running + " AND status = 'active'",
        id);
    // revenueThisMonth reuses the total-revenue query, with the start of the current UTC month
    // bound as ?2. Both count only payments whose status is paid.
    return json_response(200, {{"success", true},
                               {"stats",
                                {{"totalRevenue", dollars(single(context, revenue, id))},
                                 {"revenueThisMonth", dollars(single(context, revenue + " AND paid_at >= ?2", id,
                                                                     month_start(context.now_ms())))},
                                 {"mrrEstimate", dollars(mrr)},
                                 {"activeSubscriptions", single(context, "SELECT COUNT(*)" + running, id)}}}});
}

api_response subscriptions(service_context& context, const route_context& route)
{
    const auto access = require_admin(context, route);
    // page is bounded to 1 through 1,000,000; pageSize defaults to 10 and is capped at 100.
    const auto page = positive_query_parameter(route.request, "page", 1, 1'000'000);
    const auto size =
        positive_query_parameter(route.request, "pageSize", limits::default_page_size, limits::max_page_size);
    store::subscription_store store{context.db()};
    // Settling with the current time comes before the read, so any changes it makes show in this
    // page.
    store.settle(context.now_ms());
    // The offset is (page - 1) * size, computed in 64 bits; for example, page 3 of size 10 starts
    // at row 20. total counts the whole community.
    const auto [rows, total] =
        store.for_community(access.community.id, static_cast<std::int64_t>(page - 1) * size, size);
    auto list = nlohmann::json::array();
    for (const auto& row : rows) {
        const auto& subscription = row.subscription;
        list.push_back(
            {{"id", subscription.id},
             {"userId", subscription.user_id},
             {"memberName", row.member_name},
             {"memberEmail", row.member_email},
             {"planName", subscription.plan_name ? nlohmann::json(*subscription.plan_name) : nlohmann::json()},
             {"status", subscription_status_text(subscription)},
             {"isTrialing", subscription.status == "trialing"},
             {"cancelAtPeriodEnd", subscription.cancel_at_period_end},
             {"amount", dollars(subscription.amount_cents)},
             {"billingInterval", subscription.billing_interval},
             {"currentPeriodEnd", subscription.current_period_end
                                      ? nlohmann::json(iso_time(*subscription.current_period_end))
                                      : nlohmann::json()},
             {"createdAt", iso_time(subscription.created_at)}});
    }
    return json_response(200, {{"success", true}, {"subscriptions", list}, {"totalCount", total}});
}

// Read before sign-in by the public pages, so it needs no token.
api_response platform_config(service_context&, const route_context&)
{
    // The fee is the fixed 5 percent from the commerce limits.
    return json_response(200, {{"success", true}, {"platformFeePercent", limits::platform_fee_percent}});
}

}  // namespace

// Registers the five endpoints, each handler bound to the shared service context.
void add_payment_routes(router& routes, const context_ptr& context)
{
    const auto bind = context_binder(context);
    routes.add("GET", "/api/stripe/connect/status/{communityId}", bind(connect_status));
    routes.add("POST", "/api/stripe/connect/onboarding/{communityId}", bind(start_onboarding));
    routes.add("GET", "/api/stripe/payments/{communityId}/stats", bind(stats));
    routes.add("GET", "/api/stripe/payments/{communityId}/subscriptions", bind(subscriptions));
    routes.add("GET", "/api/config/platform", bind(platform_config));
}

}  // namespace cloverhub::api
