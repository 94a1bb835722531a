/*
 * Registers the events routes by delegating to the API layer.
 */
#include "events/routes.hpp"

namespace cloverhub::events {

void register_routes(router& routes, const std::shared_ptr<service_context>& context)
{
    api::add_event_routes(routes, context);
}

}  // namespace cloverhub::events
