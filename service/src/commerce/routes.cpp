/*
 * Opens the checkout provider once from the service options and hands the same instance to the
 * checkout and checkout-page routes. If opening throws, no commerce route is registered.
 */
#include "commerce/routes.hpp"

namespace cloverhub::commerce {

void register_routes(router& routes, const std::shared_ptr<service_context>& context)
{
    const auto provider = checkout_provider::open(context->options());
    api::add_billing_plan_routes(routes, context);
    api::add_plan_content_routes(routes, context);
    api::add_checkout_routes(routes, context, provider);
    api::add_checkout_page_routes(routes, context, provider);
    api::add_subscription_routes(routes, context);
    api::add_payment_routes(routes, context);
    api::add_product_routes(routes, context);
    api::add_affiliate_routes(routes, context);
}

}  // namespace cloverhub::commerce
