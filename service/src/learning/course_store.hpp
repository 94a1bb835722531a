#pragma once

#include "common/content_gate.hpp"
#include "store/database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cloverhub::store {

/// Status of a course or a lesson: members see only published ones.
enum class content_status : std::int64_t { draft = 0, published = 1, archived = 2 };

/// What the course editor writes.
struct course_fields {
    std::string title;
    std::string description;
    std::optional<std::string> thumbnail_url;
    std::string hero_color = "#5865f2";
    api::access_fields access;
    content_status status = content_status::draft;
    std::optional<std::string> instructor_id;
    std::optional<std::string> instructor_name;
};

/// A course as stored, with its creator's display name.
struct course_record {
    std::string id;
    std::string community_id;
    std::string created_by;
    std::string created_by_name;
    course_fields fields;
    std::int64_t created_at = 0;
    std::int64_t updated_at = 0;

    [[nodiscard]] bool is_published() const { return fields.status == content_status::published; }
};

/// A section of a course's outline.
struct lesson_group_record {
    std::string id;
    std::string course_id;
    std::string title;
    std::int64_t sort_order = 0;
};

/// One page of a community's courses and how many there are in all.
struct course_page {
    std::vector<course_record> courses;
    std::int64_t total_count = 0;
};

/// A member who may be named as a course's instructor.
struct instructor_record {
    std::string id;
    std::string name;
    std::optional<std::string> profile_image_url;
};

/// Courses with the plans that unlock them, and their sections.
class course_store {
public:
    /// Works on the given database, which must outlive the store.
    explicit course_store(database& db) : db_(db) {}

    course_record create(std::string_view community_id, std::string_view creator_id, const course_fields& fields,
                         std::int64_t now_ms);
    course_record update(std::string_view id, const course_fields& fields, std::int64_t now_ms);
    /// Deletes a course with its sections, lessons, resources and progress.
    void remove(std::string_view id);

    [[nodiscard]] std::optional<course_record> find(std::string_view id);
    /// Every course of the community, newest first, one page of them.
    [[nodiscard]] course_page list(std::string_view community_id, std::int64_t offset, std::int64_t limit);
    /// The published courses of the community, oldest first, as the home page lists them.
    [[nodiscard]] std::vector<course_record> published(std::string_view community_id);

    /// The community's administrators and owner.
    [[nodiscard]] std::vector<instructor_record> instructors(std::string_view community_id);

    [[nodiscard]] std::vector<lesson_group_record> groups(std::string_view course_id);
    [[nodiscard]] std::optional<lesson_group_record> find_group(std::string_view id);
    /// Adds a section at the end of the outline.
    lesson_group_record add_group(std::string_view course_id, std::string_view title);
    void rename_group(std::string_view id, std::string_view title);
    /// Deletes a section; its lessons stay in the course, outside any section.
    void remove_group(std::string_view id);
    void set_group_order(std::string_view id, std::int64_t sort_order);

private:
    [[nodiscard]] std::vector<course_record> query(const std::string& where_and_order,
                                                   const std::vector<std::string>& values, std::int64_t limit = -1,
                                                   std::int64_t offset = 0);
    void write_plans(std::string_view course_id, const course_fields& fields);

    database& db_;
};

}  // namespace cloverhub::store
