/*
 * Exercises the owner's dashboard endpoints on top of post_server: who may call each endpoint, how
 * the figures are built from members, subscriptions, payments and posts, the month_start helper,
 * the custom domain status and the per-member welcome page flag. The pay helper writes payment
 * rows straight into subscription_store instead of going through checkout.
 */
#include "community/dashboard_store.hpp"
#include "post_fixture.hpp"

#include <chrono>

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;

constexpr auto get = http::verb::get;
constexpr auto post = http::verb::post;
constexpr auto put = http::verb::put;

class dashboard_api : public post_server {
protected:
    std::string path(const std::string& tail) const { return "/api/community/" + community_ + "/" + tail; }

    // Records a "purchase" payment whose detail is "Workshop", for the given amount in cents at
    // the given time in milliseconds. The id field is left empty and the optional field is unset.
    void pay(const user& who, std::int64_t cents, std::int64_t at)
    {
        store::subscription_store{context_->db()}.add_payment(
            {"", community_, who.id, std::nullopt, "purchase", "Workshop", cents, at});
    }
};

TEST_F(dashboard_api, each_endpoint_admits_only_whom_it_should)
{
    struct access_case {
        http::verb method;
        std::string tail;
        const user* who;
        unsigned status;
    };
    // An account with an empty token stands for an anonymous caller, which is why it expects 401.
    const user visitor{"", ""};
    const std::vector<access_case> cases{
        {get, "dashboard", &owner_, 200},
        {get, "dashboard", &paid_, 403},
        {get, "dashboard", &outsider_, 403},
        {get, "dashboard", &visitor, 401},
        {get, "custom-domain-status", &owner_, 200},
        {get, "custom-domain-status", &member_, 403},
        {get, "custom-domain-status", &visitor, 401},
        {post, "welcome-page-seen", &member_, 200},
        {post, "welcome-page-seen", &outsider_, 403},
        {post, "welcome-page-seen", &visitor, 401},
    };
    // Each case also targets an unknown community with the owner's token, and that must give 404
    // on every endpoint.
    for (const auto& c : cases) {
        EXPECT_EQ(call({c.method, path(c.tail), json::object(), c.who->token}).status, c.status) << c.tail;
        EXPECT_EQ(call({c.method, "/api/community/no-such/" + c.tail, json::object(), owner_.token}).status, 404u)
            << c.tail;
    }
}

TEST_F(dashboard_api, figures_come_from_members_subscriptions_payments_and_posts)
{
    create_post(published("Read me"));
    // Moves the clock forward so that now, read next, is later than the post's creation time.
    advance(std::chrono::seconds{60});
    const auto now = context_->now_ms();
    subscribe(paid_, "plan-gold");
    pay(paid_, 1500, now);
    pay(paid_, 2500, store::month_start(now, 1) + 1000);
    // Seven months back falls outside the six-entry revenue chart. This 9.99 therefore counts only
    // in totalRevenue: 15 + 25 + 9.99 = 49.99.
    pay(member_, 999, store::month_start(now, 7));  // older than the chart

    const auto answer = call({get, path("dashboard"), std::nullopt, owner_.token});
    ASSERT_EQ(answer.status, 200u) << answer.body.dump();
    const auto& figures = answer.body["dashboard"];
    EXPECT_EQ(figures["totalMembers"], 3);
    // All three joined this month and nobody the month before.
    EXPECT_EQ(figures["membersThisMonth"], 3);
    EXPECT_EQ(figures["paidMembers"], 1);
    // mrr comes from the Gold subscription, 1500 cents a month, which is 15.0.
    EXPECT_DOUBLE_EQ(figures["mrr"].get<double>(), 15.0);
    EXPECT_DOUBLE_EQ(figures["revenueThisMonth"].get<double>(), 15.0);
    EXPECT_DOUBLE_EQ(figures["totalRevenue"].get<double>(), 49.99);
    EXPECT_EQ(figures["totalPosts"], 1);
    EXPECT_EQ(figures["trendDirection"], "up");
    EXPECT_DOUBLE_EQ(figures["trendPercentage"].get<double>(), 100.0);
    EXPECT_EQ(figures["memberGrowthByMonth"][5]["value"], 3);

    const auto& revenue = figures["revenueByMonth"];
    ASSERT_EQ(revenue.size(), 6u);
    // Index 5 is the current month, with the 1500-cent payment. Index 4 is the month before, with
    // the 2500-cent payment set one second after that month's start.
    EXPECT_DOUBLE_EQ(revenue[5]["value"].get<double>(), 15.0);
    EXPECT_DOUBLE_EQ(revenue[4]["value"].get<double>(), 25.0);
    EXPECT_DOUBLE_EQ(revenue[0]["value"].get<double>(), 0.0);

    ASSERT_EQ(figures["topPosts"].size(), 1u);
    EXPECT_EQ(figures["topPosts"][0]["title"], "Read me");
    ASSERT_FALSE(figures["recentActivity"].empty());
    // The newest activity entry is a payment, and its detail is the name that pay gives the
    // purchase.
    EXPECT_EQ(figures["recentActivity"][0]["type"], "payment");
    EXPECT_EQ(figures["recentActivity"][0]["detail"], "Workshop");
}

TEST_F(dashboard_api, month_starts_step_back_across_years)
{
    struct month_case {
        std::int64_t at;
        int back;
        std::int64_t start;
    };
    // 2026-03-15T12:00Z; 2026-03-01, 2026-02-01 and 2025-12-01 at midnight.
    const std::vector<month_case> cases{
        {1773576000000, 0, 1772323200000},
        {1773576000000, 1, 1769904000000},
        {1773576000000, 3, 1764547200000},
        {1772323200000, 0, 1772323200000},
    };
    for (const auto& c : cases) EXPECT_EQ(store::month_start(c.at, c.back), c.start) << c.at << " " << c.back;
}

TEST_F(dashboard_api, custom_domain_status_follows_the_stored_domain)
{
    const auto before = call({get, path("custom-domain-status"), std::nullopt, owner_.token});
    EXPECT_EQ(before.body["status"], "none");
    EXPECT_EQ(before.body["verified"], false);

    // The domain is stored in mixed case, and the TXT record name that comes back is lowercased
    // under the verification prefix.
    ASSERT_EQ(call({put, path("settings"), json{{"customDomain", "Club.Example.com"}}, owner_.token}).status, 200u);
    const auto after = call({get, path("custom-domain-status"), std::nullopt, owner_.token});
    EXPECT_EQ(after.body["status"], "pending");
    EXPECT_EQ(after.body["txtRecordName"], "_cloverhub-verify.club.example.com");
    EXPECT_FALSE(after.body["cnameTarget"].get<std::string>().empty());
    EXPECT_FALSE(after.body["validationToken"].get<std::string>().empty());
}

TEST_F(dashboard_api, the_welcome_page_stays_seen_once_a_member_dismisses_it)
{
    const auto seen = [&](const user& who) {
        const auto home = call({get, path("home"), std::nullopt, who.token});
        EXPECT_EQ(home.status, 200u) << home.body.dump();
        return home.body["community"]["hasSeenWelcomePage"].get<bool>();
    };
    EXPECT_FALSE(seen(member_));
    // Posting a second time also returns 200. The flag belongs to member_ alone, so paid_ still
    // sees the welcome page.
    ASSERT_EQ(call({post, path("welcome-page-seen"), json::object(), member_.token}).status, 200u);
    ASSERT_EQ(call({post, path("welcome-page-seen"), json::object(), member_.token}).status, 200u);
    EXPECT_TRUE(seen(member_));
    EXPECT_FALSE(seen(paid_));
}

}  // namespace
}  // namespace cloverhub::testing
