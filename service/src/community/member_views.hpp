#pragma once

#include "commerce/subscription_store.hpp"
#include "community/member_store.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

// JSON and CSV shapes of member management.
namespace cloverhub::api {

/// A member row of the administrators' list.
[[nodiscard]] nlohmann::json member_json(const store::member_row& member);

/// The headline counts (`stats`).
[[nodiscard]] nlohmann::json member_stats_json(const store::member_stats& stats);

/// A member's subscription, or null when there is none.
[[nodiscard]] nlohmann::json subscription_json(const std::optional<store::subscription_record>& subscription);

/// One payment of the revenue details.
[[nodiscard]] nlohmann::json payment_json(const store::payment_record& payment);

/// The member list as a CSV file with a header record.
[[nodiscard]] std::string members_csv(const std::vector<store::member_row>& members);

}  // namespace cloverhub::api
