#pragma once

#include "common/authentication.hpp"
#include "community/community_store.hpp"
#include "service_context.hpp"

#include <nlohmann/json.hpp>

#include <optional>

namespace cloverhub::events {

/// Fills the home payload's `events` (the first page of the events tab for this viewer) and
/// `eventCount`.
void add_home_content(nlohmann::json& home, service_context& context, const store::community_record& community,
                      std::optional<store::community_role> role, const std::optional<api::identity>& caller);

}  // namespace cloverhub::events
