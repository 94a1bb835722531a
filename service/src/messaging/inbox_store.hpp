#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cloverhub::store {

/// A member's support thread with a community's administrators.
struct inbox_thread_record {
    std::string id;
    std::string community_id;
    std::string member_id;
    bool is_read_by_admin = true;
    bool is_read_by_member = true;
    std::optional<std::int64_t> last_message_at;
    std::optional<std::string> last_message_snippet;
    std::int64_t created_at = 0;
};

/// A message of an inbox thread.
struct inbox_message_record {
    std::string id;
    std::string thread_id;
    std::string author_id;
    std::string content;
    bool is_broadcast = false;
    std::int64_t created_at = 0;
};

/// Which threads an administrator's list shows.
struct inbox_filter {
    std::string search;
    bool unread_only = false;
    int page = 1;
    int page_size = 20;
};

/// One page of the administrators' thread list.
struct inbox_thread_page {
    std::vector<inbox_thread_record> threads;
    std::int64_t total_count = 0;
};

/// Support threads between members and their community's administrators.
class inbox_store {
public:
    /// Works on the given database, which must outlive the store.
    explicit inbox_store(database& db) : db_(db) {}

    /// Finds a thread by id.
    [[nodiscard]] std::optional<inbox_thread_record> find(std::string_view id);
    /// Finds the member's thread in a community.
    [[nodiscard]] std::optional<inbox_thread_record> find_for_member(std::string_view community_id,
                                                                     std::string_view member_id);
    /// Returns the member's thread, creating an empty one when there is none.
    inbox_thread_record get_or_create(std::string_view community_id, std::string_view member_id, std::int64_t now_ms);
    /// Lists a community's threads, the most recently active first, with the total that match.
    [[nodiscard]] inbox_thread_page list(std::string_view community_id, const inbox_filter& filter);
    /// Returns how many threads the administrators have not read.
    [[nodiscard]] std::int64_t unread_by_admin(std::string_view community_id);

    /// Stores a message; a message from the member marks the thread unread for the
    /// administrators, and one from an administrator marks it unread for the member (and read
    /// for the administrators, unless it is a broadcast).
    inbox_message_record add_message(const inbox_thread_record& thread, std::string_view author_id,
                                     std::string_view content, bool is_broadcast, std::string_view snippet,
                                     std::int64_t now_ms);
    /// Returns up to limit messages before the cursor (or the newest), oldest first, and whether older ones remain.
    [[nodiscard]] std::pair<std::vector<inbox_message_record>, bool> page(std::string_view thread_id,
                                                                          std::optional<std::int64_t> before_ms,
                                                                          int limit);
    /// Marks the thread read by the administrators.
    void mark_read_by_admin(std::string_view thread_id);
    /// Marks the thread read by its member.
    void mark_read_by_member(std::string_view thread_id);

private:
    std::optional<inbox_thread_record> find_where(const std::string& where, std::string_view first,
                                                  std::string_view second = {});

    database& db_;
};

}  // namespace cloverhub::store
