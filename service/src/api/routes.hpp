#pragma once

#include "router.hpp"
#include "service_context.hpp"

#include <memory>

// Registration of the API endpoints, one function per resource family. Every
// handler keeps the context alive through its own shared pointer.
namespace cloverhub::api {

/// Registers every API endpoint under /api.
void add_api_routes(router& routes, const std::shared_ptr<service_context>& context);

/// Sign-in, registration, tokens and account recovery under /api/auth.
void add_auth_routes(router& routes, const std::shared_ptr<service_context>& context);

/// The signed-in user's profile, sessions and account under /api/user.
void add_user_routes(router& routes, const std::shared_ptr<service_context>& context);

/// Communities under /api/community.
void add_community_routes(router& routes, const std::shared_ptr<service_context>& context);

/// Image uploads of users and communities, and serving them back under /uploads.
void add_upload_routes(router& routes, const std::shared_ptr<service_context>& context);

/// The development mail reader, when enabled.
void add_dev_routes(router& routes, const std::shared_ptr<service_context>& context);

}  // namespace cloverhub::api
