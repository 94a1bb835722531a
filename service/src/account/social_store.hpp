#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cloverhub::store {

/// A user someone blocked, as the blocked list shows it.
struct blocked_user_record {
    std::string user_id;
    std::string first_name;
    std::string last_name;
    std::optional<std::string> profile_image_url;
    std::string profile_color;
    std::int64_t blocked_at = 0;
};

/// What a report names.
struct new_report {
    std::string reporter_id;
    std::string content_type;
    std::string content_id;
    std::string reason;
    std::optional<std::string> details;
    std::optional<std::string> community_id;
};

/// A member's e-mail switches for one community.
struct email_preferences {
    bool post_emails = true;
    bool event_emails = true;
};

/// Follows, blocks, reports and e-mail preferences: the links between users and their choices.
class social_store {
public:
    /// Works on the given database, which must outlive the store.
    explicit social_store(database& db) : db_(db) {}

    /// Records that follower follows followed; following twice changes nothing.
    void follow(std::string_view follower_id, std::string_view followed_id, std::int64_t now_ms);
    /// Ends a follow, if there was one.
    void unfollow(std::string_view follower_id, std::string_view followed_id);
    /// Returns true if follower follows followed.
    [[nodiscard]] bool is_following(std::string_view follower_id, std::string_view followed_id);
    /// Returns how many people follow the user.
    [[nodiscard]] std::int64_t follower_count(std::string_view user_id);
    /// Returns how many people the user follows.
    [[nodiscard]] std::int64_t following_count(std::string_view user_id);

    /// Records that blocker blocked blocked; blocking twice changes nothing.
    void block(std::string_view blocker_id, std::string_view blocked_id, std::int64_t now_ms);
    /// Ends a block, if there was one.
    void unblock(std::string_view blocker_id, std::string_view blocked_id);
    /// Returns true if blocker blocked blocked.
    [[nodiscard]] bool is_blocked(std::string_view blocker_id, std::string_view blocked_id);
    /// Returns true if either user blocked the other.
    [[nodiscard]] bool either_blocked(std::string_view user_id, std::string_view other_id);
    /// Lists the users the user blocked, most recent first.
    [[nodiscard]] std::vector<blocked_user_record> blocked_by(std::string_view user_id);

    /// Stores a report.
    void report(const new_report& report, std::int64_t now_ms);

    /// Returns the member's e-mail switches for a community (both on until changed).
    [[nodiscard]] email_preferences preferences(std::string_view community_id, std::string_view user_id);
    /// Stores the member's e-mail switches for a community.
    void set_preferences(std::string_view community_id, std::string_view user_id, const email_preferences& values);

private:
    std::int64_t count(const std::string& sql, std::string_view user_id);

    database& db_;
};

}  // namespace cloverhub::store
