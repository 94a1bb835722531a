/*
 * Adds three community routes: a dashboard of figures and a custom domain status, both for
 * administrators, and a welcome page mark for members. Each handler first calls
 * require_community_role, whose result gives the community and the caller that the rest of the
 * handler uses. The dashboard turns stored figures, with money in cents and times in epoch
 * milliseconds, into JSON with dollar amounts, one-decimal percentages and month labels. The
 * domain status reports stored state only and never queries DNS.
 */
#include "common/api_error.hpp"
#include "common/authentication.hpp"
#include "common/request_info.hpp"
#include "common/views.hpp"
#include "community/community_access.hpp"
#include "community/dashboard_store.hpp"
#include "community/routes.hpp"
#include "community/welcome_marks.hpp"

#include <array>
#include <chrono>

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;
using store::community_role;

// Where a custom domain's CNAME record must point, and the TXT record that proves ownership.
constexpr std::string_view cname_target = "domains.cloverhub.local";
// The TXT record name is this prefix followed by the stored domain.
constexpr std::string_view txt_record_prefix = "_cloverhub-verify.";

// Indexed by month number minus one.
constexpr std::array<std::string_view, 12> month_names{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// 1999 cents becomes 19.99.
double dollars(std::int64_t cents)
{
    return static_cast<double>(cents) / 100.0;
}

// Percentages keep one decimal, as the page shows them.
double percent(std::int64_t part, std::int64_t whole)
{
    // Integer division truncates toward zero before the last decimal: part 1 of whole 3 gives 1000
    // / 3 = 333, so 33.3, and a zero whole gives 0.
    return whole == 0 ? 0.0 : static_cast<double>(part * 1000 / whole) / 10.0;
}

std::string month_label(std::int64_t ms)
{
    using namespace std::chrono;
    // Takes the UTC calendar month of the instant; floor keeps times before the epoch in the right
    // day, and 0 gives "Jan".
    const year_month_day day{floor<days>(sys_time<milliseconds>{milliseconds{ms}})};
    return std::string{month_names[static_cast<unsigned>(day.month()) - 1]};
}

nlohmann::json chart(const std::vector<store::month_figure>& months, bool money)
{
    auto out = nlohmann::json::array();
    for (const auto& month : months) {
        out.push_back({{"month", month_label(month.month_start)},
                       {"value", money ? nlohmann::json(dollars(month.value)) : nlohmann::json(month.value)}});
    }
    return out;
}

nlohmann::json dashboard_json(const store::dashboard_figures& figures)
{
    // Growth against last month; a first month with members counts as doubling from nothing.
    const auto change = figures.members_this_month - figures.members_last_month;
    // 8 members this month against 10 last gives percent(-2, 10) = -20.0, so "down" with
    // trendPercentage 20.0; 0 last month gives 100 if any joined this month, else 0.
    const double trend = figures.members_last_month == 0 ? (figures.members_this_month > 0 ? 100.0 : 0.0)
                                                         : percent(change, figures.members_last_month);
    auto top = nlohmann::json::array();
    for (const auto& post : figures.top_posts) {
        top.push_back({{"slug", post.slug},
                       {"title", post.title},
                       {"viewCount", post.view_count},
                       {"likeCount", post.like_count}});
    }
    auto activity = nlohmann::json::array();
    for (const auto& entry : figures.recent_activity) {
        activity.push_back({{"type", entry.type},
                            {"title", entry.title},
                            {"detail", entry.detail.empty() ? nlohmann::json(nullptr) : nlohmann::json(entry.detail)},
                            {"occurredAt", iso_time(entry.occurred_at)}});
    }
    // Churn is ended subscriptions over running plus ended: 2 ended with 18 running gives 10.0.
    return {
        {"mrr", dollars(figures.monthly_recurring_cents)},
        {"revenueThisMonth", dollars(figures.revenue_this_month_cents)},
        {"totalRevenue", dollars(figures.total_revenue_cents)},
        {"paidMembers", figures.paid_members},
        {"totalMembers", figures.total_members},
        {"churnRate", percent(figures.ended_this_month, figures.running_subscriptions + figures.ended_this_month)},
        {"activeMembers", figures.active_members},
        {"trendDirection", trend > 0   ? "up"
                           : trend < 0 ? "down"
                                       : "flat"},
        {"trendPercentage", trend < 0 ? -trend : trend},
        {"membersThisMonth", figures.members_this_month},
        {"revenueByMonth", chart(figures.revenue_by_month, true)},
        {"memberGrowthByMonth", chart(figures.members_by_month, false)},
        {"topPosts", std::move(top)},
        // Sequences, affiliates, courses and podcasts are not kept by this service.
        {"activeEmailSequences", 0},
        {"emailsSentThisMonth", 0},
        {"affiliateReferralsThisMonth", 0},
        {"pendingCommissions", 0},
        {"totalCourses", 0},
        {"totalPodcastEpisodes", 0},
        {"totalPosts", figures.total_posts},
        {"totalChatRooms", figures.total_chat_rooms},
        {"recentActivity", std::move(activity)},
    };
}

api_response dashboard(service_context& context, const route_context& route)
{
    // Callers below administrator get the message passed here instead of figures.
    const auto access = require_community_role(context, route, community_role::admin,
                                               "Only the community's administrators can see its dashboard.");
    return json_response(
        200,
        {{"success", true},
         {"dashboard", dashboard_json(store::read_dashboard(context.db(), access.community.id, context.now_ms()))}});
}

// The local service resolves no DNS: a domain counts as verified once stored as such.
api_response custom_domain_status(service_context& context, const route_context& route)
{
    const auto access = require_community_role(context, route, community_role::admin,
                                               "Only the community's administrators can see its domain.");
    const auto& community = access.community;
    // With no customDomain text the reply is status "none" with null TXT name and token; otherwise
    // the stored verified flag picks "verified" or "pending".
    const auto domain = community.texts.find("customDomain");
    if (domain == community.texts.end()) {
        return json_response(200, {{"success", true},
                                   {"verified", false},
                                   {"status", "none"},
                                   {"cnameTarget", cname_target},
                                   {"txtRecordName", nullptr},
                                   {"validationToken", nullptr}});
    }
    // The validation token is "cloverhub-verify=" followed by the community id.
    return json_response(200, {{"success", true},
                               {"verified", community.custom_domain_verified},
                               {"status", community.custom_domain_verified ? "verified" : "pending"},
                               {"cnameTarget", cname_target},
                               {"txtRecordName", std::string{txt_record_prefix} + domain->second},
                               {"validationToken", "cloverhub-verify=" + community.id}});
}

api_response welcome_page_seen(service_context& context, const route_context& route)
{
    const auto access = require_community_role(context, route, community_role::member,
                                               "Only the community's members have a welcome page.");
    // Records the visit for the calling user in this community at the current time.
    store::mark_welcome_seen(context.db(), access.community.id, access.caller.user_id, context.now_ms());
    return json_response(200, {{"success", true}});
}

}  // namespace

void add_dashboard_routes(router& routes, const context_ptr& context)
{
    // Every handler is wrapped with the same shared context; {communityId} stays a path parameter
    // in each route.
    const auto bind = context_binder(context);
    const std::string base = "/api/community/{communityId}";
    routes.add("GET", base + "/dashboard", bind(dashboard));
    routes.add("GET", base + "/custom-domain-status", bind(custom_domain_status));
    routes.add("POST", base + "/welcome-page-seen", bind(welcome_page_seen));
}

}  // namespace cloverhub::api
