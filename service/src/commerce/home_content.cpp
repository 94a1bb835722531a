/*
 * Fills the commerce fields of a community home response for an optional signed-in viewer. These
 * are the viewer's subscription, plan and trial use, the products and content on sale with a
 * per-item bought flag, and the affiliate programme's state.
 */
#include "commerce/home_content.hpp"

#include "commerce/affiliate_store.hpp"
#include "commerce/billing_plan_views.hpp"
#include "commerce/product_store.hpp"
#include "commerce/product_views.hpp"
#include "commerce/purchasable_content.hpp"
#include "commerce/subscription_store.hpp"

namespace cloverhub::commerce {

void add_home_content(nlohmann::json& home, service_context& context, const store::community_record& community,
                      const std::optional<api::identity>& caller)
{
    store::subscription_store subscriptions{context.db()};
    // Without a caller, every viewer-specific field comes out null or false and no lookup for the
    // viewer runs.
    const auto held = caller ? subscriptions.current(community.id, caller->user_id) : std::nullopt;
    // Null both when there is no subscription and when the subscription has no plan, as after its
    // plan was deleted.
    home["userBillingPlanId"] = held && held->plan_id ? nlohmann::json(*held->plan_id) : nlohmann::json(nullptr);
    home["userHasSubscription"] = held.has_value();
    home["userHasUsedTrial"] = caller && subscriptions.has_used_trial(community.id, caller->user_id);

    // Shared by products and content; anonymous viewers never count as having bought anything.
    const auto bought = [&](std::string_view kind, std::string_view id) {
        return caller && subscriptions.has_bought(caller->user_id, kind, id);
    };
    auto products = nlohmann::json::array();
    for (const auto& product : store::product_store{context.db()}.on_sale(community.id)) {
        products.push_back(api::shop_product_json(product, bought(store::product_item, product.id)));
    }
    // Set after the loop, so it equals the number of products returned by on_sale.
    home["digitalProductCount"] = products.size();
    home["digitalProducts"] = std::move(products);

    auto items = nlohmann::json::array();
    for (const auto& item : content_on_sale(context.db(), community.id, context.now_ms())) {
        // thumbnailUrl is JSON null when the item has none, and the price is sent in dollars.
        items.push_back({{"contentType", item.kind_name},
                         {"contentTypeValue", item.kind},
                         {"contentId", item.id},
                         {"title", item.title},
                         {"description", item.description},
                         {"thumbnailUrl", item.thumbnail_url ? nlohmann::json(*item.thumbnail_url) : nlohmann::json()},
                         {"price", api::dollars(item.price_cents)},
                         {"isPurchased", bought(item.kind, item.id)}});
    }
    home["shopContentItems"] = std::move(items);

    const auto affiliate = store::affiliate_store{context.db()}.settings(community.id);
    home["affiliateEnabled"] = affiliate.enabled;
    home["affiliateCookieDurationDays"] = affiliate.cookie_duration_days;
}

}  // namespace cloverhub::commerce
