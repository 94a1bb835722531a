#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Comments and reactions of community posts and status posts, which work alike. Each row names
// what it belongs to by kind and id, as messages name their channel; triggers take the rows along
// when their post goes.
namespace cloverhub::store {

/// What a comment or reaction belongs to.
enum class engagement_subject { post, status_post };

/// A comment as stored.
struct comment_record {
    std::string id;
    engagement_subject subject = engagement_subject::post;
    std::string subject_id;
    std::string author_id;
    std::string content;
    std::int64_t created_at = 0;
};

/// Which comments of a subject one page holds.
struct comment_window {
    bool newest_first = true;
    std::int64_t offset = 0;
    /// How many at most; none for all of them.
    std::optional<std::int64_t> limit;
};

/// How many people reacted with one kind.
struct reaction_count {
    std::string emoji;
    std::int64_t count = 0;
};

/// Comments of posts and status posts.
class comment_store {
public:
    /// Works on the given database, which must outlive the store.
    explicit comment_store(database& db) : db_(db) {}

    /// Stores a new comment and returns it.
    comment_record add(engagement_subject subject, std::string_view subject_id, std::string_view author_id,
                       std::string content, std::int64_t now_ms);
    /// Finds a comment by id.
    [[nodiscard]] std::optional<comment_record> find(std::string_view id);
    /// Deletes a comment.
    void remove(std::string_view id);
    /// Returns the subject's comments in the window.
    [[nodiscard]] std::vector<comment_record> list(engagement_subject subject, std::string_view subject_id,
                                                   const comment_window& window);
    /// Returns how many comments the subject has.
    [[nodiscard]] std::int64_t count(engagement_subject subject, std::string_view subject_id);

private:
    database& db_;
};

/// Reactions of posts and status posts: at most one per person and subject.
class reaction_store {
public:
    /// Works on the given database, which must outlive the store.
    explicit reaction_store(database& db) : db_(db) {}

    /// Sets the user's reaction to the key, or removes it when the user holds that key already.
    void toggle(engagement_subject subject, std::string_view subject_id, std::string_view user_id, std::string_view key,
                std::int64_t now_ms);
    /// Returns the count of each kind the subject has.
    [[nodiscard]] std::vector<reaction_count> counts(engagement_subject subject, std::string_view subject_id);
    /// Returns the user's reaction to the subject, if any.
    [[nodiscard]] std::optional<std::string> reaction_of(engagement_subject subject, std::string_view subject_id,
                                                         std::string_view user_id);

private:
    database& db_;
};

}  // namespace cloverhub::store
