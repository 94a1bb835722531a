#pragma once

#include "router.hpp"
#include "service_context.hpp"

#include <memory>

namespace cloverhub {

/// Registers the endpoints of every domain (account, community, messaging, uploads).
///
/// Throws std::invalid_argument naming the domain when one of its routes conflicts with another.
void register_domain_routes(router& routes, const std::shared_ptr<service_context>& context);

}  // namespace cloverhub
