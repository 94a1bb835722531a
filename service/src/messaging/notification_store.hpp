#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cloverhub::store {

/// What a notification says and what it points at.
struct notification_fields {
    std::string type;
    std::string title;
    std::optional<std::string> message;
    std::optional<std::string> avatar_url;
    std::optional<std::string> avatar_color;
    std::optional<std::string> avatar_initials;
    std::optional<std::string> room_id;
    std::optional<std::string> community_id;
    std::optional<std::string> message_id;
};

/// A stored notification.
struct notification_record {
    std::string id;
    notification_fields fields;
    std::int64_t created_at = 0;
    bool is_read = false;
};

/// One page of a user's notifications, newest first.
struct notification_page {
    std::vector<notification_record> notifications;
    bool has_more = false;
};

/// The notifications of each user.
class notification_store {
public:
    /// Works on the given database, which must outlive the store.
    explicit notification_store(database& db) : db_(db) {}

    /// Stores an unread notification for the user and returns it.
    notification_record add(std::string_view user_id, const notification_fields& fields, std::int64_t now_ms);
    /// Returns up to limit notifications older than the cursor (a notification id), newest first.
    [[nodiscard]] notification_page page(std::string_view user_id, const std::optional<std::string>& before_id,
                                         int limit);
    /// Returns how many of the user's notifications are unread.
    [[nodiscard]] std::int64_t unread_count(std::string_view user_id);
    /// Marks one of the user's notifications read; false when the user has no such notification.
    bool mark_read(std::string_view user_id, std::string_view id);
    /// Marks all of the user's notifications read.
    void mark_all_read(std::string_view user_id);

private:
    database& db_;
};

}  // namespace cloverhub::store
