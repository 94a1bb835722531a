#pragma once

#include "common/route_binding.hpp"

#include <memory>

namespace cloverhub::api {

/// Image uploads of users and communities, and serving them back under /uploads.
void add_upload_routes(router& routes, const std::shared_ptr<service_context>& context);

}  // namespace cloverhub::api

namespace cloverhub::uploads {

/// Registers the upload endpoints and the route that serves stored files.
void register_routes(router& routes, const std::shared_ptr<service_context>& context);

}  // namespace cloverhub::uploads
