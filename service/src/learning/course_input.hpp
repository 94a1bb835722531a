#pragma once

#include "api_message.hpp"
#include "learning/lesson_store.hpp"
#include "service_context.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace cloverhub::api {

/// Reads a course write body. A new course needs a title and an access choice; an update starts
/// from the current course and keeps what the body leaves out. Throws api_error 400 naming the
/// problem.
[[nodiscard]] store::course_fields read_course_input(service_context& context, const api_request& request,
                                                     std::string_view community_id, std::string_view writer_id,
                                                     const std::optional<store::course_record>& current);

/// Reads a lesson write body for a lesson of the course, new or current. Throws api_error 400
/// naming the problem, or 413 when the content is over its limit.
[[nodiscard]] store::lesson_fields read_lesson_input(service_context& context, const api_request& request,
                                                     const store::course_record& course,
                                                     const std::optional<store::lesson_record>& current);

/// Reads the { title } of a lesson section.
[[nodiscard]] std::string read_group_title(const api_request& request);

}  // namespace cloverhub::api
