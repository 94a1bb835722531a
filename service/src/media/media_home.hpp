#pragma once

#include "common/authentication.hpp"
#include "community/community_store.hpp"
#include "service_context.hpp"

#include <nlohmann/json.hpp>

#include <optional>

namespace cloverhub::media {

/// Fills the community home's folders, albums and video and podcast categories with their counts,
/// each marked locked or open for the viewer (a visitor or non-member sees sold ones locked).
void add_home_content(nlohmann::json& home, service_context& context, const store::community_record& community,
                      std::optional<store::community_role> role, const std::optional<api::identity>& caller);

}  // namespace cloverhub::media
