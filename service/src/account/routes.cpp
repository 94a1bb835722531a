/*
 * Registers the account endpoints by passing the router and shared context to each group's add
 * function in turn.
 */
#include "account/routes.hpp"

namespace cloverhub::account {

void register_routes(router& routes, const std::shared_ptr<service_context>& context)
{
    api::add_auth_routes(routes, context);
    api::add_user_routes(routes, context);
    api::add_social_routes(routes, context);
    api::add_dev_routes(routes, context);
}

}  // namespace cloverhub::account
