#pragma once

#include "common/authentication.hpp"
#include "community/community_store.hpp"
#include "service_context.hpp"

#include <nlohmann/json.hpp>

#include <optional>

namespace cloverhub::commerce {

/// Adds commerce's part of the community home: the viewer's subscription standing, the shop's
/// products and pieces of content (with what the viewer bought), and the referral programme.
void add_home_content(nlohmann::json& home, service_context& context, const store::community_record& community,
                      const std::optional<api::identity>& caller);

}  // namespace cloverhub::commerce
