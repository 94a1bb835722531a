#include "commerce/billing_plan_views.hpp"
#include "commerce/routes.hpp"
#include "common/api_error.hpp"
#include "common/authentication.hpp"
#include "common/request_info.hpp"
#include "community/community_store.hpp"

namespace cloverhub::api {

namespace {

// Members and administrators read every plan, inactive ones included, as the plan editor needs.
api_response list_plans(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    const auto key = decode_segment(route.params.at("communityId"));
    store::community_store communities{context.db()};
    const auto community = key ? communities.find(*key) : std::nullopt;
    if (!community) {
        throw api_error{404, "Community not found."};
    }
    if (!communities.role_of(community->id, caller.user_id)) {
        throw api_error{403, "Join the community to see its plans."};
    }
    return json_response(200, {{"success", true}, {"plans", billing_plans_json(context.db(), community->id, false)}});
}

}  // namespace

void add_billing_plan_routes(router& routes, const std::shared_ptr<service_context>& context)
{
    const auto bind = context_binder(context);
    routes.add("GET", "/api/community/{communityId}/billing-plans", bind(list_plans));
}

}  // namespace cloverhub::api
