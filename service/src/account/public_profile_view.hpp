#pragma once

#include "account/user_store.hpp"
#include "common/authentication.hpp"
#include "service_context.hpp"

#include <nlohmann/json.hpp>

#include <optional>

namespace cloverhub::api {

/// A user's public profile as anyone may read it: no e-mail address and no account setting.
///
/// The follow state is the viewer's, false for a visitor who is not signed in.
[[nodiscard]] nlohmann::json public_profile_json(service_context& context, const store::user_record& user,
                                                 const std::optional<identity>& viewer);

}  // namespace cloverhub::api
