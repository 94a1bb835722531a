#pragma once

#include "router.hpp"
#include "service_context.hpp"

#include <memory>

namespace cloverhub::api {

/// Returns a function that turns a handler of (service_context&, const route_context&) into a
/// route handler, which holds its own reference to the context.
[[nodiscard]] inline auto context_binder(std::shared_ptr<service_context> context)
{
    return [context = std::move(context)](auto handler) -> route_handler {
        return [context, handler](const route_context& route) { return handler(*context, route); };
    };
}

}  // namespace cloverhub::api
