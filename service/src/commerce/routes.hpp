#pragma once

#include "commerce/checkout_provider.hpp"
#include "common/route_binding.hpp"

#include <memory>

namespace cloverhub::api {

using commerce_context = std::shared_ptr<service_context>;
using checkout_provider_ptr = std::shared_ptr<const commerce::checkout_provider>;

/// A community's billing plans: members read them, administrators write, delete and reorder them.
void add_billing_plan_routes(router& routes, const commerce_context& context);
/// What each plan unlocks, for administrators.
void add_plan_content_routes(router& routes, const commerce_context& context);
/// Starting a checkout of a plan, a product or a piece of content, and the provider's events.
void add_checkout_routes(router& routes, const commerce_context& context, const checkout_provider_ptr& provider);
/// The provider's checkout pages, as this service serves them.
void add_checkout_page_routes(router& routes, const commerce_context& context, const checkout_provider_ptr& provider);
/// The signed-in member's own subscriptions and purchases.
void add_subscription_routes(router& routes, const commerce_context& context);
/// The owner's payment account, figures and subscription list, and the platform's fee.
void add_payment_routes(router& routes, const commerce_context& context);
/// A community's digital products.
void add_product_routes(router& routes, const commerce_context& context);
/// The affiliate programme.
void add_affiliate_routes(router& routes, const commerce_context& context);

}  // namespace cloverhub::api

namespace cloverhub::commerce {

/// Registers every commerce endpoint and the provider's checkout pages. Throws
/// std::invalid_argument when the provider's secret file cannot be used.
void register_routes(router& routes, const std::shared_ptr<service_context>& context);

}  // namespace cloverhub::commerce
