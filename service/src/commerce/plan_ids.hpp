#pragma once

#include "store/database.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cloverhub::api {

/// Reads the `planIds` of content limited to plans (a room, a post): a list of at most max_ids
/// ids, each naming a plan of the community. Throws api_error 400 naming the field for anything
/// else, and "Unknown plan: ID" for an id that names no plan of the community.
[[nodiscard]] std::vector<std::string> read_plan_ids(store::database& db, const nlohmann::json& list,
                                                     std::string_view community_id, std::size_t max_ids);

}  // namespace cloverhub::api
