/*
 * Walks the checkout flows end to end against commerce_server. A plan, content or product checkout
 * yields a hosted page path, and pay submits it and returns the redirect to the app. Tests then
 * read the outcome back through my-subscriptions, home, purchases and payment stats. Subscriptions
 * are changed through the my-subscriptions action routes, and advance moves the fixture's clock so
 * that trials and billing periods run out. Webhook tests sign event bodies with the fixture's
 * secret and check that only a valid signature for a session not yet paid records anything. The
 * remaining tests cover refused requests and the hosted page's escaping and cancel path.
 */
#include "commerce_fixture.hpp"

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;

constexpr auto get = http::verb::get;
constexpr auto post = http::verb::post;
// One day in seconds, 86400, used to move the clock past trial and period ends.
constexpr std::int64_t day_seconds = 24 * 60 * 60;

class commerce_checkout : public commerce_server {
protected:
    // Builds the deep link that pay returns after success. The parameter names the kind of
    // checkout: checkout for plans, content_checkout and product_checkout.
    std::string success_return(std::string_view parameter) const
    {
        return "cloverhub://app/community/" + community_ + "?" + std::string{parameter} + "=success";
    }

    // Posts to the named action on a subscription as the given user. The body defaults to an empty
    // object, unlike the affiliate helper's null, so a body is always sent.
    api_reply subscription_action(const user& who, const std::string& id, const std::string& action,
                                  const json& body = json::object())
    {
        return call({post, "/api/stripe/my-subscriptions/" + id + "/" + action, body, who.token});
    }

    // Fails the test unless the user has exactly one subscription. It returns an empty object when
    // there are none, so later field checks fail instead of indexing an empty list.
    json only_subscription(const user& who)
    {
        const auto list = my_subscriptions(who).body["subscriptions"];
        EXPECT_EQ(list.size(), 1u) << list.dump();
        return list.empty() ? json::object() : list[0];
    }
};

TEST_F(commerce_checkout, a_paid_plan_checkout_makes_an_active_subscription_and_a_paid_member)
{
    // plan_page starts a checkout for the plan and returns the path of its hosted page.
    const auto path = plan_page(member_, "plan-gold");
    const auto shown = page(get, path);
    EXPECT_EQ(shown.result_int(), 200u);
    EXPECT_NE(shown.body().find("Gold"), std::string::npos);
    EXPECT_NE(shown.body().find("$15.00 / month"), std::string::npos);
    EXPECT_NE(shown.body().find(">Pay</button>"), std::string::npos);
    EXPECT_NE(shown.body().find(">Cancel</button>"), std::string::npos);
    // Only paying creates records; showing the page does not.
    EXPECT_EQ(rows_of("subscriptions"), 0) << "opening the page records nothing";

    // Paying redirects to the app with checkout=success.
    EXPECT_EQ(pay(path), success_return("checkout"));
    const auto subscription = only_subscription(member_);
    EXPECT_EQ(subscription["status"], "Active");
    EXPECT_EQ(subscription["planName"], "Gold");
    EXPECT_EQ(subscription["amount"], 15.0);
    EXPECT_EQ(subscription["billingInterval"], "month");
    EXPECT_EQ(subscription["cancelAtPeriodEnd"], false);
    EXPECT_EQ(subscription["isTrialing"], false);

    const auto standing = home(member_);
    EXPECT_EQ(standing["userBillingPlanId"], "plan-gold");
    EXPECT_EQ(standing["userHasSubscription"], true);
    EXPECT_EQ(standing["userRole"], 1);
    // Stats are owner-only and count this one payment of 15.0 and one active subscription.
    const auto stats = call({get, "/api/stripe/payments/" + community_ + "/stats", {}, owner_.token});
    EXPECT_EQ(stats.body["stats"]["totalRevenue"], 15.0);
    EXPECT_EQ(stats.body["stats"]["activeSubscriptions"], 1);
}

TEST_F(commerce_checkout, a_visitor_who_subscribes_from_the_landing_page_joins_the_community)
{
    // outsider_ is not a member before paying, so the checkout itself must add the membership.
    subscribe_through_checkout(outsider_, "plan-gold");
    const auto standing = home(outsider_);
    EXPECT_EQ(standing["isMember"], true);
    EXPECT_EQ(standing["userRole"], 1);
}

TEST_F(commerce_checkout, a_trial_charges_nothing_and_is_offered_only_once)
{
    // Prices are given in cents, as platinum's 30000 yearly shows as 300.0 below. The last
    // argument is a 7-day trial.
    add_priced_plan("plan-trial", 900, std::nullopt, 7);
    const auto path = plan_page(member_, "plan-trial");
    EXPECT_NE(page(get, path).body().find("7-day free trial"), std::string::npos);
    pay(path);
    const auto subscription = only_subscription(member_);
    EXPECT_EQ(subscription["isTrialing"], true);
    EXPECT_FALSE(subscription["trialEnd"].is_null());
    // A trial checkout creates the subscription but records no payment.
    EXPECT_EQ(rows_of("payments"), 0);
    EXPECT_EQ(home(member_)["userHasUsedTrial"], true);

    // Once the trial has ended for good, a new checkout of the same plan charges at once.
    EXPECT_EQ(subscription_action(member_, subscription["id"], "cancel").status, 200u);
    // Eight days pass, which is beyond the 7-day trial, so the canceled trial ends for good.
    advance(std::chrono::seconds{8 * day_seconds});
    EXPECT_EQ(only_subscription(member_)["status"], "Canceled");
    // The trial has been used, so the page no longer offers one.
    EXPECT_EQ(page(get, plan_page(member_, "plan-trial")).body().find("free trial"), std::string::npos);
}

// Checks that canceling only marks the subscription to end at its period end, and that
// reactivation is possible until the period passes. It also checks that another user cannot act on
// the subscription.
TEST_F(commerce_checkout, a_canceled_subscription_runs_to_its_period_end_and_can_be_reactivated_until_then)
{
    subscribe_through_checkout(member_, "plan-gold");
    const std::string id = only_subscription(member_)["id"];

    const auto canceled = subscription_action(member_, id, "cancel");
    ASSERT_EQ(canceled.status, 200u) << canceled.body.dump();
    EXPECT_EQ(canceled.body["subscription"]["cancelAtPeriodEnd"], true);
    EXPECT_EQ(canceled.body["subscription"]["status"], "Active");
    EXPECT_EQ(home(member_)["userHasSubscription"], true) << "access lasts until the period ends";

    const auto reactivated = subscription_action(member_, id, "reactivate");
    ASSERT_EQ(reactivated.status, 200u) << reactivated.body.dump();
    EXPECT_EQ(reactivated.body["subscription"]["cancelAtPeriodEnd"], false);
    // Once cancelAtPeriodEnd is false again, a second reactivate has nothing to undo and gets 400.
    EXPECT_EQ(subscription_action(member_, id, "reactivate").status, 400u) << "nothing to reactivate";

    EXPECT_EQ(subscription_action(member_, id, "cancel").status, 200u);
    // Thirty-one days pass, which moves beyond a monthly period, so the subscription becomes
    // Canceled and access ends.
    advance(std::chrono::seconds{31 * day_seconds});
    EXPECT_EQ(only_subscription(member_)["status"], "Canceled");
    EXPECT_EQ(home(member_)["userHasSubscription"], false);
    EXPECT_EQ(subscription_action(member_, id, "reactivate").status, 400u);

    // Another member's subscription is not anyone else's to change.
    EXPECT_EQ(subscription_action(paid_, id, "cancel").status, 404u);
}

// Checks that a member with a subscription cannot check out a second plan and must move the
// existing subscription to another plan or interval instead.
TEST_F(commerce_checkout, a_second_subscription_is_refused_and_a_change_of_tier_moves_the_existing_one)
{
    add_priced_plan("plan-platinum", 3000, 30000);
    subscribe_through_checkout(member_, "plan-gold");
    const std::string id = only_subscription(member_)["id"];

    const auto second = checkout(member_, "", {{"billingPlanId", "plan-platinum"}, {"billingInterval", "month"}});
    EXPECT_EQ(second.status, 409u) << second.body.dump();
    // The refused checkout stored no session; only the first one exists.
    EXPECT_EQ(rows_of("checkout_sessions"), 1) << "only the first checkout was handed out";

    const auto offered = call({get, "/api/stripe/my-subscriptions/" + id + "/available-plans", {}, member_.token});
    ASSERT_EQ(offered.body["plans"].size(), 2u) << offered.body.dump();
    // The current plan is listed first. Platinum's yearly price of 30000 cents appears as 300.0.
    EXPECT_EQ(offered.body["plans"][0]["isCurrent"], true);
    EXPECT_EQ(offered.body["plans"][1]["priceYearly"], 300.0);

    const auto refused = subscription_action(member_, id, "update-plan",
                                             {{"newBillingPlanId", "plan-gold"}, {"billingInterval", "month"}});
    // Moving to the plan already held is refused.
    EXPECT_EQ(refused.status, 400u) << "already the plan";
    const auto changed = subscription_action(member_, id, "update-plan",
                                             {{"newBillingPlanId", "plan-platinum"}, {"billingInterval", "year"}});
    ASSERT_EQ(changed.status, 200u) << changed.body.dump();
    EXPECT_EQ(changed.body["subscription"]["planName"], "plan-platinum");
    EXPECT_EQ(changed.body["subscription"]["amount"], 300.0);
    EXPECT_EQ(changed.body["subscription"]["billingInterval"], "year");
    // The existing subscription was moved rather than replaced.
    EXPECT_EQ(rows_of("subscriptions"), 1);
    EXPECT_EQ(home(member_)["userBillingPlanId"], "plan-platinum");
}

// Checks that a one-time purchase of one post opens that post only, and only for its buyer, and
// that buying it again is refused.
TEST_F(commerce_checkout, a_content_purchase_opens_exactly_the_item_bought)
{
    add_plan("plan-silver");
    auto priced = published("Bought");
    priced["isFree"] = false;
    priced["planIds"] = {"plan-silver"};
    priced["oneTimePurchasePrice"] = 4.99;
    // Both posts require plan-silver or a 4.99 purchase, and member_ holds neither, so viewing is
    // refused at first.
    const std::string bought = create_post(priced)["id"];
    priced["title"] = "Not bought";
    const std::string other = create_post(priced)["id"];
    EXPECT_EQ(call({get, post_path(bought) + "/view", {}, member_.token}).status, 403u);

    const auto items = home(member_)["shopContentItems"];
    ASSERT_EQ(items.size(), 2u) << items.dump();
    EXPECT_EQ(items[0]["contentType"], "Posts");
    EXPECT_EQ(items[0]["contentTypeValue"], "post");
    EXPECT_EQ(items[0]["price"], 4.99);

    const auto started = checkout(member_, "/content", {{"contentType", "post"}, {"contentId", bought}});
    ASSERT_EQ(started.status, 200u) << started.body.dump();
    // The checkout answer holds a full URL, and page_path reduces it to the hosted page path that
    // pay expects.
    EXPECT_EQ(pay(page_path(started.body["checkoutUrl"])), success_return("content_checkout"));

    EXPECT_EQ(call({get, post_path(bought) + "/view", {}, member_.token}).status, 200u);
    EXPECT_EQ(call({get, post_path(other) + "/view", {}, member_.token}).status, 403u);
    EXPECT_EQ(call({get, post_path(bought) + "/view", {}, paid_.token}).status, 403u) << "the purchase is the buyer's";
    for (const auto& item : home(member_)["shopContentItems"]) {
        // Only the bought post is marked purchased.
        EXPECT_EQ(item["isPurchased"], item["contentId"] == bought) << item.dump();
    }
    const auto purchases = call({get, "/api/stripe/my-purchases", {}, member_.token}).body["purchases"];
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0]["productTitle"], "Bought");
    EXPECT_EQ(purchases[0]["amount"], 4.99);
    // Buying the same post again conflicts with 409.
    EXPECT_EQ(checkout(member_, "/content", {{"contentType", "post"}, {"contentId", bought}}).status, 409u);
}

// Checks that a product's delivery address stays hidden until the user buys the product, and stays
// hidden for everyone else afterwards.
TEST_F(commerce_checkout, a_product_delivers_its_addresses_only_to_its_buyers)
{
    const json guide{{"title", "Field Guide"},
                     {"price", 12},
                     {"deliveryType", 1},
                     {"externalUrl", "https://guide.example.com/read"},
                     {"status", 1}};
    const auto created = call({post, community_path("/digital-products"), guide, owner_.token});
    ASSERT_EQ(created.status, 200u) << created.body.dump();
    const std::string id = created.body["product"]["id"];
    auto shown = home(member_)["digitalProducts"];
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(home(member_)["digitalProductCount"], 1);
    EXPECT_EQ(shown[0]["isPurchased"], false);
    // Before purchase, the listing shows the product but not its address.
    EXPECT_TRUE(shown[0]["externalUrl"].is_null());

    const auto started = checkout(member_, "/product", {{"productId", id}});
    ASSERT_EQ(started.status, 200u) << started.body.dump();
    EXPECT_EQ(pay(page_path(started.body["checkoutUrl"])), success_return("product_checkout"));
    shown = home(member_)["digitalProducts"];
    EXPECT_EQ(shown[0]["isPurchased"], true);
    EXPECT_EQ(shown[0]["externalUrl"], "https://guide.example.com/read");
    const auto purchases = call({get, "/api/stripe/my-purchases", {}, member_.token}).body["purchases"];
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0]["deliveryType"], 1);
    EXPECT_EQ(purchases[0]["externalUrl"], "https://guide.example.com/read");
    // paid_ did not buy the product, so it still sees no address.
    EXPECT_TRUE(home(paid_)["digitalProducts"][0]["externalUrl"].is_null());
}

TEST_F(commerce_checkout, a_replayed_or_forged_confirmation_records_nothing)
{
    const auto path = plan_page(member_, "plan-gold");
    pay(path);
    // The hosted page path is "/checkout/" followed by the session id, which events name in their
    // data.
    const auto session_id = path.substr(std::string{"/checkout/"}.size());
    const auto event =
        json{{"id", "evt_" + session_id}, {"type", "checkout.session.completed"}, {"data", {{"sessionId", session_id}}}}
            .dump();
    const auto other_event =
        json{{"id", "evt_another"}, {"type", "checkout.session.completed"}, {"data", {{"sessionId", session_id}}}}
            .dump();
    struct event_case {
        const char* name;
        std::string body;
        std::string signature;
        unsigned status;
    };
    // The session is already paid, so even correctly signed events return 200 and record nothing.
    // A signature that does not match the exact body or the secret gets 400.
    const std::vector<event_case> cases{
        {"the same event again", event, commerce::sign_event(secret, event), 200},
        {"another event for the paid session", other_event, commerce::sign_event(secret, other_event), 200},
        {"a body changed after signing", other_event, commerce::sign_event(secret, event), 400},
        {"no signature", event, "", 400},
        {"a signature under another secret", event, commerce::sign_event("not-the-secret", event), 400},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, std::string>> headers;
        // The header is left out entirely when the signature is empty, which covers the unsigned
        // request.
        if (!c.signature.empty()) headers.emplace_back(commerce::signature_header, c.signature);
        // The raw body is sent as given, with no JSON body or token, so the signature covers
        // exactly these bytes.
        const auto answer = call({post, "/api/stripe/webhook", {}, {}, headers, c.body});
        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body.dump();
        EXPECT_NE(answer.body["recorded"], true) << c.name;
    }
    // A second Pay on a paid session only redirects again, leaving one subscription and one
    // payment.
    EXPECT_EQ(pay(path), success_return("checkout")) << "pressing Pay again only returns";
    EXPECT_EQ(rows_of("subscriptions"), 1);
    EXPECT_EQ(rows_of("payments"), 1);
}

// Checks that a correctly signed completion event for an unpaid session records the subscription
// without Pay being pressed.
TEST_F(commerce_checkout, a_signed_event_from_the_provider_records_the_checkout)
{
    const auto path = plan_page(member_, "plan-gold");
    const auto session_id = path.substr(std::string{"/checkout/"}.size());
    const auto event =
        json{{"id", "evt_from_outside"}, {"type", "checkout.session.completed"}, {"data", {{"sessionId", session_id}}}}
            .dump();
    const auto answer = call({post,
                              "/api/stripe/webhook",
                              {},
                              {},
                              {{std::string{commerce::signature_header}, commerce::sign_event(secret, event)}},
                              event});
    ASSERT_EQ(answer.status, 200u) << answer.body.dump();
    EXPECT_EQ(answer.body["recorded"], true);
    EXPECT_EQ(only_subscription(member_)["status"], "Active");
}

TEST_F(commerce_checkout, bad_checkout_requests_are_refused_and_store_nothing)
{
    const user anonymous{};
    // The free plan is written straight into the store, because checkout must refuse it and so
    // cannot create it.
    store::billing_plan_record free;
    free.id = "plan-free";
    free.community_id = community_;
    free.name = "Free";
    free.is_free = true;
    store::billing_plan_store{context_->db()}.create(free, 0);
    struct refusal {
        const char* name;
        const user* who;
        std::string path;
        json body;
        unsigned status;
    };
    const auto plan = [](json plan_id, json interval) {
        return json{{"billingPlanId", plan_id}, {"billingInterval", interval}};
    };
    const std::string base = "/api/stripe/checkout/" + community_;
    // Each case is refused with success false. Together they cover unknown targets, wrong types,
    // wrong intervals, oversize text, the owner, no sign-in and a non-member.
    const std::vector<refusal> cases{
        {"unknown plan", &member_, base, plan("plan-none", "month"), 404},
        {"a plan id that is not text", &member_, base, plan(7, "month"), 400},
        {"the free plan", &member_, base, plan("plan-free", "month"), 400},
        {"an unknown interval", &member_, base, plan("plan-gold", "week"), 400},
        {"yearly billing of a monthly plan", &member_, base, plan("plan-gold", "year"), 400},
        {"an oversize referral code", &member_, base,
         json{{"billingPlanId", "plan-gold"}, {"billingInterval", "month"}, {"referralCode", std::string(200, 'r')}},
         400},
        {"the owner", &owner_, base, plan("plan-gold", "month"), 400},
        {"nobody signed in", &anonymous, base, plan("plan-gold", "month"), 401},
        {"an unknown community", &member_, "/api/stripe/checkout/no-such-community", plan("plan-gold", "month"), 404},
        {"unknown product", &member_, base + "/product", json{{"productId", "nothing"}}, 404},
        {"a product for a stranger", &outsider_, base + "/product", json{{"productId", "nothing"}}, 403},
        {"unknown content kind", &member_, base + "/content", json{{"contentType", "spaceship"}, {"contentId", "x"}},
         404},
        {"content without an id", &member_, base + "/content", json{{"contentType", "post"}}, 400},
    };
    for (const auto& c : cases) {
        const auto answer = call({post, c.path, c.body, c.who->token});
        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body.dump();
        EXPECT_EQ(answer.body["success"], false) << c.name;
    }
    // No refused request stored a checkout session.
    EXPECT_EQ(rows_of("checkout_sessions"), 0);
}

TEST_F(commerce_checkout, the_checkout_page_escapes_its_texts_and_cancel_returns_without_paying)
{
    add_priced_plan("plan-odd", 500);
    // The name is set through SQL to markup with quotes and an ampersand, which the page must
    // print escaped.
    auto rename = context_->db().prepare("UPDATE billing_plans SET name = ? WHERE id = 'plan-odd'");
    rename.bind(1, "<script>alert(1)</script> & \"Odd\"").run();
    const auto path = plan_page(member_, "plan-odd");
    const auto shown = page(get, path);
    EXPECT_EQ(shown.body().find("<script>"), std::string::npos);
    EXPECT_NE(shown.body().find("&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;Odd&quot;"), std::string::npos);
    // The page also forbids being framed by any other page.
    EXPECT_NE(std::string{shown["Content-Security-Policy"]}.find("frame-ancestors 'none'"), std::string::npos);

    const auto canceled = page(post, path + "/cancel");
    // Cancel answers 303 with a redirect to the app carrying checkout=cancel.
    EXPECT_EQ(canceled.result_int(), 303u);
    EXPECT_EQ(canceled[http::field::location], "cloverhub://app/community/" + community_ + "?checkout=cancel");
    // After cancel, Pay only redirects to the same cancel address and stores no subscription.
    EXPECT_EQ(page(post, path + "/pay")[http::field::location],
              "cloverhub://app/community/" + community_ + "?checkout=cancel");
    EXPECT_EQ(rows_of("subscriptions"), 0);
    // An unknown session id has no page and gets 404.
    EXPECT_EQ(page(get, "/checkout/no-such-session").result_int(), 404u);
}

}  // namespace
}  // namespace cloverhub::testing
