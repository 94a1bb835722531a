#pragma once

#include "common/json_input.hpp"
#include "service_context.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Content that is free or sold: posts, courses, events. One reading of the editors' access
// fields and one answer to "does this member hold one of its plans", so every kind locks alike.
namespace cloverhub::api {

namespace gate_limits {

/// Most plans one item may be limited to.
inline constexpr std::size_t max_plan_ids = 50;

/// Lowest and highest one-time price of an item, in cents.
inline constexpr std::int64_t min_price_cents = 50;
inline constexpr std::int64_t max_price_cents = 100'000'00;

}  // namespace gate_limits

/// Who may open an item: everyone, or holders of one of its plans; and what it costs once.
struct access_fields {
    bool is_free = true;
    std::vector<std::string> plan_ids;
    std::optional<std::int64_t> price_cents;
};

/// Reads `isFree`, `planIds` and `oneTimePurchasePrice` into the fields. A new item must choose
/// `isFree`; an update keeps what the body leaves out. Throws api_error 400 with the editors' own
/// messages.
void read_access_fields(service_context& context, const json_input& body, access_fields& fields,
                        std::string_view community_id, bool creating);

/// Returns true when the user's current subscription in the community is to one of the plans.
[[nodiscard]] bool holds_one_of(service_context& context, std::string_view community_id, std::string_view user_id,
                                const std::vector<std::string>& plan_ids);

}  // namespace cloverhub::api
