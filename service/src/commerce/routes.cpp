#include "commerce/routes.hpp"

namespace cloverhub::commerce {

void register_routes(router& routes, const std::shared_ptr<service_context>& context)
{
    api::add_billing_plan_routes(routes, context);
}

}  // namespace cloverhub::commerce
