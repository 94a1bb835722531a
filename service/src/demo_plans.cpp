/*
 * Creates the demo billing plans and answers which plan counts as a community's paid one.
 * seed_demo_plans runs once per database: if any billing plan row exists it does nothing,
 * otherwise it gives each community named in demo_paid_plans a Free plan and the listed paid plan
 * inside one transaction. first_paid_plan reads the plans back in the store's order and returns
 * the first that is not free.
 */
#include "demo_plans.hpp"

#include "commerce/billing_plan_store.hpp"
#include "community/community_store.hpp"
#include "service_context.hpp"

#include <array>
#include <string_view>

namespace cloverhub {

namespace {

// One paid plan to create, tied to its community by slug; both prices are in cents.
struct demo_paid_plan {
    std::string_view community_slug;
    // Fixed where demo rooms name the plan; otherwise a new GUID.
    std::string_view id;
    std::string_view name;
    std::string_view description;
    std::int64_t monthly_cents;
    std::int64_t yearly_cents;
    std::string_view badge;
    std::array<std::string_view, 3> features;
};

// Only these communities get plans; a slug that find cannot resolve is skipped along with its free
// plan.
constexpr std::array demo_paid_plans{
    demo_paid_plan{"analytical-engines",
                   "demo-plan-supporter",
                   "Supporter",
                   "Every course, the study group and a monthly live session.",
                   900,
                   9000,
                   "Supporter",
                   {"All courses", "#study-group", "Monthly live session"}},
    demo_paid_plan{"harbour-runners",
                   "",
                   "Crew",
                   "Training plans for every distance and race-day meet-ups.",
                   500,
                   5000,
                   "Crew",
                   {"Training plans", "Race-day meet-ups", "Pace groups"}},
};

}  // namespace

// nullopt when the community has only free plans or none at all.
std::optional<std::string> first_paid_plan(service_context& context, const std::string& community_id)
{
    for (const auto& plan : store::billing_plan_store{context.db()}.for_community(community_id, true)) {
        if (!plan.is_free) return plan.id;
    }
    return std::nullopt;
}

void seed_demo_plans(service_context& context)
{
    // Any existing row means plans were seeded before, so a restart never duplicates them.
    auto any_plan = context.db().prepare("SELECT 1 FROM billing_plans LIMIT 1");
    if (any_plan.step()) return;
    const auto now = context.now_ms();
    store::transaction work{context.db()};
    store::billing_plan_store plans{context.db()};
    for (const auto& paid : demo_paid_plans) {
        const auto community = store::community_store{context.db()}.find(paid.community_slug);
        if (!community) continue;
        store::billing_plan_record free;
        free.community_id = community->id;
        free.name = "Free";
        free.description = "Join the conversation and the free rooms.";
        free.is_free = true;
        free.features = {"Community chat", "Member directory"};
        // Sort orders 0 and 1 place Free before the paid plan.
        free.sort_order = 0;
        plans.create(free, now);

        store::billing_plan_record plan;
        plan.id = std::string{paid.id};
        plan.community_id = community->id;
        plan.name = std::string{paid.name};
        plan.description = std::string{paid.description};
        plan.price_monthly_cents = paid.monthly_cents;
        plan.price_yearly_cents = paid.yearly_cents;
        plan.badge_label = std::string{paid.badge};
        plan.features.assign(paid.features.begin(), paid.features.end());
        // Every paid plan gets a 7-day trial; the free record leaves trial_days at its default.
        plan.trial_days = 7;
        plan.sort_order = 1;
        plans.create(plan, now);
    }
    // Commits only after both plans of every found community are created.
    work.commit();
}

}  // namespace cloverhub
