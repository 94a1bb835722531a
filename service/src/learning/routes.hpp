#pragma once

#include "common/route_binding.hpp"
#include "router.hpp"
#include "service_context.hpp"

#include <memory>

namespace cloverhub::api {

void add_course_routes(router& routes, const std::shared_ptr<service_context>& context);
void add_lesson_routes(router& routes, const std::shared_ptr<service_context>& context);
void add_member_course_routes(router& routes, const std::shared_ptr<service_context>& context);

}  // namespace cloverhub::api

// Courses, lessons, progress and certificates.
namespace cloverhub::learning {

/// Registers the learning endpoints and the listener of lesson videos.
void register_routes(router& routes, const std::shared_ptr<service_context>& context);

}  // namespace cloverhub::learning
