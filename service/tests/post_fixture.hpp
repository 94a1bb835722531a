#pragma once

#include "commerce/billing_plan_store.hpp"
#include "commerce/subscription_store.hpp"
#include "community_fixture.hpp"
#include "upload_form.hpp"

#include <string>

namespace cloverhub::testing {

/// The community of community_server with helpers for its posts: `owner_` administers it,
/// `member_` is a free member, `paid_` a paid member who subscribes to no plan until a test
/// says so, and `outsider_` belongs nowhere.
class post_server : public community_server {
protected:
    post_server() : community_server("Publishers", "outsider@example.com", "Otto") {}

    [[nodiscard]] std::string posts_path() const { return "/api/community/" + community_ + "/posts"; }
    [[nodiscard]] std::string post_path(const std::string& id) const { return posts_path() + "/" + id; }

    /// A body that creates a free, published post with the given title.
    static nlohmann::json published(const std::string& title)
    {
        return {{"title", title},
                {"excerpt", "About " + title},
                {"content", "<h2>" + title + "</h2><p>Body of " + title + ".</p>"},
                {"isFree", true},
                {"status", 1}};
    }

    /// Creates a post as the owner (or another writer) and returns the stored form.
    nlohmann::json create_post(const nlohmann::json& body, const user& writer)
    {
        const auto answer = call({boost::beast::http::verb::post, posts_path(), body, writer.token});
        EXPECT_EQ(answer.status, 200u) << answer.body.dump();
        return answer.body["post"];
    }
    nlohmann::json create_post(const nlohmann::json& body) { return create_post(body, owner_); }

    /// Creates another community, which `outsider_` owns, and returns its id.
    std::string other_community()
    {
        const auto created =
            call({boost::beast::http::verb::post, "/api/community",
                  nlohmann::json{{"name", "Elsewhere"}, {"description", std::string(120, 'e')}, {"category", "Tech"}},
                  outsider_.token});
        EXPECT_EQ(created.status, 200u) << created.body.dump();
        return created.body["community"]["id"];
    }

    /// Adds a paid plan with the given id to a community (this one when none is named).
    void add_plan(const std::string& id, std::string community_id = {})
    {
        store::billing_plan_record plan;
        plan.id = id;
        plan.community_id = community_id.empty() ? community_ : std::move(community_id);
        plan.name = id;
        store::billing_plan_store{context_->db()}.create(plan, 0);
    }

    /// Gives the user an active subscription to the plan.
    void subscribe(const user& who, const std::string& plan_id)
    {
        store::subscription_record subscription;
        subscription.community_id = community_;
        subscription.user_id = who.id;
        subscription.plan_id = plan_id;
        subscription.amount_cents = 1500;
        subscription.billing_interval = "month";
        subscription.status = "active";
        store::subscription_store{context_->db()}.add(subscription);
    }

    /// Uploads a PNG through the given endpoint and returns the answer.
    api_reply upload_png(const std::string& path, const user& who)
    {
        return call({boost::beast::http::verb::post,
                     path,
                     std::nullopt,
                     who.token,
                     {{"Content-Type", upload_form_type}},
                     upload_form(png_bytes)});
    }
};

}  // namespace cloverhub::testing
