#pragma once

#include "common/route_binding.hpp"
#include "router.hpp"
#include "service_context.hpp"

#include <memory>

namespace cloverhub::api {

/// A community's events: the tab's feed and month, the administrators' list and editor, one event.
void add_event_routes(router& routes, const std::shared_ptr<service_context>& context);

}  // namespace cloverhub::api

// Dated events, single or repeating.
namespace cloverhub::events {

void register_routes(router& routes, const std::shared_ptr<service_context>& context);

}  // namespace cloverhub::events
