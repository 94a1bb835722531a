/*
 * Serves the three endpoints that start a checkout and the endpoint for the provider's events.
 * Each start handler resolves the signed-in buyer and the path community through path_buyer. It
 * then checks the item against its store and the buyer's past purchases, and builds a session with
 * new_session. session_answer stamps the session's times, stores it and answers with the address
 * of the hosted page. The event endpoint passes the raw body and the signature header to
 * handle_event, and add_checkout_routes binds every handler to the shared context and provider.
 */
#include "commerce/billing_plan_store.hpp"
#include "commerce/checkout_provider.hpp"
#include "commerce/checkout_signature.hpp"
#include "commerce/checkout_store.hpp"
#include "commerce/commerce_input.hpp"
#include "commerce/commerce_limits.hpp"
#include "commerce/product_store.hpp"
#include "commerce/purchasable_content.hpp"
#include "commerce/routes.hpp"
#include "commerce/subscription_store.hpp"
#include "common/api_error.hpp"
#include "common/authentication.hpp"
#include "common/request_info.hpp"
#include "community/community_store.hpp"
#include "posts/post_access.hpp"

namespace cloverhub::api {

namespace {

using provider_ptr = std::shared_ptr<const commerce::checkout_provider>;
using store::community_role;

// The desktop client returns from the browser through its own URL scheme, to the community page
// with the parameter that names the checkout's kind and its outcome.
struct return_addresses {
    std::string success;
    std::string cancel;
};

return_addresses desktop_return(std::string_view community_id, std::string_view parameter)
{
    const auto base = "cloverhub://app/community/" + std::string{community_id} + "?" + std::string{parameter} + "=";
    return {base + "success", base + "cancel"};
}

// The buyer and the community of the path: signed in, and a member unless joining is part of
// what is bought (a plan's checkout joins its buyer).
struct buyer {
    identity caller;
    store::community_record community;
    std::optional<community_role> role;
};

// Resolves the caller, then the community, then the caller's role in it. The role stays empty for
// a non-member. A non-member is refused only when member_required is set: the product and content
// checkouts pass true, the plan checkout passes false.
buyer path_buyer(service_context& context, const route_context& route, bool member_required)
{
    auto caller = require_identity(context, route.request);
    auto community = path_community(context, route);
    const auto role = store::community_store{context.db()}.role_of(community.id, caller.user_id);
    if (member_required && !role) {
        throw api_error{403, "Join the community to buy from its shop."};
    }
    return {std::move(caller), std::move(community), role};
}

// A session of the buyer's for one item, returning to the community with the kind's parameter.
store::checkout_session_record new_session(const buyer& who, std::string_view item_kind, std::string_view item_id,
                                           std::string_view title, std::int64_t amount_cents,
                                           std::string_view return_parameter)
{
    // Fills everything except the id, the status and the times. The status keeps the record's
    // "open" default, session_answer sets the times, and create gives the id.
    const auto back = desktop_return(who.community.id, return_parameter);
    store::checkout_session_record session;
    session.community_id = who.community.id;
    session.user_id = who.caller.user_id;
    session.item_kind = std::string{item_kind};
    session.item_id = std::string{item_id};
    session.title = std::string{title};
    session.amount_cents = amount_cents;
    session.success_url = back.success;
    session.cancel_url = back.cancel;
    return session;
}

api_response session_answer(service_context& context, const commerce::checkout_provider& provider,
                            store::checkout_session_record session)
{
    // Expiry is counted from this moment, so the session can be paid for
    // commerce::limits::checkout_session_ms. show and pay compare the clock against expires_at.
    session.created_at = context.now_ms();
    session.expires_at = session.created_at + commerce::limits::checkout_session_ms;
    const auto stored = store::checkout_store{context.db()}.create(std::move(session));
    // The id comes back from create, so the URL names the stored session; the client opens that
    // page in the browser.
    return json_response(200, {{"success", true}, {"checkoutUrl", provider.checkout_url(context, stored.id)}});
}

api_response plan_checkout(service_context& context, const commerce::checkout_provider& provider,
                           const route_context& route)
{
    // Passing false lets a non-member buy a plan, since paying for a plan joins the buyer.
    const auto who = path_buyer(context, route, false);
    const json_input body{route.request};
    const auto plan_id = body.required_string("billingPlanId");
    const auto interval = billing_interval(body, "billingInterval");
    const auto referral = bounded_text(body, "referralCode", commerce::limits::max_referral_code_bytes);
    const auto plan = store::billing_plan_store{context.db()}.find(plan_id);
    // A plan of another community, or an inactive one, gets the same 404 as a missing plan.
    if (!plan || plan->community_id != who.community.id || !plan->is_active) {
        throw api_error{404, "Plan not found."};
    }
    if (plan->is_free) {
        throw api_error{400, "The free plan needs no payment: join the community instead."};
    }
    if (interval == "year" && !plan->price_yearly_cents) {
        throw api_error{400, "This plan is billed monthly only."};
    }
    // role is a std::optional, and an empty optional compares less than any value. A non-member
    // therefore passes this check; only roles at admin or higher are refused.
    if (who.role >= community_role::admin) {
        throw api_error{400, "Administrators already have access to everything in the community."};
    }
    store::subscription_store subscriptions{context.db()};
    // A second subscription would bill the member twice for one community; a change of tier
    // moves the existing subscription to the other plan instead.
    if (subscriptions.current(who.community.id, who.caller.user_id)) {
        throw api_error{409,
                        "You already have a subscription in this community. Change its plan from your memberships."};
    }
    // Charges the yearly price when "year" was chosen (its presence was checked above), otherwise
    // the monthly price.
    auto session = new_session(who, store::plan_item, plan->id, plan->name,
                               interval == "year" ? *plan->price_yearly_cents : plan->price_monthly_cents, "checkout");
    session.billing_interval = interval;
    // A buyer who has used a trial in this community before gets 0 trial days. Anyone else gets
    // the plan's trial length, which the session carries and the checkout page shows.
    session.trial_days = subscriptions.has_used_trial(who.community.id, who.caller.user_id) ? 0 : plan->trial_days;
    session.referral_code = referral;
    return session_answer(context, provider, std::move(session));
}

api_response product_checkout(service_context& context, const commerce::checkout_provider& provider,
                              const route_context& route)
{
    // Unlike plans, products require membership.
    const auto who = path_buyer(context, route, true);
    const json_input body{route.request};
    const auto product = store::product_store{context.db()}.find(body.required_string("productId"));
    // A product that is not on sale is reported as not found, just like one from another
    // community.
    if (!product || product->community_id != who.community.id ||
        product->fields.status != store::product_status::on_sale) {
        throw api_error{404, "Product not found."};
    }
    // Either the free flag or a zero price marks the product as free.
    if (product->fields.is_free || product->fields.price_cents == 0) {
        throw api_error{400, "This product is free: no payment is needed."};
    }
    if (store::subscription_store{context.db()}.has_bought(who.caller.user_id, store::product_item, product->id)) {
        throw api_error{409, "You already own this product."};
    }
    auto session = new_session(who, store::product_item, product->id, product->fields.title,
                               product->fields.price_cents, "product_checkout");
    return session_answer(context, provider, std::move(session));
}

api_response content_checkout(service_context& context, const commerce::checkout_provider& provider,
                              const route_context& route)
{
    const auto who = path_buyer(context, route, true);
    const json_input body{route.request};
    const auto kind = body.required_string("contentType");
    // The lookup takes the content type, the content id and the current time. The item it returns
    // supplies the kind, id, title and price, so the session records item->kind rather than the
    // raw contentType string.
    const auto item =
        commerce::find_content_item(context.db(), kind, body.required_string("contentId"), context.now_ms());
    if (!item || item->community_id != who.community.id) {
        throw api_error{404, "This content is not for sale."};
    }
    if (commerce::has_purchased(context.db(), who.caller.user_id, item->kind, item->id)) {
        throw api_error{409, "You already bought this content."};
    }
    auto session = new_session(who, item->kind, item->id, item->title, item->price_cents, "content_checkout");
    return session_answer(context, provider, std::move(session));
}

// The provider's server-to-server notice; only its signature vouches for it.
api_response provider_event(service_context& context, const commerce::checkout_provider& provider,
                            const route_context& route)
{
    // A missing header becomes an empty signature, which fails the length check in
    // signature_matches and so ends in a 400.
    const auto signature = route.request.header(commerce::signature_header);
    const auto outcome =
        commerce::handle_event(context, provider, route.request.body, signature.value_or(std::string_view{}));
    // The answer is 200 whenever handle_event returns, for recorded, already-handled and ignored
    // events alike; only the "recorded" flag tells them apart. Its refusals propagate as
    // api_error.
    return json_response(200, {{"success", true}, {"recorded", outcome == commerce::event_outcome::recorded}});
}

}  // namespace

void add_checkout_routes(router& routes, const std::shared_ptr<service_context>& context, const provider_ptr& provider)
{
    // bind wraps a handler that takes context, provider and route into a route_handler. The copied
    // shared pointers keep both objects alive as long as the routes exist.
    const auto bind = [context, provider](auto handler) -> route_handler {
        return [context, provider, handler](const route_context& route) { return handler(*context, *provider, route); };
    };
    routes.add("POST", "/api/stripe/checkout/{communityId}", bind(plan_checkout));
    routes.add("POST", "/api/stripe/checkout/{communityId}/product", bind(product_checkout));
    routes.add("POST", "/api/stripe/checkout/{communityId}/content", bind(content_checkout));
    // The event route alone is registered with commerce::limits::max_event_bytes as an extra
    // argument.
    routes.add("POST", "/api/stripe/webhook", bind(provider_event), commerce::limits::max_event_bytes);
}

}  // namespace cloverhub::api
