/*
 * Serves the administrator routes under a community's members path: a filtered, paged list with
 * stats, reading one member, changing roles, removing, blocking and unblocking, revenue and
 * subscription views, cancelling at period end, and a CSV export. Every handler first passes
 * `require_admin`, either directly or through `require_managed_member`, which also loads the
 * member named in the path from that same community. Removing and blocking cancel the member's
 * subscriptions and change the membership inside one transaction. Nothing is committed unless both
 * steps succeed.
 */
#include "commerce/billing_plan_views.hpp"
#include "commerce/subscription_store.hpp"
#include "common/api_error.hpp"
#include "common/json_input.hpp"
#include "common/request_info.hpp"
#include "common/views.hpp"
#include "community/member_store.hpp"
#include "community/member_views.hpp"
#include "community/routes.hpp"
#include "messaging/chat_access.hpp"

#include <chrono>

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;
using store::community_role;

// Page sizes of the member list: what a client gets when it names none, and the most it may ask for.
constexpr int default_page_size = 25;
constexpr int max_page_size = 100;
// Highest page number a request may ask for.
constexpr int max_page = 1'000'000;

/// An administrator of the path's community and the membership named in the path.
struct managed_member {
    community_caller admin;
    store::member_row member;

    // Compares user ids, so it catches an administrator acting on their own membership.
    [[nodiscard]] bool is_self() const { return member.user_id == admin.caller.user_id; }
};

managed_member require_managed_member(service_context& context, const route_context& route)
{
    // The admin check runs before the member lookup. The lookup is limited to the admin's
    // community, so a member id from another community gives 404.
    auto admin = require_admin(context, route);
    const auto key = decode_segment(route.params.at("memberId"));
    auto member = key ? store::member_store{context.db()}.find(admin.community.id, *key) : std::nullopt;
    if (!member) {
        throw api_error{404, "Member not found."};
    }
    return {std::move(admin), std::move(*member)};
}

// Removing and blocking apply to anyone but the owner and the administrator doing it.
void require_other_than_owner_and_self(const managed_member& target, std::string_view verb, std::string_view done)
{
    // The owner test comes first, so an owner acting on themselves gets the owner message. `verb`
    // and `done` only fill in the texts, for example "remove" and "removed".
    if (target.member.role == community_role::owner) {
        throw api_error{400, "The owner cannot be " + std::string{done} + "."};
    }
    if (target.is_self()) {
        throw api_error{400, "You cannot " + std::string{verb} + " yourself."};
    }
}

std::int64_t month_start_ms(std::int64_t now_ms)
{
    using namespace std::chrono;
    const year_month_day today{floor<days>(sys_time<milliseconds>{milliseconds{now_ms}})};
    // Gives 00:00 UTC on the first day of the month holding now; any instant in mid-May gives the
    // start of May 1 in ms.
    const sys_days first{today.year() / today.month() / 1d};
    return duration_cast<milliseconds>(first.time_since_epoch()).count();
}

store::member_group group_of(const std::optional<std::string>& stats_filter)
{
    // Matching is exact and case-sensitive, and a missing or empty value means everyone.
    if (!stats_filter || stats_filter->empty()) return store::member_group::everyone;
    if (*stats_filter == "admins") return store::member_group::admins;
    if (*stats_filter == "paid") return store::member_group::paid;
    if (*stats_filter == "newThisMonth") return store::member_group::new_this_month;
    throw api_error{400, "The field 'statsFilter' must be \"admins\", \"paid\" or \"newThisMonth\"."};
}

std::optional<community_role> role_filter(const std::optional<std::string>& role)
{
    if (!role || role->empty()) return std::nullopt;
    // Accepts exactly one digit from 0 to 3, so "10", "-1" and " 2" are rejected rather than cast.
    if (role->size() == 1 && (*role)[0] >= '0' && (*role)[0] <= '3') {
        return static_cast<community_role>((*role)[0] - '0');
    }
    throw api_error{400, "The field 'role' must be 0, 1, 2 or 3."};
}

api_response list_members(service_context& context, const route_context& route)
{
    const auto admin = require_admin(context, route);
    store::member_filter filter;
    filter.search = trim(query_parameter(route.request, "search").value_or(""));
    filter.role = role_filter(query_parameter(route.request, "role"));
    // Only the exact text "true" sets the blocked filter; any other value, or none, leaves it
    // false.
    filter.blocked = query_parameter(route.request, "isBlocked").value_or("") == "true";
    filter.group = group_of(query_parameter(route.request, "statsFilter"));
    // The same month start feeds both the newThisMonth group and the stats below, so they agree on
    // where the month begins.
    filter.month_start_ms = month_start_ms(context.now_ms());
    filter.page = positive_query_parameter(route.request, "page", 1, max_page);
    filter.page_size = positive_query_parameter(route.request, "pageSize", default_page_size, max_page_size);
    store::member_store members{context.db()};
    const auto page = members.list(admin.community.id, filter);
    auto rows = nlohmann::json::array();
    for (const auto& member : page.members) rows.push_back(member_json(member));
    // The stats are given only the community and the month start, so search, role and group do not
    // affect them. totalCount is the filtered count.
    return json_response(200, {{"success", true},
                               {"members", rows},
                               {"totalCount", page.total_count},
                               {"stats", member_stats_json(members.stats(admin.community.id, filter.month_start_ms))}});
}

api_response get_member(service_context& context, const route_context& route)
{
    const auto target = require_managed_member(context, route);
    return json_response(200, {{"success", true}, {"member", member_json(target.member)}});
}

// Administrators move members between member and administrator; the owner's role and paid
// memberships (which billing manages) stay as they are.
api_response update_member(service_context& context, const route_context& route)
{
    const auto target = require_managed_member(context, route);
    const json_input body{route.request};
    // The role must be a JSON integer equal to member's or admin's value; a string such as "2" is
    // rejected.
    const auto role = body.object().find("role");
    if (role == body.object().end() || !role->is_number_integer() ||
        (role->get<int>() != static_cast<int>(community_role::member) &&
         role->get<int>() != static_cast<int>(community_role::admin))) {
        throw api_error{400, "The role must be 0 (member) or 2 (administrator)."};
    }
    // Once the body is valid, the checks run in this order: self, owner, blocked, paid member. The
    // request fails on the first one that applies.
    if (target.is_self()) throw api_error{400, "You cannot change your own role."};
    if (target.member.role == community_role::owner) throw api_error{400, "The owner role cannot be changed."};
    if (target.member.blocked_at) throw api_error{400, "Unblock this member before changing their role."};
    if (target.member.role == community_role::paid_member) {
        throw api_error{400, "Paid membership is managed through billing."};
    }
    store::member_store{context.db()}.set_role(target.member.id, static_cast<community_role>(role->get<int>()));
    return json_response(200, {{"success", true}, {"message", "Member updated."}});
}

api_response remove_member(service_context& context, const route_context& route)
{
    const auto target = require_managed_member(context, route);
    require_other_than_owner_and_self(target, "remove", "removed");
    if (target.member.blocked_at) {
        // Removing would lift the block, since a removed member may join again.
        throw api_error{409, "This member is blocked; unblock them first."};
    }
    // Subscriptions are cancelled before the membership row is removed, both in one transaction;
    // if either step throws, commit is never reached.
    store::transaction work{context.db()};
    store::subscription_store{context.db()}.cancel_all(target.admin.community.id, target.member.user_id,
                                                       context.now_ms());
    store::member_store{context.db()}.remove(target.member.id);
    work.commit();
    return json_response(200, {{"success", true}, {"message", "Member removed."}});
}

api_response block_member(service_context& context, const route_context& route)
{
    const auto target = require_managed_member(context, route);
    require_other_than_owner_and_self(target, "block", "blocked");
    // An already blocked member gets 409 before any subscription is touched.
    if (target.member.blocked_at) throw api_error{409, "This member is already blocked."};
    store::transaction work{context.db()};
    store::subscription_store{context.db()}.cancel_all(target.admin.community.id, target.member.user_id,
                                                       context.now_ms());
    store::member_store{context.db()}.block(target.member.id, context.now_ms());
    work.commit();
    return json_response(200, {{"success", true}, {"message", "Member blocked."}});
}

api_response unblock_member(service_context& context, const route_context& route)
{
    const auto target = require_managed_member(context, route);
    if (!target.member.blocked_at) throw api_error{409, "This member is not blocked."};
    // Only the block is cleared; subscriptions cancelled when the member was blocked are not
    // restored here.
    store::member_store{context.db()}.unblock(target.member.id);
    return json_response(200, {{"success", true}, {"message", "Member unblocked."}});
}

api_response member_revenue(service_context& context, const route_context& route)
{
    const auto target = require_managed_member(context, route);
    auto payments = nlohmann::json::array();
    for (const auto& payment :
         store::subscription_store{context.db()}.payments(target.admin.community.id, target.member.user_id)) {
        payments.push_back(payment_json(payment));
    }
    // Falls back to the email when both name parts are empty; trimming drops the space added
    // between them.
    auto name = trim(target.member.first_name + " " + target.member.last_name);
    return json_response(200, {{"success", true},
                               {"memberName", name.empty() ? target.member.email : name},
                               {"totalRevenue", dollars(target.member.total_revenue_cents)},
                               {"payments", payments}});
}

api_response member_subscription(service_context& context, const route_context& route)
{
    const auto target = require_managed_member(context, route);
    // `current` may find no subscription; what the response then holds depends on
    // subscription_json.
    return json_response(200, {{"success", true},
                               {"subscription", subscription_json(store::subscription_store{context.db()}.current(
                                                    target.admin.community.id, target.member.user_id))}});
}

// The member keeps access until the period they paid for ends.
api_response cancel_subscription(service_context& context, const route_context& route)
{
    const auto target = require_managed_member(context, route);
    store::subscription_store subscriptions{context.db()};
    const auto current = subscriptions.current(target.admin.community.id, target.member.user_id);
    // Unlike the read above, cancelling needs a current subscription and answers 404 without one.
    if (!current) {
        throw api_error{404, "This member has no active subscription."};
    }
    return json_response(200, {{"success", true},
                               {"message", "The subscription ends with its current period."},
                               {"subscription", subscription_json(subscriptions.cancel_at_period_end(*current))}});
}

api_response export_members(service_context& context, const route_context& route)
{
    const auto admin = require_admin(context, route);
    api_response response;
    // The export takes every member of the community through `everyone`; no list filter applies.
    response.body = members_csv(store::member_store{context.db()}.everyone(admin.community.id));
    response.set_header("Content-Type", "text/csv; charset=utf-8");
    // The file name uses the first ten characters of iso_time's text for now.
    response.set_header("Content-Disposition",
                        "attachment; filename=\"members-" + iso_time(context.now_ms()).substr(0, 10) + ".csv\"");
    return response;
}

}  // namespace

void add_member_routes(router& routes, const context_ptr& context)
{
    const auto bind = context_binder(context);
    const std::string base = "/api/community/{communityId}/members";
    routes.add("GET", base, bind(list_members));
    routes.add("GET", base + "/export", bind(export_members));
    routes.add("GET", base + "/{memberId}", bind(get_member));
    routes.add("PUT", base + "/{memberId}", bind(update_member));
    routes.add("DELETE", base + "/{memberId}", bind(remove_member));
    routes.add("POST", base + "/{memberId}/block", bind(block_member));
    routes.add("POST", base + "/{memberId}/unblock", bind(unblock_member));
    routes.add("GET", base + "/{memberId}/revenue", bind(member_revenue));
    routes.add("GET", base + "/{memberId}/subscription", bind(member_subscription));
    routes.add("POST", base + "/{memberId}/cancel-subscription", bind(cancel_subscription));
}

}  // namespace cloverhub::api
