#include "service_routes.hpp"

#include <nlohmann/json.hpp>

namespace cloverhub {

namespace {

api_response health(const route_context&)
{
    return json_response(200, {{"success", true}});
}

}  // namespace

router make_service_router()
{
    router routes;
    // The desktop client probes with POST as well as GET, so both are answered.
    routes.add("GET", "/health", health);
    routes.add("POST", "/health", health);
    return routes;
}

}  // namespace cloverhub
