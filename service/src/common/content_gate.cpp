/*
 * Reads a gated item's access settings from a request body and checks whether a member's current
 * subscription opens it. read_access_fields edits the caller's fields in place, overwriting only
 * what the body carries; the first failed check throws.
 */
#include "common/content_gate.hpp"

#include "commerce/plan_ids.hpp"
#include "commerce/subscription_store.hpp"
#include "common/api_error.hpp"

#include <algorithm>
#include <cmath>

namespace cloverhub::api {

void read_access_fields(service_context& context, const json_input& body, access_fields& fields,
                        std::string_view community_id, bool creating)
{
    if (creating || body.has("isFree")) {
        const auto is_free = body.optional_bool("isFree");
        if (!is_free) {
            throw api_error{400, "Please select an access level"};
        }
        fields.is_free = *is_free;
    }
    const auto& object = body.object();
    if (const auto plans = object.find("planIds"); plans != object.end() && !plans->is_null()) {
        fields.plan_ids = read_plan_ids(context.db(), *plans, community_id, gate_limits::max_plan_ids);
    }
    // Choosing free clears the plans, as the access chooser does.
    if (fields.is_free) fields.plan_ids.clear();
    // Runs after the plan list is settled, so a paid item left with no plans, whether sent or
    // stored, is refused.
    if (!fields.is_free && fields.plan_ids.empty()) {
        throw api_error{400, "Please select at least one plan"};
    }
    // An absent price keeps the stored one, and null removes it.
    if (const auto price = object.find("oneTimePurchasePrice"); price != object.end()) {
        if (price->is_null()) {
            fields.price_cents.reset();
        } else if (!price->is_number()) {
            throw api_error{400, "The field 'oneTimePurchasePrice' must be a number or null."};
        } else {
            // Compared as dollars first, so that no huge number is ever rounded into cents.
            const auto dollars = price->get<double>();
            // The negated comparisons also refuse any value that does not compare. For example,
            // 0.49 gives 49 cents and fails; the top is 10,000,000 cents, which the message shows
            // as $100000.
            if (!(dollars * 100.0 >= static_cast<double>(gate_limits::min_price_cents))) {
                throw api_error{400, "One-time purchase price must be at least $0.50"};
            }
            if (!(dollars * 100.0 <= static_cast<double>(gate_limits::max_price_cents))) {
                throw api_error{400, "One-time purchase price must be at most $" +
                                         std::to_string(gate_limits::max_price_cents / 100) + "."};
            }
            // Rounding to the nearest cent keeps 19.99, whose product lands just under 1999, at
            // 1999.
            fields.price_cents = std::llround(dollars * 100.0);
        }
    }
}

bool holds_one_of(service_context& context, std::string_view community_id, std::string_view user_id,
                  const std::vector<std::string>& plan_ids)
{
    // Only the newest non-canceled subscription is checked, so trialing and past_due ones open the
    // item, and one without a plan id never does.
    const auto subscription = store::subscription_store{context.db()}.current(community_id, user_id);
    return subscription && subscription->plan_id &&
           std::ranges::find(plan_ids, *subscription->plan_id) != plan_ids.end();
}

}  // namespace cloverhub::api
