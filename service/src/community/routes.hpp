#pragma once

#include "common/route_binding.hpp"

#include <memory>

namespace cloverhub::api {

/// Communities under /api/community.
void add_community_routes(router& routes, const std::shared_ptr<service_context>& context);

}  // namespace cloverhub::api

namespace cloverhub::community {

/// Registers every community endpoint: browsing, creating, joining and settings.
void register_routes(router& routes, const std::shared_ptr<service_context>& context);

}  // namespace cloverhub::community
