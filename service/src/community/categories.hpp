#pragma once

#include "community/community_store.hpp"

#include <array>
#include <string_view>
#include <vector>

namespace cloverhub::api {

/// The categories a new community may choose, in the order the creation form offers them.
inline constexpr std::array<std::string_view, 23> known_categories{"Technology",
                                                                   "Gaming",
                                                                   "Fitness & Health",
                                                                   "Music",
                                                                   "Art & Design",
                                                                   "Photography",
                                                                   "Education",
                                                                   "Business",
                                                                   "Finance & Investing",
                                                                   "Food & Cooking",
                                                                   "Travel",
                                                                   "Fashion & Beauty",
                                                                   "Sports",
                                                                   "Science",
                                                                   "Film & Video",
                                                                   "Writing",
                                                                   "Podcasting",
                                                                   "DIY & Crafts",
                                                                   "Lifestyle",
                                                                   "Parenting & Family",
                                                                   "Pets & Animals",
                                                                   "Spirituality",
                                                                   "Other"};

/// Every known category with its count (none left out, so an empty one can still be chosen and
/// shows as empty), then any other stored category name, as stored. Counts match names exactly.
[[nodiscard]] std::vector<store::category_count> category_list(const std::vector<store::category_count>& stored);

}  // namespace cloverhub::api
