#pragma once

#include "common/route_binding.hpp"

#include <memory>

namespace cloverhub::api {

/// A community's billing plans as its members see them.
void add_billing_plan_routes(router& routes, const std::shared_ptr<service_context>& context);

}  // namespace cloverhub::api

namespace cloverhub::commerce {

/// Registers every commerce endpoint: the billing plans.
void register_routes(router& routes, const std::shared_ptr<service_context>& context);

}  // namespace cloverhub::commerce
