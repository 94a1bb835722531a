/*
 * Merges the stored per-category counts into the fixed category list, so every known category
 * appears, with 0 when it has no entry. Stored names outside that list follow.
 */
#include "community/categories.hpp"

#include <algorithm>

namespace cloverhub::api {

std::vector<store::category_count> category_list(const std::vector<store::category_count>& stored)
{
    std::vector<store::category_count> out;
    for (const auto name : known_categories) {
        const auto found = std::ranges::find(stored, name, &store::category_count::name);
        out.push_back({std::string{name}, found == stored.end() ? 0 : found->community_count});
    }
    for (const auto& entry : stored) {
        if (std::ranges::find(known_categories, entry.name) == known_categories.end()) out.push_back(entry);
    }
    return out;
}

}  // namespace cloverhub::api
