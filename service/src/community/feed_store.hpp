#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cloverhub::store {

/// What one entry of the cross-community feed shows; the values are those clients read in `type`.
enum class feed_entry_kind : int { community_post = 0, status_post = 1 };

/// One entry of a user's feed: which record it shows and the time it is ordered by.
struct feed_entry {
    feed_entry_kind kind = feed_entry_kind::community_post;
    std::string id;
    std::int64_t sort_at = 0;
};

/// The cross-community feed of one user: the live posts of the communities the user belongs to,
/// and the status posts of the user and of the people who share one of those communities, less
/// those of anyone the user blocked or who blocked the user.
class feed_store {
public:
    /// Works on the given database, which must outlive the store.
    explicit feed_store(database& db) : db_(db) {}

    /// Returns a slice of the user's feed, newest first; entries of the same time keep one order
    /// from page to page.
    [[nodiscard]] std::vector<feed_entry> entries(std::string_view user_id, std::int64_t now_ms, std::int64_t offset,
                                                  std::int64_t limit);
    /// Returns how many entries the user's feed holds.
    [[nodiscard]] std::int64_t count(std::string_view user_id, std::int64_t now_ms);

private:
    database& db_;
};

}  // namespace cloverhub::store
