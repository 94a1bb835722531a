#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cloverhub::store {

/// A community's welcome page for one plan, or for visitors and free members when it has none.
struct welcome_page_record {
    std::string id;
    std::string community_id;
    std::optional<std::string> plan_id;
    /// Rich text, stored as given: making it safe to show is the renderer's job.
    std::string content;
    bool is_enabled = false;
    std::int64_t updated_at = 0;
    /// The current upload at the video host, its state as clients read `videoStatus`, and the
    /// playback id once it is ready.
    std::optional<std::string> video_id;
    std::int64_t video_status = 0;
    std::optional<std::string> playback_id;
};

/// Welcome pages, at most one per community and plan.
class welcome_page_store {
public:
    /// Works on the given database, which must outlive the store.
    explicit welcome_page_store(database& db) : db_(db) {}

    /// The page for the plan (or for no plan), made empty and disabled when there is none yet.
    welcome_page_record get_or_create(std::string_view community_id, const std::optional<std::string>& plan_id,
                                      std::int64_t now_ms);
    /// Finds a page by id.
    [[nodiscard]] std::optional<welcome_page_record> find(std::string_view id);
    /// Every page of the community, the one without a plan first.
    [[nodiscard]] std::vector<welcome_page_record> all(std::string_view community_id);
    /// Replaces a page's content and switch.
    void update(std::string_view id, std::string_view content, bool is_enabled, std::int64_t now_ms);
    /// Points the page at a video (or at none, with status 0).
    void set_video(std::string_view id, const std::optional<std::string>& video_id, std::int64_t status,
                   const std::optional<std::string>& playback_id);
    /// The enabled page shown to a viewer on the plan, falling back to the page without a plan.
    [[nodiscard]] std::optional<welcome_page_record> shown_to(std::string_view community_id,
                                                              const std::optional<std::string>& plan_id);

private:
    database& db_;
};

}  // namespace cloverhub::store
