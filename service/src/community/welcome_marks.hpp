#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <string_view>

// Whether a member has dismissed the community's welcome page, which is shown until then.
namespace cloverhub::store {

/// Records that the member dismissed the welcome page; the first time is kept.
void mark_welcome_seen(database& db, std::string_view community_id, std::string_view user_id, std::int64_t now_ms);

/// Returns true once the member has dismissed the welcome page.
[[nodiscard]] bool welcome_seen(database& db, std::string_view community_id, std::string_view user_id);

}  // namespace cloverhub::store
