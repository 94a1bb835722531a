#pragma once

#include "api_message.hpp"
#include "posts/engagement_store.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The reactions of community and status posts: six fixed kinds, one per person and post.
namespace cloverhub::api {

/// The reaction keys, in the picker's order, which is also the order of every reaction list.
inline constexpr std::array<std::string_view, 6> reaction_kinds{"ThumbsUp", "Heart", "Laugh", "Wow", "Sad", "Angry"};

/// The key a reaction request means when it names none.
inline constexpr std::string_view default_reaction = "ThumbsUp";

/// Reads the `emoji` of a reaction request: the default when it is absent or null, else one of
/// the six keys; throws api_error 400 for anything else.
[[nodiscard]] std::string read_reaction_key(const api_request& request);

/// The reaction list as clients read it: kinds with a count above 0, in the picker's order.
[[nodiscard]] nlohmann::json reaction_list_json(const std::vector<store::reaction_count>& counts);

/// The total of a reaction list.
[[nodiscard]] std::int64_t reaction_total(const std::vector<store::reaction_count>& counts);

/// The viewer's reaction as JSON: the key, or null.
[[nodiscard]] nlohmann::json my_reaction_json(const std::optional<std::string>& key);

}  // namespace cloverhub::api
