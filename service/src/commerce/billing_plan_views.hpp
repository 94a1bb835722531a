#pragma once

#include "commerce/billing_plan_store.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string_view>

namespace cloverhub::api {

/// Whole cents as the dollars that JSON answers carry.
[[nodiscard]] double dollars(std::int64_t cents);

/// A plan as the client reads it: prices in dollars, the yearly price null when there is none.
[[nodiscard]] nlohmann::json billing_plan_json(const store::billing_plan_record& plan);

/// The community's plans as a JSON list by sort order; only the active ones when asked.
[[nodiscard]] nlohmann::json billing_plans_json(store::database& db, std::string_view community_id, bool active_only);

}  // namespace cloverhub::api
