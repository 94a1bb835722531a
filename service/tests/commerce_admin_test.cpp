/*
 * Drives the community commerce API over HTTP as several users from commerce_server: owner_,
 * member_, paid_, outsider_ and an anonymous user with no token. Each call sends a method, path,
 * optional JSON body and token, and returns a status and parsed body. The tests check that
 * administrator endpoints answer only the owner, and that product and plan writes are validated
 * with exact messages. They check that a plan with subscribers cannot be deleted and that the
 * referral program turns a referred payment into a commission that can be paid out once. They also
 * check that the platform fee is readable without signing in.
 */
#include "commerce_fixture.hpp"

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;

constexpr auto get = http::verb::get;
constexpr auto post = http::verb::post;
constexpr auto put = http::verb::put;
constexpr auto del = http::verb::delete_;

// Adds shortcuts for the two families of routes these tests call most.
class commerce_admin : public commerce_server {
protected:
    api_reply save_product(const json& body)
    {
        // Product writes are always sent as the owner, so a refusal here comes from validation and
        // never from permissions.
        return call({post, community_path("/digital-products"), body, owner_.token});
    }

    api_reply affiliate(const user& who, http::verb method, const std::string& rest, const json& body = {})
    {
        // The default body is a null json, and it is sent as no body at all. GET calls therefore
        // carry nothing, while an explicit object is sent as given.
        return call(
            {method, "/api/affiliate/" + community_ + rest, body.is_null() ? std::optional<json>{} : body, who.token});
    }
};

// Checks that every administrator endpoint answers 403 to members and strangers, 401 to a caller
// with no token, and 200 only to the owner.
TEST_F(commerce_admin, administrator_endpoints_refuse_members_and_strangers)
{
    struct endpoint {
        http::verb method;
        std::string path;
        std::optional<json> body;
    };
    const std::string stripe = "/api/stripe/";
    const std::string affiliates = "/api/affiliate/" + community_;
    const std::vector<endpoint> endpoints{
        {get, stripe + "connect/status/" + community_, {}},
        {get, stripe + "payments/" + community_ + "/stats", {}},
        {get, stripe + "payments/" + community_ + "/subscriptions?page=1&pageSize=10", {}},
        {get, community_path("/digital-products"), {}},
        {post, community_path("/digital-products"), json{{"title", "Guide"}, {"price", 5}}},
        {post, community_path("/billing-plans"), json{{"name", "Bronze"}, {"priceMonthly", 3}}},
        {put, community_path("/billing-plans/plan-gold"), json{{"name", "Gold"}, {"priceMonthly", 16}}},
        {get, community_path("/content-access/plans/plan-gold/content"), {}},
        {get, affiliates + "/settings", {}},
        {put, affiliates + "/settings", json{{"affiliateEnabled", true}}},
        {get, affiliates + "/overview", {}},
        {get, affiliates + "/affiliates", {}},
        {get, affiliates + "/payouts", {}},
    };
    // A default user has an empty id and token, which the server treats as not signed in.
    const user anonymous{};
    const std::vector<std::pair<const user*, unsigned>> callers{
        {&member_, 403}, {&paid_, 403}, {&outsider_, 403}, {&anonymous, 401}, {&owner_, 200}};
    for (const auto& [who, status] : callers) {
        for (const auto& e : endpoints) {
            const auto answer = call({e.method, e.path, e.body, who->token});
            EXPECT_EQ(answer.status, status)
                << e.path << " as " << (who->id.empty() ? "nobody" : who->id) << ": " << answer.body.dump();
        }
    }
    // One product comes from the owner's POST in the loop. A member's or stranger's product would
    // have raised this count.
    EXPECT_EQ(rows_of("digital_products"), 1) << "only the owner's product was made";
}

TEST_F(commerce_admin, product_addresses_must_be_https_and_bad_products_are_refused)
{
    // The baseline passes every rule, so each case breaks exactly one field of it.
    const json valid{{"title", "Guide"}, {"price", 9.5}, {"deliveryType", 1}, {"externalUrl", "https://x.example/g"}};
    const auto with = [&](json change) {
        auto body = valid;
        // update overwrites keys from change. Setting externalUrl to null makes it count as
        // missing rather than as a bad address.
        body.update(change);
        return body;
    };
    struct product_case {
        const char* name;
        json body;
        unsigned status;
        std::string message;
    };
    // Both addresses must be https, and even an https address is refused when it contains a quote.
    const std::vector<product_case> cases{
        {"a plain http link", with({{"externalUrl", "http://x.example/g"}}), 400,
         "The external URL must be an https:// address."},
        {"a script address", with({{"externalUrl", "javascript:alert(1)"}}), 400,
         "The external URL must be an https:// address."},
        {"an https address with a quote", with({{"externalUrl", "https://x.example/\"><b>"}}), 400,
         "The external URL must be an https:// address."},
        {"an ftp download address", with({{"downloadUrl", "ftp://files.example/g.pdf"}}), 400,
         "The download URL must be an https:// address."},
        {"a link product without a link", with({{"externalUrl", nullptr}}), 400,
         "External URL is required for link delivery products"},
        {"a paid product without a price", with({{"price", 0}}), 400, "Price must be greater than 0 for paid products"},
        {"a negative price", with({{"price", -3}}), 400, "The field 'price' must be an amount from $0 to $100,000."},
        {"no title", with({{"title", "   "}}), 400, "Title is required"},
        {"an unknown delivery", with({{"deliveryType", 4}}), 400,
         "The field 'deliveryType' must be a whole number from 0 to 1."},
        {"a valid link product", valid, 200, "Product created."},
        {"a free download with an https file",
         json{{"title", "Free"}, {"isFree", true}, {"downloadUrl", "https://f.example/a"}}, 200, "Product created."},
    };
    for (const auto& c : cases) {
        const auto answer = save_product(c.body);
        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body.dump();
        EXPECT_EQ(answer.body["message"], c.message) << c.name;
    }
    // Only the valid link product and the free download were stored.
    EXPECT_EQ(rows_of("digital_products"), 2);
    // The search "Gui" matches "Guide" but not "Free", giving one product and a totalCount of 1.
    const auto listed = call({get, community_path("/digital-products?search=Gui"), {}, owner_.token});
    ASSERT_EQ(listed.body["products"].size(), 1u) << listed.body.dump();
    EXPECT_EQ(listed.body["totalCount"], 1);

    // An update is held to the same rule and leaves the product as it was.
    const std::string id = listed.body["products"][0]["id"];
    // The update swaps in an http address and must be refused, with the stored https address kept.
    const auto refused = call(
        {put, community_path("/digital-products/" + id), with({{"externalUrl", "http://x.example/h"}}), owner_.token});
    EXPECT_EQ(refused.status, 400u);
    const auto kept = call({get, community_path("/digital-products/" + id), {}, owner_.token});
    EXPECT_EQ(kept.body["product"]["externalUrl"], "https://x.example/g");
}

// Checks plan validation messages, that a free plan's price and trial are zeroed and its sort
// order placed after the existing plan, and that only a plan without subscribers can be deleted.
TEST_F(commerce_admin, plan_writes_follow_the_editor_rules_and_a_plan_with_subscribers_stays)
{
    struct plan_case {
        const char* name;
        json body;
        unsigned status;
        std::string message;
    };
    const std::vector<plan_case> cases{
        {"no name", json{{"priceMonthly", 5}}, 400, "Name is required"},
        {"a paid plan at $0", json{{"name", "Zero"}, {"priceMonthly", 0}}, 400,
         "Monthly price must be greater than $0 for paid plans"},
        {"a trial of two years", json{{"name", "Long"}, {"priceMonthly", 5}, {"trialDays", 730}}, 400,
         "The field 'trialDays' must be a whole number from 0 to 365."},
        {"features that are not text", json{{"name", "Odd"}, {"priceMonthly", 5}, {"features", {1, 2}}}, 400,
         "The field 'features' must be a list of texts."},
        {"a free plan with a price", json{{"name", "Free"}, {"isFree", true}, {"priceMonthly", 9}, {"trialDays", 3}},
         200, "Plan created."},
    };
    for (const auto& c : cases) {
        const auto answer = call({post, community_path("/billing-plans"), c.body, owner_.token});
        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body.dump();
        EXPECT_EQ(answer.body["message"], c.message) << c.name;
    }
    const auto plans = call({get, community_path("/billing-plans"), {}, owner_.token}).body["plans"];
    // The seeded plan-gold and the one valid free plan are listed; every other case created
    // nothing.
    ASSERT_EQ(plans.size(), 2u);
    EXPECT_EQ(plans[1]["name"], "Free");
    // The request asked for 9 a month and a 3-day trial, but a free plan is stored at price 0 with
    // no trial.
    EXPECT_EQ(plans[1]["priceMonthly"], 0.0);
    EXPECT_EQ(plans[1]["trialDays"], 0);
    EXPECT_EQ(plans[1]["sortOrder"], 1) << "a new plan goes after the existing one";

    subscribe_through_checkout(member_, "plan-gold");
    // member_ now subscribes to plan-gold, so deleting it conflicts with 409, and its subscriber
    // count of 1 is unchanged.
    EXPECT_EQ(call({del, community_path("/billing-plans/plan-gold"), {}, owner_.token}).status, 409u);
    EXPECT_EQ(call({get, community_path("/billing-plans"), {}, owner_.token}).body["plans"][0]["subscriberCount"], 1);
    const std::string free_id = plans[1]["id"];
    EXPECT_EQ(call({del, community_path("/billing-plans/" + free_id), {}, owner_.token}).status, 200u);
}

// Checks the referral flow end to end: the program is off until the owner enables it, a member's
// link brings in an outsider, and the outsider's payment earns a commission. That commission can
// be requested once and processed once by the owner.
TEST_F(commerce_admin, a_referred_members_payment_earns_the_affiliate_a_commission_paid_out_once)
{
    EXPECT_EQ(affiliate(member_, get, "/my-link").body["message"],
              "The referral program is not enabled for this community.");
    // With 20 percent commission, the outsider's 15.0 payment earns the referrer 3.0.
    ASSERT_EQ(affiliate(owner_, put, "/settings", {{"affiliateEnabled", true}, {"commissionPercent", 20}}).status,
              200u);
    EXPECT_EQ(affiliate(owner_, get, "/settings").body["settings"]["commissionPercent"], 20.0);

    const auto link = affiliate(member_, get, "/my-link");
    ASSERT_EQ(link.status, 200u) << link.body.dump();
    const std::string code = link.body["referralCode"];
    EXPECT_TRUE(link.body["referralLink"].get<std::string>().ends_with("/c/publishers?ref=" + code));
    EXPECT_EQ(home(member_)["affiliateEnabled"], true);

    // The outsider joins through the member's code, which links the later checkout to that
    // referrer.
    ASSERT_EQ(call({post, community_path("/join?ref_code=" + code), json::object(), outsider_.token}).status, 200u);
    subscribe_through_checkout(outsider_, "plan-gold");
    const auto stats = affiliate(member_, get, "/my-stats").body["stats"];
    EXPECT_EQ(stats["referralCount"], 1);
    EXPECT_EQ(stats["conversionCount"], 1);
    EXPECT_EQ(stats["totalEarnings"], 3.0);
    EXPECT_EQ(stats["availableEarnings"], 3.0);
    const auto commissions = affiliate(member_, get, "/my-commissions").body["commissions"];
    ASSERT_EQ(commissions.size(), 1u);
    EXPECT_EQ(commissions[0]["paymentAmount"], 15.0);
    EXPECT_EQ(commissions[0]["commissionAmount"], 3.0);

    // These two are refused: 3.5 is more than the 3.0 available, and "3" is text rather than a
    // number.
    EXPECT_EQ(affiliate(member_, post, "/request-payout", {{"amount", 3.5}}).status, 400u);
    EXPECT_EQ(affiliate(member_, post, "/request-payout", {{"amount", "3"}}).status, 400u);
    EXPECT_EQ(affiliate(member_, post, "/request-payout", {{"amount", 3}}).status, 200u);
    EXPECT_EQ(affiliate(member_, get, "/my-stats").body["stats"]["availableEarnings"], 0.0);
    // The 3.0 payout used up all available earnings, so even 1 is refused.
    EXPECT_EQ(affiliate(member_, post, "/request-payout", {{"amount", 1}}).status, 400u) << "nothing left";

    const auto payouts = affiliate(owner_, get, "/payouts").body["payouts"];
    ASSERT_EQ(payouts.size(), 1u);
    const std::string payout = payouts[0]["id"];
    EXPECT_EQ(affiliate(owner_, get, "/overview").body["overview"]["pendingPayouts"], 3.0);
    // Only the owner may process a payout. A second decision on the same payout conflicts with
    // 409, and an unknown id gives 404.
    EXPECT_EQ(affiliate(member_, post, "/payouts/" + payout + "/process", {{"approve", true}}).status, 403u);
    EXPECT_EQ(affiliate(owner_, post, "/payouts/" + payout + "/process", {{"approve", true}}).status, 200u);
    EXPECT_EQ(affiliate(owner_, post, "/payouts/" + payout + "/process", {{"approve", false}}).status, 409u);
    EXPECT_EQ(affiliate(owner_, post, "/payouts/no-such-payout/process", {{"approve", true}}).status, 404u);
}

TEST_F(commerce_admin, the_platform_fee_is_public)
{
    // Sent with no token, because the fee is public.
    const auto answer = call({get, "/api/config/platform"});
    EXPECT_EQ(answer.status, 200u);
    EXPECT_EQ(answer.body["platformFeePercent"], 5);
}

}  // namespace
}  // namespace cloverhub::testing
