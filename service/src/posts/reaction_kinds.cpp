/*
 * Checks reaction keys against the fixed reaction_kinds table and turns stored reaction counts
 * into the list, total and viewer-reaction JSON that post views embed.
 */
#include "posts/reaction_kinds.hpp"

#include "common/api_error.hpp"
#include "common/json_input.hpp"

#include <algorithm>

namespace cloverhub::api {

std::string read_reaction_key(const api_request& request)
{
    const auto key = json_input{request}.optional_string("emoji");
    if (!key) return std::string{default_reaction};
    // Matching is exact and case-sensitive: "thumbsup" is rejected with 400.
    if (std::ranges::find(reaction_kinds, *key) == reaction_kinds.end()) {
        throw api_error{400, "Unknown reaction. Use ThumbsUp, Heart, Laugh, Wow, Sad or Angry."};
    }
    return *key;
}

nlohmann::json reaction_list_json(const std::vector<store::reaction_count>& counts)
{
    auto list = nlohmann::json::array();
    // The table's order, whatever order the counts came in, so that badges never jump around.
    for (const auto kind : reaction_kinds) {
        // Counts of kinds that are not in the table are left out of the list, and zero counts are
        // skipped.
        const auto found = std::ranges::find(counts, kind, &store::reaction_count::emoji);
        if (found != counts.end() && found->count > 0) {
            list.push_back({{"emoji", found->emoji}, {"count", found->count}});
        }
    }
    return list;
}

std::int64_t reaction_total(const std::vector<store::reaction_count>& counts)
{
    std::int64_t total = 0;
    // This sums every entry, including kinds the list leaves out.
    for (const auto& entry : counts) total += entry.count;
    return total;
}

nlohmann::json my_reaction_json(const std::optional<std::string>& key)
{
    return key ? nlohmann::json(*key) : nlohmann::json(nullptr);
}

}  // namespace cloverhub::api
