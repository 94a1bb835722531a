#pragma once

#include "learning/course_store.hpp"
#include "store/database.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cloverhub::store {

/// What the lesson editor writes.
struct lesson_fields {
    std::string title;
    /// Rich text, stored as given: making it safe to show is the renderer's job.
    std::string content;
    content_status status = content_status::draft;
    std::optional<std::string> group_id;
};

/// A lesson as stored, with its video at the video host.
struct lesson_record {
    std::string id;
    std::string course_id;
    lesson_fields fields;
    std::int64_t sort_order = 0;
    /// The lesson's current upload at the video host, if any.
    std::optional<std::string> video_id;
    /// 0 none, 1 uploading, 2 processing, 3 ready.
    std::int64_t video_status = 0;
    std::optional<std::string> playback_id;
    std::optional<std::int64_t> video_duration;
    std::optional<std::string> video_thumbnail_url;
    std::int64_t created_at = 0;

    [[nodiscard]] bool is_published() const { return fields.status == content_status::published; }
};

/// A download of a course, or of one of its lessons.
struct resource_record {
    std::string id;
    std::string course_id;
    std::optional<std::string> lesson_id;
    std::string file_name;
    std::string file_url;
    std::int64_t file_size = 0;
    std::string content_type;
};

/// A lesson's place in a reordered outline.
struct lesson_place {
    std::string lesson_id;
    std::optional<std::string> group_id;
    std::int64_t sort_order = 0;
};

/// Lessons, their resources and the members' completion flags.
class lesson_store {
public:
    /// Works on the given database, which must outlive the store.
    explicit lesson_store(database& db) : db_(db) {}

    /// Adds a lesson at the end of the course.
    lesson_record create(std::string_view course_id, const lesson_fields& fields, std::int64_t now_ms);
    lesson_record update(std::string_view id, const lesson_fields& fields);
    void remove(std::string_view id);
    [[nodiscard]] std::optional<lesson_record> find(std::string_view id);
    /// The course's lessons by their order.
    [[nodiscard]] std::vector<lesson_record> for_course(std::string_view course_id);
    /// Moves lessons in one transaction.
    void place(const std::vector<lesson_place>& places);
    /// Sets the lesson's video: its upload at the video host, its state and, once ready, its playback id.
    void set_video(std::string_view id, const std::optional<std::string>& video_id, std::int64_t status,
                   const std::optional<std::string>& playback_id);

    resource_record add_resource(resource_record resource, std::int64_t now_ms);
    [[nodiscard]] std::optional<resource_record> find_resource(std::string_view id);
    void remove_resource(std::string_view id);
    /// The course's own resources (lesson_id absent) or one lesson's, oldest first.
    [[nodiscard]] std::vector<resource_record> resources(std::string_view course_id,
                                                         const std::optional<std::string>& lesson_id);

    /// Marks the lesson complete for the user; marking it again keeps the first time.
    void complete(std::string_view lesson_id, std::string_view user_id, std::int64_t now_ms);
    void uncomplete(std::string_view lesson_id, std::string_view user_id);
    /// When the user completed each lesson of the course that they completed.
    [[nodiscard]] std::map<std::string, std::int64_t, std::less<>> completions(std::string_view course_id,
                                                                               std::string_view user_id);
    /// Ids of the courses in which the user completed at least one lesson.
    [[nodiscard]] std::vector<std::string> courses_in_progress(std::string_view user_id);

private:
    database& db_;
};

}  // namespace cloverhub::store
