#pragma once

#include "store/database.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace cloverhub::store {

/// A table that links content (a course, an event) to the plans that open it.
///
/// Names only ever come from the constants below, never from input, so the SQL built from them
/// cannot change what it does.
struct plan_link_table {
    std::string_view table;
    std::string_view owner_column;
};

inline constexpr plan_link_table course_plan_links{"course_plans", "course_id"};
inline constexpr plan_link_table event_plan_links{"event_plans", "event_id"};

/// The plans linked to the owner, by id.
[[nodiscard]] std::vector<std::string> read_plan_links(database& db, const plan_link_table& links,
                                                       std::string_view owner_id);

/// Replaces the owner's plans; free content keeps none.
void write_plan_links(database& db, const plan_link_table& links, std::string_view owner_id, bool is_free,
                      const std::vector<std::string>& plan_ids);

}  // namespace cloverhub::store
