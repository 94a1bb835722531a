/*
 * Serves the signed-in member's own subscriptions and purchases: listing subscriptions, scheduling
 * or undoing a cancellation, changing plan, listing the plans one may move to, and listing one-off
 * purchases. Each handler first calls require_identity. A handler on one subscription finds it
 * through own_subscription, which settles stored subscriptions and searches only the caller's own.
 * Handlers that change a subscription answer through subscription_answer, which reads it back so
 * the reply shows the stored state.
 */
#include "commerce/billing_plan_store.hpp"
#include "commerce/billing_plan_views.hpp"
#include "commerce/commerce_input.hpp"
#include "commerce/product_store.hpp"
#include "commerce/routes.hpp"
#include "commerce/subscription_views.hpp"
#include "common/api_error.hpp"
#include "common/authentication.hpp"
#include "common/request_info.hpp"
#include "common/views.hpp"

// The signed-in member's own subscriptions and purchases.
namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;

nlohmann::json or_null(const std::optional<std::string>& value)
{
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// The caller's subscription of the path, with its community; anyone else's answers as unknown.
store::owned_subscription own_subscription(service_context& context, const route_context& route, const identity& caller)
{
    store::subscription_store subscriptions{context.db()};
    // Settling first makes the statuses checked below reflect the current time.
    subscriptions.settle(context.now_ms());
    const auto id = decode_segment(route.params.at("subscriptionId"));
    if (id) {
        // Only the caller's own subscriptions are searched, so an id of someone else's gives the
        // same 404 as an unknown one.
        for (auto& owned : subscriptions.for_user(caller.user_id)) {
            if (owned.subscription.id == *id) return std::move(owned);
        }
    }
    throw api_error{404, "Subscription not found."};
}

// Reads the subscription back after a change, so the answer carries what was stored and not the
// copy loaded before.
api_response subscription_answer(service_context& context, const identity& caller, std::string_view id,
                                 std::string_view message)
{
    for (const auto& owned : store::subscription_store{context.db()}.for_user(caller.user_id)) {
        if (owned.subscription.id == id) {
            return json_response(
                200, {{"success", true}, {"message", message}, {"subscription", member_subscription_json(owned)}});
        }
    }
    throw api_error{404, "Subscription not found."};
}

void require_running(const store::subscription_record& subscription)
{
    // Only "canceled" is refused, so a past-due or scheduled-to-cancel subscription passes this
    // check.
    if (subscription.status == "canceled") {
        throw api_error{400, "This subscription has ended."};
    }
}

api_response list_subscriptions(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    store::subscription_store subscriptions{context.db()};
    subscriptions.settle(context.now_ms());
    auto list = nlohmann::json::array();
    for (const auto& owned : subscriptions.for_user(caller.user_id)) list.push_back(member_subscription_json(owned));
    return json_response(200, {{"success", true}, {"subscriptions", list}});
}

api_response cancel(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    const auto owned = own_subscription(context, route, caller);
    require_running(owned.subscription);
    // This only schedules the end. Calling it twice sets the flag again without an error.
    store::subscription_store{context.db()}.set_cancel_at_period_end(owned.subscription.id, true);
    return subscription_answer(context, caller, owned.subscription.id,
                               "Subscription cancellation scheduled successfully.");
}

api_response reactivate(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    const auto owned = own_subscription(context, route, caller);
    require_running(owned.subscription);
    // Undoing is allowed only when a cancellation is scheduled.
    if (!owned.subscription.cancel_at_period_end) {
        throw api_error{400, "This subscription is not set to cancel."};
    }
    store::subscription_store{context.db()}.set_cancel_at_period_end(owned.subscription.id, false);
    return subscription_answer(context, caller, owned.subscription.id, "Subscription reactivated successfully!");
}

api_response update_plan(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    const auto owned = own_subscription(context, route, caller);
    const json_input body{route.request};
    // The body is read before the status checks, so a malformed body on an ended subscription
    // reports the body's error first.
    const auto plan_id = body.required_string("newBillingPlanId");
    const auto interval = billing_interval(body, "billingInterval");
    require_running(owned.subscription);
    if (owned.subscription.status == "past_due") {
        throw api_error{400, "Settle the payment that is past due before changing the plan."};
    }
    const auto plan = store::billing_plan_store{context.db()}.find(plan_id);
    // A plan of another community, an inactive plan, a free plan and a missing plan all answer the
    // same 404.
    if (!plan || plan->community_id != owned.subscription.community_id || !plan->is_active || plan->is_free) {
        throw api_error{404, "Plan not found."};
    }
    if (interval == "year" && !plan->price_yearly_cents) {
        throw api_error{400, "This plan is billed monthly only."};
    }
    // Only a change of plan, of interval or of both is accepted.
    if (owned.subscription.plan_id == plan->id && owned.subscription.billing_interval == interval) {
        throw api_error{400, "This is already your plan."};
    }
    // The stored price follows the interval. A plan at 1000 cents a month and 10000 a year,
    // changed with interval "year", stores 10000.
    store::subscription_store{context.db()}.change_plan(
        owned.subscription.id, plan->id, interval == "year" ? *plan->price_yearly_cents : plan->price_monthly_cents,
        interval);
    return subscription_answer(context, caller, owned.subscription.id, "Plan changed successfully.");
}

// The running state is not checked here, so an ended subscription still lists the plans of its
// community.
api_response available_plans(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    const auto owned = own_subscription(context, route, caller);
    auto plans = nlohmann::json::array();
    for (const auto& plan :
         store::billing_plan_store{context.db()}.for_community(owned.subscription.community_id, true)) {
        // Free plans are skipped, because update_plan refuses them.
        if (plan.is_free) continue;
        plans.push_back({{"id", plan.id},
                         {"name", plan.name},
                         {"priceMonthly", dollars(plan.price_monthly_cents)},
                         {"priceYearly", plan.price_yearly_cents ? nlohmann::json(dollars(*plan.price_yearly_cents))
                                                                 : nlohmann::json(nullptr)},
                         {"isCurrent", owned.subscription.plan_id == plan.id}});
    }
    return json_response(200, {{"success", true}, {"plans", plans}});
}

api_response list_purchases(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    auto list = nlohmann::json::array();
    for (const auto& owned : store::subscription_store{context.db()}.purchases_of(caller.user_id)) {
        const auto& payment = owned.payment;
        nlohmann::json purchase{{"id", payment.id},
                                {"communityId", payment.community_id},
                                {"communityName", owned.community_name},
                                {"communityIconUrl", or_null(owned.community_icon_url)},
                                {"productTitle", payment.description},
                                {"itemType", or_null(payment.item_kind)},
                                {"itemId", or_null(payment.item_id)},
                                {"status", payment.status == "refunded" ? "Refunded" : "Purchased"},
                                {"amount", dollars(payment.amount_cents)},
                                {"purchasedAt", iso_time(payment.paid_at)},
                                {"deliveryType", nullptr},
                                {"downloadUrl", nullptr},
                                {"externalUrl", nullptr}};
        // A refunded purchase delivers nothing any more.
        if (payment.item_kind == store::product_item && payment.item_id && payment.status != "refunded") {
            // A deleted product leaves the three delivery fields null, while the purchase itself
            // still lists.
            if (const auto product = store::product_store{context.db()}.find(*payment.item_id)) {
                purchase["deliveryType"] = static_cast<int>(product->fields.delivery);
                purchase["downloadUrl"] = or_null(product->download_url);
                purchase["externalUrl"] = or_null(product->fields.external_url);
            }
        }
        list.push_back(std::move(purchase));
    }
    return json_response(200, {{"success", true}, {"purchases", list}});
}

}  // namespace

void add_subscription_routes(router& routes, const context_ptr& context)
{
    const auto bind = context_binder(context);
    const std::string base = "/api/stripe/my-subscriptions";
    routes.add("GET", base, bind(list_subscriptions));
    routes.add("POST", base + "/{subscriptionId}/cancel", bind(cancel));
    routes.add("POST", base + "/{subscriptionId}/reactivate", bind(reactivate));
    routes.add("POST", base + "/{subscriptionId}/update-plan", bind(update_plan));
    routes.add("GET", base + "/{subscriptionId}/available-plans", bind(available_plans));
    // Purchases sit outside the subscription path because they are not tied to one subscription.
    routes.add("GET", "/api/stripe/my-purchases", bind(list_purchases));
}

}  // namespace cloverhub::api
