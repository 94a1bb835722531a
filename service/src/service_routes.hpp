#pragma once

#include "router.hpp"

namespace cloverhub {

/// Builds the route table of the service.
[[nodiscard]] router make_service_router();

}  // namespace cloverhub
