#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What members do with library videos: comments, likes, bookmarks and how far they watched.
namespace cloverhub::store {

/// A mark one member sets on an item, at most once each.
enum class media_mark { like, bookmark };

/// A comment on an item, with its author's names for showing.
struct media_comment {
    std::string id;
    std::string item_id;
    std::string author_id;
    std::string content;
    std::int64_t created_at = 0;
};

/// How far a member watched an item.
struct media_progress {
    std::int64_t progress_ms = 0;
    std::int64_t duration_ms = 0;
};

/// Comments, marks and progress of items.
class media_engagement_store {
public:
    /// Works on the given database, which must outlive the store.
    explicit media_engagement_store(database& db) : db_(db) {}

    /// Stores a new comment and returns it.
    media_comment add_comment(std::string_view item_id, std::string_view author_id, std::string content,
                              std::int64_t now_ms);
    /// Finds a comment by id.
    [[nodiscard]] std::optional<media_comment> find_comment(std::string_view id);
    /// Deletes a comment.
    void remove_comment(std::string_view id);
    /// Returns a page of an item's comments, newest first; none for a limit means all.
    [[nodiscard]] std::vector<media_comment> comments(std::string_view item_id, std::int64_t offset,
                                                      std::optional<std::int64_t> limit);
    /// Returns how many comments an item has.
    [[nodiscard]] std::int64_t comment_count(std::string_view item_id);

    /// Sets the mark when the member has none, else removes it; returns whether it is set now.
    bool toggle(media_mark mark, std::string_view item_id, std::string_view user_id, std::int64_t now_ms);
    /// Returns whether the member set the mark.
    [[nodiscard]] bool has(media_mark mark, std::string_view item_id, std::string_view user_id);
    /// Returns how many members set the mark.
    [[nodiscard]] std::int64_t count(media_mark mark, std::string_view item_id);
    /// Returns the items the member set the mark on, newest mark first.
    [[nodiscard]] std::vector<std::string> marked(media_mark mark, std::string_view user_id);

    /// Records how far the member watched.
    void set_progress(std::string_view item_id, std::string_view user_id, const media_progress& progress,
                      std::int64_t now_ms);
    /// Returns how far the member watched, if at all.
    [[nodiscard]] std::optional<media_progress> progress(std::string_view item_id, std::string_view user_id);

private:
    database& db_;
};

}  // namespace cloverhub::store
