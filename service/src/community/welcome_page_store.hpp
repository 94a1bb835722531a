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

private:
    database& db_;
};

}  // namespace cloverhub::store
