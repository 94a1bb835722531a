#pragma once

#include "community/community_store.hpp"
#include "learning/lesson_store.hpp"
#include "service_context.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The JSON shapes of courses and lessons: the editors' stored forms and the members' views.
namespace cloverhub::api {

/// One viewer's progress through a course's published lessons, derived from their flags.
struct course_progress {
    std::vector<store::lesson_record> lessons;
    /// When the viewer completed each lesson; only published lessons of the course count.
    std::map<std::string, std::int64_t, std::less<>> completed;
    /// Whole percent of the lessons completed, 0 to 100.
    int percent = 0;
    /// Every lesson is complete (and there is at least one); completed_at is the last completion.
    bool is_completed = false;
    std::optional<std::int64_t> completed_at;
};

/// The viewer's progress; a visitor has none.
[[nodiscard]] course_progress progress_of(service_context& context, const store::course_record& course,
                                          const std::optional<std::string>& user_id);

[[nodiscard]] nlohmann::json resource_json(const store::resource_record& resource);

/// The course as its editor wrote it, with its resources and, when asked, its sections and lessons.
[[nodiscard]] nlohmann::json stored_course_json(service_context& context, const store::course_record& course,
                                                bool with_outline = true);

/// The lesson as its editor wrote it, with its video and resources.
[[nodiscard]] nlohmann::json stored_lesson_json(service_context& context, const store::lesson_record& lesson);

/// The course card of the home page and of the members' list.
[[nodiscard]] nlohmann::json course_summary_json(service_context& context, const store::course_record& course,
                                                 const std::optional<std::string>& user_id,
                                                 std::optional<store::community_role> role);

/// The course page: outline, progress and, unless locked, resources.
[[nodiscard]] nlohmann::json member_course_json(service_context& context, const store::course_record& course,
                                                const std::string& user_id, store::community_role role);

/// The lesson page of a lesson the member may open.
[[nodiscard]] nlohmann::json member_lesson_json(service_context& context, const store::lesson_record& lesson,
                                                const std::string& user_id);

}  // namespace cloverhub::api
