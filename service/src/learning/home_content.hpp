#pragma once

#include "common/authentication.hpp"
#include "community/community_store.hpp"
#include "service_context.hpp"

#include <nlohmann/json.hpp>

#include <optional>

namespace cloverhub::learning {

/// Fills the home payload's `courses` (the published courses as cards for this viewer) and
/// `courseCount`.
void add_home_content(nlohmann::json& home, service_context& context, const store::community_record& community,
                      std::optional<store::community_role> role, const std::optional<api::identity>& caller);

}  // namespace cloverhub::learning
