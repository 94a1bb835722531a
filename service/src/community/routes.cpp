/*
 * Registers all community endpoints on the router by calling each area's route function in turn,
 * all sharing the same service context.
 */
#include "community/routes.hpp"

namespace cloverhub::community {

void register_routes(router& routes, const std::shared_ptr<service_context>& context)
{
    api::add_community_routes(routes, context);
    api::add_member_routes(routes, context);
    api::add_feed_routes(routes, context);
    api::add_dashboard_routes(routes, context);
    api::add_link_page_routes(routes, context);
    api::add_welcome_page_routes(routes, context);
}

}  // namespace cloverhub::community
