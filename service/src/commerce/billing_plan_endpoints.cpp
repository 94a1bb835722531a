/*
 * Serves the HTTP routes for a community's billing plans: listing them for members, and creating,
 * editing, deleting and reordering them for administrators. Each handler checks the caller first,
 * through require_identity with a role lookup or through require_admin. Handlers that take a plan
 * from the path then resolve it against that community with path_plan before touching the store.
 * create_plan and update_plan share read_plan, which validates the JSON body field by field and
 * throws api_error with status 400 on bad input before any store write. Responses build plan JSON
 * through the billing plan views.
 */
#include "commerce/billing_plan_views.hpp"
#include "commerce/commerce_input.hpp"
#include "commerce/commerce_limits.hpp"
#include "commerce/routes.hpp"
#include "common/api_error.hpp"
#include "common/authentication.hpp"
#include "common/request_info.hpp"
#include "community/community_access.hpp"
#include "community/community_store.hpp"

#include <algorithm>
#include <set>

namespace cloverhub::api {

namespace {

namespace limits = commerce::limits;

// Members and administrators read every plan, inactive ones included, as the plan editor needs.
api_response list_plans(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    const auto key = decode_segment(route.params.at("communityId"));
    store::community_store communities{context.db()};
    // An undecodable community segment and an unknown community both answer 404.
    const auto community = key ? communities.find(*key) : std::nullopt;
    if (!community) {
        throw api_error{404, "Community not found."};
    }
    // Any role in the community admits the caller; a user with no role gets 403.
    if (!communities.role_of(community->id, caller.user_id)) {
        throw api_error{403, "Join the community to see its plans."};
    }
    return json_response(200, {{"success", true}, {"plans", billing_plans_json(context.db(), community->id, false)}});
}

community_access require_admin(service_context& context, const route_context& route)
{
    return require_community_role(context, route, store::community_role::admin,
                                  "Only the community's administrators can change its plans.");
}

store::billing_plan_record path_plan(service_context& context, const route_context& route,
                                     const community_access& access)
{
    const auto id = decode_segment(route.params.at("planId"));
    auto plan = id ? store::billing_plan_store{context.db()}.find(*id) : std::nullopt;
    // A plan belonging to another community answers 404 as if it did not exist, so an
    // administrator cannot reach another community's plan through their own community's path.
    if (!plan || plan->community_id != access.community.id) {
        throw api_error{404, "Plan not found."};
    }
    return std::move(*plan);
}

std::vector<std::string> read_features(const json_input& body)
{
    const auto& object = body.object();
    const auto found = object.find("features");
    // An absent or null field means no features. Because read_plan always assigns the result, this
    // clears any stored list on an update.
    if (found == object.end() || found->is_null()) return {};
    // The size limit counts the entries before blank ones are dropped.
    if (!found->is_array() || found->size() > limits::max_features) {
        throw api_error{400, "The field 'features' must be a list of at most 30 lines."};
    }
    std::vector<std::string> features;
    for (const auto& line : *found) {
        if (!line.is_string()) throw api_error{400, "The field 'features' must be a list of texts."};
        // Lines are trimmed before the length check, and lines that are empty after trimming are
        // skipped rather than refused.
        auto text = trim(line.get<std::string>());
        if (character_count(text) > limits::max_feature_characters) {
            throw api_error{400, "A feature line is too long."};
        }
        if (!text.empty()) features.push_back(std::move(text));
    }
    return features;
}

// Fills the plan from the write body; the plan's kind (free or paid) is already set.
void read_plan(const json_input& body, store::billing_plan_record& plan)
{
    // The name is required on every write, edits included.
    auto name = bounded_text(body, "name", limits::max_name_characters);
    if (!name) throw api_error{400, "Name is required"};
    plan.name = std::move(*name);
    plan.description = bounded_text(body, "description", limits::max_description_characters).value_or("");
    plan.features = read_features(body);
    plan.badge_label = bounded_text(body, "badgeLabel", limits::max_badge_characters);
    // isActive defaults to true, so an edit that omits it reactivates the plan. An omitted
    // sortOrder instead keeps the value the plan already has.
    plan.is_active = body.optional_bool("isActive").value_or(true);
    plan.sort_order = optional_count(body, "sortOrder", 0, 1'000'000).value_or(plan.sort_order);
    if (plan.is_free) {
        // A free plan never charges, whatever the form sent.
        plan.price_monthly_cents = 0;
        plan.price_yearly_cents.reset();
        plan.trial_days = 0;
        return;
    }
    // A paid plan needs a positive monthly price; a missing priceMonthly reads as 0 and is
    // refused.
    plan.price_monthly_cents = optional_cents(body, "priceMonthly").value_or(0);
    if (plan.price_monthly_cents <= 0) {
        throw api_error{400, "Monthly price must be greater than $0 for paid plans"};
    }
    plan.price_yearly_cents = optional_cents(body, "priceYearly");
    // A yearly price of 0 means no yearly price, which the store writes as NULL.
    if (plan.price_yearly_cents == 0) plan.price_yearly_cents.reset();
    plan.trial_days = optional_count(body, "trialDays", 0, limits::max_trial_days).value_or(0);
}

api_response create_plan(service_context& context, const route_context& route)
{
    const auto access = require_admin(context, route);
    const json_input body{route.request};
    store::billing_plan_store plans{context.db()};
    // The limit counts inactive plans too, since active_only is false.
    const auto existing = plans.for_community(access.community.id, false);
    if (existing.size() >= limits::max_plans) {
        throw api_error{400, "A community can offer at most 50 plans."};
    }
    store::billing_plan_record plan;
    plan.community_id = access.community.id;
    // The kind is read only here. update_plan starts from the stored plan, so a plan never
    // switches between free and paid.
    plan.is_free = body.optional_bool("isFree").value_or(false);
    // Places the new plan after the existing ones: with three plans already, it gets 3, unless
    // sortOrder in the body sets another value.
    plan.sort_order = static_cast<std::int64_t>(existing.size());
    read_plan(body, plan);
    const auto created = plans.create(plan, context.now_ms());
    return json_response(200, {{"success", true}, {"message", "Plan created."}, {"plan", billing_plan_json(created)}});
}

api_response update_plan(service_context& context, const route_context& route)
{
    const auto access = require_admin(context, route);
    auto plan = path_plan(context, route, access);
    // The body is read onto the stored plan, so its id, community, kind and creation time come
    // from the database.
    read_plan(json_input{route.request}, plan);
    store::billing_plan_store{context.db()}.update(plan);
    return json_response(200, {{"success", true}, {"message", "Plan saved."}});
}

api_response delete_plan(service_context& context, const route_context& route)
{
    const auto access = require_admin(context, route);
    const auto plan = path_plan(context, route, access);
    store::billing_plan_store plans{context.db()};
    // Deleting it would leave paying members on a plan nobody can see; it can be deactivated instead.
    if (plans.running_subscriptions(plan.id) > 0) {
        throw api_error{409, "Members subscribe to this plan. Deactivate it instead of deleting it."};
    }
    plans.remove(plan.id);
    return json_response(200, {{"success", true}, {"message", "Plan deleted."}});
}

api_response reorder_plans(service_context& context, const route_context& route)
{
    const auto access = require_admin(context, route);
    const json_input body{route.request};
    // A missing planIds reads as JSON null, which fails the array test and leaves ids empty.
    const auto& list = body.object().contains("planIds") ? body.object()["planIds"] : nlohmann::json();
    store::billing_plan_store plans{context.db()};
    std::set<std::string> known;
    for (const auto& plan : plans.for_community(access.community.id, false)) known.insert(plan.id);
    std::vector<std::string> ids;
    // Only a list exactly as long as the community's plan list is considered, and each element
    // must be a string naming one of those plans.
    if (list.is_array() && list.size() == known.size()) {
        for (const auto& id : list) {
            if (id.is_string() && known.contains(id.get<std::string>())) ids.push_back(id.get<std::string>());
        }
    }
    // Duplicates are caught by comparing the size against a set. For plans a and b, [a, a] passes
    // the length check, but its set has one element, so it is refused. A community with no plans
    // accepts an empty or missing list.
    if (ids.size() != known.size() || std::set<std::string>(ids.begin(), ids.end()).size() != ids.size()) {
        throw api_error{400, "The field 'planIds' must list every plan of the community once."};
    }
    // All position updates run in one transaction, committed after reorder returns.
    store::transaction work{context.db()};
    plans.reorder(ids);
    work.commit();
    return json_response(200,
                         {{"success", true}, {"plans", billing_plans_json(context.db(), access.community.id, false)}});
}

}  // namespace

void add_billing_plan_routes(router& routes, const std::shared_ptr<service_context>& context)
{
    // Each handler is bound to the shared service context. The two {planId} routes carry the
    // segment that path_plan decodes.
    const auto bind = context_binder(context);
    const std::string base = "/api/community/{communityId}/billing-plans";
    routes.add("GET", base, bind(list_plans));
    routes.add("POST", base, bind(create_plan));
    routes.add("PUT", base + "/reorder", bind(reorder_plans));
    routes.add("PUT", base + "/{planId}", bind(update_plan));
    routes.add("DELETE", base + "/{planId}", bind(delete_plan));
}

}  // namespace cloverhub::api
