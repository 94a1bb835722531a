#pragma once

#include "common/route_binding.hpp"

#include <memory>

namespace cloverhub::api {

/// Sign-in, registration, tokens and account recovery under /api/auth.
void add_auth_routes(router& routes, const std::shared_ptr<service_context>& context);

/// The signed-in user's profile, sessions and account under /api/user.
void add_user_routes(router& routes, const std::shared_ptr<service_context>& context);

/// Public profiles, follows, blocks, reports and e-mail preferences.
void add_social_routes(router& routes, const std::shared_ptr<service_context>& context);

/// The development mail reader, when enabled.
void add_dev_routes(router& routes, const std::shared_ptr<service_context>& context);

}  // namespace cloverhub::api

namespace cloverhub::account {

/// Registers every account endpoint: sign-in, the user's own account, social ties and the dev mail reader.
void register_routes(router& routes, const std::shared_ptr<service_context>& context);

}  // namespace cloverhub::account
