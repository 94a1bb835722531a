/*
 * Turns a paid checkout session into records. A plan session starts a subscription, and any other
 * item kind records a one-off purchase. Both paths write a payment under a freshly made id and
 * then try to pay the referring affiliate a commission. A subscription first admits the buyer to
 * the community. Every write goes through the caller's database connection and is never committed
 * here.
 */
#include "commerce/fulfilment.hpp"

#include "commerce/affiliate_store.hpp"
#include "commerce/billing_plan_store.hpp"
#include "commerce/commerce_limits.hpp"
#include "commerce/subscription_store.hpp"
#include "common/api_error.hpp"
#include "community/community_store.hpp"
#include "security/random.hpp"

namespace cloverhub::commerce {

namespace {

using store::community_role;

// A subscriber becomes a member, and a free member a paid one; administrators keep their role.
void admit_subscriber(service_context& context, const store::checkout_session_record& session)
{
    store::community_store communities{context.db()};
    const auto joined =
        communities.join(session.community_id, session.user_id, session.referral_code, context.now_ms());
    // A blocked buyer ends fulfilment with 409 before any subscription or payment is written.
    if (joined == store::join_result::blocked) {
        throw api_error{409, "You have been blocked from this community."};
    }
    // Only a plain member is promoted, whether newly joined or already a member. Administrators
    // and other roles stay as they are.
    if (communities.role_of(session.community_id, session.user_id) == community_role::member) {
        communities.set_role(session.community_id, session.user_id, community_role::paid_member, context.now_ms());
    }
}

// The buyer's referral code, from this checkout or from joining, earns its owner a commission.
void pay_commission(service_context& context, const store::checkout_session_record& session,
                    const std::string& payment_id)
{
    store::affiliate_store affiliates{context.db()};
    const auto settings = affiliates.settings(session.community_id);
    // Nothing is paid when the programme is off or the session charged nothing, as with a free
    // item.
    if (!settings.enabled || session.amount_cents <= 0) return;
    auto code = session.referral_code;
    // Falls back to the code the buyer joined with when the checkout carried none.
    if (!code) code = affiliates.joined_with(session.community_id, session.user_id);
    const auto affiliate = code ? affiliates.owner_of(session.community_id, *code) : std::nullopt;
    // A code with no owner, or the buyer's own code, earns nothing.
    if (!affiliate || *affiliate == session.user_id) return;
    affiliates.add_commission(session.community_id, *affiliate, session.user_id, payment_id, session.amount_cents,
                              settings, context.now_ms());
}

void start_subscription(service_context& context, const store::checkout_session_record& session)
{
    store::subscription_store subscriptions{context.db()};
    // Checked before admitting, so a second subscription leaves membership and role untouched.
    if (subscriptions.current(session.community_id, session.user_id)) {
        throw api_error{409, "You already have an active subscription in this community."};
    }
    admit_subscriber(context, session);
    const auto now = context.now_ms();
    const bool yearly = session.billing_interval == "year";
    store::subscription_record subscription;
    subscription.community_id = session.community_id;
    subscription.user_id = session.user_id;
    // A plan deleted while its checkout was open leaves the subscription without one.
    if (store::billing_plan_store{context.db()}.find(session.item_id)) subscription.plan_id = session.item_id;
    subscription.amount_cents = session.amount_cents;
    subscription.billing_interval = yearly ? "year" : "month";
    subscription.created_at = now;
    subscription.referral_code = session.referral_code;
    // A trial records no payment and no commission. Both period ends fall on the trial's end; for
    // example, 14 trial days give now + 1,209,600,000 ms.
    if (session.trial_days > 0) {
        subscription.status = "trialing";
        subscription.trial_end = now + session.trial_days * limits::day_ms;
        subscription.current_period_end = subscription.trial_end;
        subscriptions.add(subscription);
        return;
    }
    subscription.status = "active";
    // A paid start covers one period at once: 30 days (2,592,000,000 ms) for a month, 365 days for
    // a year. Any interval other than "year" is treated as monthly.
    subscription.current_period_end = now + (yearly ? limits::year_ms : limits::month_ms);
    const auto subscription_id = subscriptions.add(subscription);
    // The id is made here so that the commission can refer to the same payment.
    const auto payment_id = security::new_guid();
    subscriptions.add_payment({payment_id, session.community_id, session.user_id, subscription_id, "subscription",
                               session.title, session.amount_cents, now, std::string{store::plan_item}, session.item_id,
                               "paid", session.id});
    pay_commission(context, session, payment_id);
}

void record_purchase(service_context& context, const store::checkout_session_record& session)
{
    // Unlike a subscription, a purchase changes no membership. The payment carries the session's
    // own item kind and id.
    const auto payment_id = security::new_guid();
    store::subscription_store{context.db()}.add_payment(
        {payment_id, session.community_id, session.user_id, std::nullopt, "purchase", session.title,
         session.amount_cents, context.now_ms(), session.item_kind, session.item_id, "paid", session.id});
    pay_commission(context, session, payment_id);
}

}  // namespace

void fulfil(service_context& context, const store::checkout_session_record& session)
{
    // Only plan sessions start subscriptions; every other item kind becomes a purchase.
    if (session.item_kind == store::plan_item) {
        start_subscription(context, session);
    } else {
        record_purchase(context, session);
    }
}

}  // namespace cloverhub::commerce
