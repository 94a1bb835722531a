#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cloverhub::store {

/// A status post: a short personal post outside any community.
struct status_post_record {
    std::string id;
    std::string author_id;
    std::string content;
    /// Addresses of the author's own uploaded images.
    std::vector<std::string> image_urls;
    std::int64_t created_at = 0;
};

/// Status posts; their comments and reactions are in the engagement stores.
class status_post_store {
public:
    /// Works on the given database, which must outlive the store.
    explicit status_post_store(database& db) : db_(db) {}

    /// Stores a new status post and returns it.
    status_post_record create(std::string_view author_id, std::string content, std::vector<std::string> image_urls,
                              std::int64_t now_ms);
    /// Finds a status post by id.
    [[nodiscard]] std::optional<status_post_record> find(std::string_view id);
    /// Deletes a status post with its comments and reactions.
    void remove(std::string_view id);
    /// Returns a page of the author's status posts, newest first.
    [[nodiscard]] std::vector<status_post_record> by_author(std::string_view author_id, std::int64_t offset,
                                                            std::int64_t limit);
    /// Returns how many status posts the author has.
    [[nodiscard]] std::int64_t count_by_author(std::string_view author_id);

private:
    database& db_;
};

}  // namespace cloverhub::store
