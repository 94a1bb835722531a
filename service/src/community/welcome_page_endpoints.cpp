#include "commerce/billing_plan_store.hpp"
#include "common/api_error.hpp"
#include "common/json_input.hpp"
#include "common/request_info.hpp"
#include "community/community_access.hpp"
#include "community/routes.hpp"
#include "community/welcome_page_store.hpp"
#include "posts/post_limits.hpp"

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;
using store::community_role;

constexpr std::string_view admins_only = "Only the community's administrators can edit its welcome pages.";

nlohmann::json welcome_page_json(const store::welcome_page_record& page)
{
    return {{"id", page.id},
            {"communityId", page.community_id},
            {"planId", page.plan_id ? nlohmann::json(*page.plan_id) : nlohmann::json(nullptr)},
            {"content", page.content},
            {"isEnabled", page.is_enabled},
            {"updatedAt", page.updated_at}};
}

api_response list_pages(service_context& context, const route_context& route)
{
    const auto access = require_community_role(context, route, community_role::admin, admins_only);
    auto pages = nlohmann::json::array();
    for (const auto& page : store::welcome_page_store{context.db()}.all(access.community.id)) {
        pages.push_back(welcome_page_json(page));
    }
    return json_response(200, {{"success", true}, {"welcomePages", std::move(pages)}});
}

// The page of a plan, or without planId the one for visitors and free members.
api_response get_or_create(service_context& context, const route_context& route)
{
    const auto access = require_community_role(context, route, community_role::admin, admins_only);
    auto plan_id = query_parameter(route.request, "planId");
    if (plan_id && plan_id->empty()) plan_id.reset();
    if (plan_id) {
        const auto plan = store::billing_plan_store{context.db()}.find(*plan_id);
        if (!plan || plan->community_id != access.community.id) {
            throw api_error{404, "Plan not found."};
        }
    }
    const auto page =
        store::welcome_page_store{context.db()}.get_or_create(access.community.id, plan_id, context.now_ms());
    return json_response(200, {{"success", true}, {"welcomePage", welcome_page_json(page)}});
}

api_response update_page(service_context& context, const route_context& route)
{
    const auto access = require_community_role(context, route, community_role::admin, admins_only);
    const auto key = decode_segment(route.params.at("welcomePageId"));
    store::welcome_page_store pages{context.db()};
    const auto page = key ? pages.find(*key) : std::nullopt;
    if (!page || page->community_id != access.community.id) {
        throw api_error{404, "Welcome page not found."};
    }
    const json_input body{route.request};
    const auto content = body.optional_string("content").value_or(page->content);
    if (content.size() > posts::limits::max_content_bytes) {
        throw api_error{413, "The welcome page is too long."};
    }
    const auto enabled = body.optional_bool("isEnabled").value_or(page->is_enabled);
    pages.update(page->id, content, enabled, context.now_ms());
    return json_response(200, {{"success", true}, {"welcomePage", welcome_page_json(*pages.find(page->id))}});
}

}  // namespace

void add_welcome_page_routes(router& routes, const context_ptr& context)
{
    const auto bind = context_binder(context);
    const std::string base = "/api/community/{communityId}/welcome-pages";
    routes.add("GET", base, bind(list_pages));
    routes.add("GET", base + "/edit", bind(get_or_create));
    routes.add("PUT", base + "/{welcomePageId}", bind(update_page), 4 * posts::limits::max_content_bytes);
}

}  // namespace cloverhub::api
