/*
 * Registers the upload routes by passing the router and shared context to add_upload_routes.
 */
#include "uploads/routes.hpp"

namespace cloverhub::uploads {

void register_routes(router& routes, const std::shared_ptr<service_context>& context)
{
    api::add_upload_routes(routes, context);
}

}  // namespace cloverhub::uploads
