#pragma once

#include "commerce/checkout_signature.hpp"
#include "commerce/subscription_store.hpp"
#include "post_fixture.hpp"
#include "test_client.hpp"

#include <fstream>
#include <string>

namespace cloverhub::testing {

/// The community of post_server with the checkout pages of the service's own payment provider,
/// whose event secret the tests know so that they can replay and forge events.
class commerce_server : public post_server {
protected:
    static constexpr std::string_view secret = "test-secret-of-the-checkout-provider-32+";

    void SetUp() override
    {
        secret_file_ =
            std::filesystem::temp_directory_path() / ("cloverhub-checkout-secret-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::ofstream{secret_file_} << secret;
        options_.checkout_secret_file = secret_file_;
        // Tests move the clock past whole billing periods; sign-ins must outlast them.
        options_.access_token_seconds = 400LL * 24 * 60 * 60;
        options_.refresh_token_days = 400;
        post_server::SetUp();
    }

    void TearDown() override
    {
        post_server::TearDown();
        std::filesystem::remove(secret_file_);
    }

    [[nodiscard]] std::string community_path(const std::string& rest) const
    {
        return "/api/community/" + community_ + rest;
    }

    /// Starts a checkout and returns the answer.
    api_reply checkout(const user& who, const std::string& kind_path, const nlohmann::json& body)
    {
        return call(
            {boost::beast::http::verb::post, "/api/stripe/checkout/" + community_ + kind_path, body, who.token});
    }

    /// Starts a plan checkout that must succeed and returns the page's path on this service.
    std::string plan_page(const user& who, const std::string& plan_id, const std::string& interval = "month")
    {
        const auto answer = checkout(who, "", {{"billingPlanId", plan_id}, {"billingInterval", interval}});
        EXPECT_EQ(answer.status, 200u) << answer.body.dump();
        return page_path(answer.body.value("checkoutUrl", ""));
    }

    /// The path of a checkout address, which must be on this service.
    [[nodiscard]] std::string page_path(const std::string& url) const
    {
        const auto origin = context_->public_url();
        EXPECT_TRUE(url.starts_with(origin + "/checkout/")) << url;
        return url.substr(std::min(url.size(), origin.size()));
    }

    /// Sends a request to a checkout page, which answers HTML or a redirect.
    test_response page(boost::beast::http::verb method, const std::string& path)
    {
        test_connection connection{port()};
        auto request = make_request(method, path);
        if (method == boost::beast::http::verb::post) {
            request.set(boost::beast::http::field::content_type, "application/x-www-form-urlencoded");
        }
        return connection.exchange(std::move(request));
    }

    /// Presses "Pay" and returns where the buyer is sent.
    std::string pay(const std::string& path)
    {
        const auto answer = page(boost::beast::http::verb::post, path + "/pay");
        EXPECT_EQ(answer.result_int(), 303u) << answer.body();
        return std::string{answer[boost::beast::http::field::location]};
    }

    /// Buys the plan through its checkout page.
    void subscribe_through_checkout(const user& who, const std::string& plan_id, const std::string& interval = "month")
    {
        pay(plan_page(who, plan_id, interval));
    }

    api_reply my_subscriptions(const user& who)
    {
        return call({boost::beast::http::verb::get, "/api/stripe/my-subscriptions", {}, who.token});
    }

    nlohmann::json home(const user& who)
    {
        return call({boost::beast::http::verb::get, community_path("/home"), {}, who.token}).body["community"];
    }

    /// Adds a paid plan with a price, and optionally a yearly price and a trial.
    void add_priced_plan(const std::string& id, std::int64_t monthly_cents,
                         std::optional<std::int64_t> yearly_cents = {}, std::int64_t trial_days = 0)
    {
        store::billing_plan_record plan;
        plan.id = id;
        plan.community_id = community_;
        plan.name = id;
        plan.price_monthly_cents = monthly_cents;
        plan.price_yearly_cents = yearly_cents;
        plan.trial_days = trial_days;
        store::billing_plan_store{context_->db()}.create(plan, 0);
    }

    /// How many rows a table holds, to show that a refusal stored nothing.
    std::int64_t rows_of(const std::string& table)
    {
        auto count = context_->db().prepare("SELECT COUNT(*) FROM " + table);
        count.step();
        return count.integer(0);
    }

private:
    std::filesystem::path secret_file_;
};

}  // namespace cloverhub::testing
