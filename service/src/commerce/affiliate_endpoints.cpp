/*
 * Serves each community's referral programme. Administrator handlers go through require_admin to
 * read or change the settings, totals, affiliate list and payouts. Member handlers go through
 * require_affiliate, which loads the settings and gives back no access when the programme is off,
 * so the handler answers with not_enabled. Rates are stored as basis points and shown as
 * percentages, and money is stored in cents and shown through dollars. add_affiliate_routes binds
 * every handler to the shared context under /api/affiliate/{communityId}.
 */
#include "commerce/affiliate_store.hpp"
#include "commerce/billing_plan_views.hpp"
#include "commerce/commerce_input.hpp"
#include "commerce/commerce_limits.hpp"
#include "commerce/routes.hpp"
#include "common/api_error.hpp"
#include "common/request_info.hpp"
#include "common/views.hpp"
#include "community/community_access.hpp"

#include <cmath>

// The affiliate programme: its settings and payouts for administrators, and each member's own
// link, figures, commissions and payout requests.
namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;
namespace limits = commerce::limits;

// Basis points per percent.
constexpr double points_per_percent = 100;

community_access require_admin(service_context& context, const route_context& route)
{
    // Callers without the administrator role get this message; every admin handler takes the
    // community id from the returned access.
    return require_community_role(context, route, store::community_role::admin,
                                  "Only the community's administrators can run its referral program.");
}

// A member of a community whose programme runs. The client shows its own page for a programme
// that is off when the message says "not enabled", so that is an answer, not an error status.
std::optional<community_access> require_affiliate(service_context& context, const route_context& route,
                                                  store::affiliate_settings& settings)
{
    // Membership is checked before the settings are read, so the enabled flag is only looked at
    // for members.
    auto access = require_community_role(context, route, store::community_role::member,
                                         "Join the community to take part in its referral program.");
    // The settings go into the out-parameter before the enabled check, so the caller holds them
    // even when nullopt comes back.
    settings = store::affiliate_store{context.db()}.settings(access.community.id);
    if (!settings.enabled) return std::nullopt;
    return access;
}

api_response not_enabled()
{
    // Status 200 with success false, unlike error_response, which always pairs the message with
    // the error status it is given.
    return json_response(200,
                         {{"success", false}, {"message", "The referral program is not enabled for this community."}});
}

nlohmann::json settings_json(const store::affiliate_settings& settings)
{
    // Basis points become a percentage by dividing by 100: 1250 is shown as 12.5.
    return {{"affiliateEnabled", settings.enabled},
            {"commissionPercent", static_cast<double>(settings.commission_basis_points) / points_per_percent},
            {"cookieDurationDays", settings.cookie_duration_days},
            {"recurringCommissions", settings.recurring}};
}

api_response get_settings(service_context& context, const route_context& route)
{
    const auto access = require_admin(context, route);
    return json_response(
        200, {{"success", true},
              {"settings", settings_json(store::affiliate_store{context.db()}.settings(access.community.id))}});
}

api_response update_settings(service_context& context, const route_context& route)
{
    const auto access = require_admin(context, route);
    const json_input body{route.request};
    store::affiliate_store affiliates{context.db()};
    auto settings = affiliates.settings(access.community.id);
    // Each field falls back to its stored value when it is absent, so a partial body changes only
    // the fields it names.
    settings.enabled = body.optional_bool("affiliateEnabled").value_or(settings.enabled);
    settings.recurring = body.optional_bool("recurringCommissions").value_or(settings.recurring);
    // The day count is passed with an allowed range of 1 to max_cookie_duration_days.
    settings.cookie_duration_days = optional_count(body, "cookieDurationDays", 1, limits::max_cookie_duration_days)
                                        .value_or(settings.cookie_duration_days);
    // An explicit null is treated like a missing field and leaves the stored rate unchanged.
    if (body.has("commissionPercent") && !body.object()["commissionPercent"].is_null()) {
        const auto& percent = body.object()["commissionPercent"];
        // Non-numbers, NaN, infinities and values below 0 or above max_commission_percent are all
        // refused before any conversion happens.
        if (!percent.is_number() || !std::isfinite(percent.get<double>()) || percent.get<double>() < 0 ||
            percent.get<double>() > limits::max_commission_percent) {
            throw api_error{400, "The commission must be a percentage from 0 to 90."};
        }
        // Rounded to the nearest basis point: 12.5 percent becomes 1250, and 7.256 gives 725.6,
        // which llround makes 726.
        settings.commission_basis_points = std::llround(percent.get<double>() * points_per_percent);
    }
    // The whole merged record is saved, including the fields the body left unchanged.
    affiliates.save_settings(access.community.id, settings);
    return json_response(200, {{"success", true}, {"message", "Referral program saved."}});
}

api_response overview(service_context& context, const route_context& route)
{
    const auto access = require_admin(context, route);
    store::affiliate_store affiliates{context.db()};
    // The totals are summed here from the per-affiliate rows, in 64-bit cents, before dollars
    // converts them.
    std::int64_t referrals = 0;
    std::int64_t earned = 0;
    const auto list = affiliates.affiliates(access.community.id);
    for (const auto& affiliate : list) {
        referrals += affiliate.referrals;
        earned += affiliate.earned_cents;
    }
    std::int64_t pending = 0;
    for (const auto& payout : affiliates.payouts(access.community.id)) {
        // Only payouts whose status is exactly "pending" add to pendingPayouts; every other status
        // is left out.
        if (payout.status == "pending") pending += payout.amount_cents;
    }
    return json_response(200, {{"success", true},
                               {"overview",
                                {{"totalAffiliates", list.size()},
                                 {"totalReferrals", referrals},
                                 {"totalCommissions", dollars(earned)},
                                 {"pendingPayouts", dollars(pending)}}}});
}

api_response list_affiliates(service_context& context, const route_context& route)
{
    const auto access = require_admin(context, route);
    auto list = nlohmann::json::array();
    for (const auto& affiliate : store::affiliate_store{context.db()}.affiliates(access.community.id)) {
        list.push_back({{"userId", affiliate.user_id},
                        {"name", affiliate.name},
                        {"referralCode", affiliate.code},
                        {"referralCount", affiliate.referrals},
                        {"conversionCount", affiliate.conversions},
                        {"totalEarnings", dollars(affiliate.earned_cents)}});
    }
    return json_response(200, {{"success", true}, {"affiliates", list}});
}

api_response list_payouts(service_context& context, const route_context& route)
{
    const auto access = require_admin(context, route);
    auto list = nlohmann::json::array();
    for (const auto& payout : store::affiliate_store{context.db()}.payouts(access.community.id)) {
        list.push_back(
            {{"id", payout.id},
             {"userId", payout.user_id},
             {"memberName", payout.user_name},
             {"amount", dollars(payout.amount_cents)},
             {"status", payout.status},
             {"notes", payout.notes ? nlohmann::json(*payout.notes) : nlohmann::json()},
             {"requestedAt", iso_time(payout.requested_at)},
             {"processedAt", payout.processed_at ? nlohmann::json(iso_time(*payout.processed_at)) : nlohmann::json()}});
    }
    return json_response(200, {{"success", true}, {"payouts", list}});
}

api_response process_payout(service_context& context, const route_context& route)
{
    const auto access = require_admin(context, route);
    const json_input body{route.request};
    // approve has no default, so a payout is never approved or rejected because the field was left
    // out.
    const auto approve = body.optional_bool("approve");
    if (!approve) throw api_error{400, "The field 'approve' is required."};
    const auto notes = bounded_text(body, "notes", limits::max_payout_note_characters);
    const auto id = decode_segment(route.params.at("payoutId"));
    store::affiliate_store affiliates{context.db()};
    // An undecodable id and an id that find_payout does not find for this community both give 404.
    if (!id || !affiliates.find_payout(access.community.id, *id)) {
        throw api_error{404, "Payout not found."};
    }
    // A false result from decide_payout becomes 409; the lookup before it keeps a missing payout
    // apart from one already decided.
    if (!affiliates.decide_payout(*id, *approve, notes, context.now_ms())) {
        throw api_error{409, "This payout has been decided already."};
    }
    return json_response(200, {{"success", true}, {"message", *approve ? "Payout approved." : "Payout rejected."}});
}

api_response my_link(service_context& context, const route_context& route)
{
    store::affiliate_settings settings;
    const auto access = require_affiliate(context, route, settings);
    if (!access) return not_enabled();
    const auto code =
        store::affiliate_store{context.db()}.code_of(access->community.id, access->caller.user_id, context.now_ms());
    // The link joins the app URL, "/c/", the community slug and the code as the ref query
    // parameter, giving for example app_url/c/slug?ref=CODE.
    return json_response(
        200, {{"success", true},
              {"referralCode", code},
              {"referralLink", context.options().app_url + "/c/" + access->community.slug + "?ref=" + code}});
}

api_response my_stats(service_context& context, const route_context& route)
{
    store::affiliate_settings settings;
    const auto access = require_affiliate(context, route, settings);
    if (!access) return not_enabled();
    const auto figures = store::affiliate_store{context.db()}.figures(access->community.id, access->caller.user_id);
    return json_response(200, {{"success", true},
                               {"stats",
                                {{"referralCount", figures.referrals},
                                 {"conversionCount", figures.conversions},
                                 {"availableEarnings", dollars(figures.available_cents)},
                                 {"totalEarnings", dollars(figures.earned_cents)}}}});
}

api_response my_commissions(service_context& context, const route_context& route)
{
    store::affiliate_settings settings;
    const auto access = require_affiliate(context, route, settings);
    if (!access) return not_enabled();
    auto list = nlohmann::json::array();
    for (const auto& commission :
         store::affiliate_store{context.db()}.commissions(access->community.id, access->caller.user_id)) {
        list.push_back(
            {{"id", commission.id},
             {"earnedAt", iso_time(commission.earned_at)},
             {"referredMemberName", commission.referred_name},
             {"paymentAmount", dollars(commission.payment_cents)},
             {"commissionPercent", static_cast<double>(commission.commission_basis_points) / points_per_percent},
             {"commissionAmount", dollars(commission.commission_cents)},
             {"status", commission.status}});
    }
    return json_response(200, {{"success", true}, {"commissions", list}});
}

api_response request_payout(service_context& context, const route_context& route)
{
    store::affiliate_settings settings;
    const auto access = require_affiliate(context, route, settings);
    if (!access) return not_enabled();
    const json_input body{route.request};
    const auto amount = optional_cents(body, "amount");
    // A missing amount and amounts of zero or below are all refused before any database work
    // starts.
    if (!amount || *amount <= 0) {
        throw api_error{400, "The payout amount must be more than $0."};
    }
    // The balance check and the new request run in one transaction, which is committed only after
    // both have succeeded.
    store::transaction work{context.db()};
    store::affiliate_store affiliates{context.db()};
    // With 5000 cents available, a request for 5001 cents is refused and one for 5000 cents is
    // accepted.
    if (*amount > affiliates.figures(access->community.id, access->caller.user_id).available_cents) {
        throw api_error{400, "The amount is more than your available earnings."};
    }
    affiliates.request_payout(access->community.id, access->caller.user_id, *amount, context.now_ms());
    work.commit();
    return json_response(200, {{"success", true}, {"message", "Payout request submitted successfully!"}});
}

}  // namespace

void add_affiliate_routes(router& routes, const context_ptr& context)
{
    // bind wraps each handler so that it gets the context by reference while the route holds its
    // own shared pointer to it.
    const auto bind = context_binder(context);
    const std::string base = "/api/affiliate/{communityId}";
    routes.add("GET", base + "/settings", bind(get_settings));
    routes.add("PUT", base + "/settings", bind(update_settings));
    routes.add("GET", base + "/overview", bind(overview));
    routes.add("GET", base + "/affiliates", bind(list_affiliates));
    routes.add("GET", base + "/payouts", bind(list_payouts));
    // process_payout reads the payoutId segment from route.params and decodes it with
    // decode_segment.
    routes.add("POST", base + "/payouts/{payoutId}/process", bind(process_payout));
    routes.add("GET", base + "/my-link", bind(my_link));
    routes.add("GET", base + "/my-stats", bind(my_stats));
    routes.add("GET", base + "/my-commissions", bind(my_commissions));
    routes.add("POST", base + "/request-payout", bind(request_payout));
}

}  // namespace cloverhub::api
