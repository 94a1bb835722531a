#pragma once

#include "account/user_store.hpp"
#include "store/database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cloverhub::store {

/// Values of `userRole` and of a member's `role`.
enum class community_role : int { member = 0, paid_member = 1, admin = 2, owner = 3 };

/// A community as stored, with its member count and owner's name.
struct community_record {
    std::string id;
    std::string slug;
    std::string name;
    std::string description;
    std::string category;
    std::string owner_id;
    std::string owner_name;
    bool comments_enabled = true;
    bool custom_domain_verified = false;
    bool support_inbox_enabled = true;
    std::int64_t created_at = 0;
    std::int64_t member_count = 0;
    /// Images, colours, domain, theme, inbox label and social links that are set.
    text_values texts;
};

/// A community together with one user's role in it.
struct membership_record {
    community_record community;
    community_role role = community_role::member;
};

/// A category name and how many communities use it.
struct category_count {
    std::string name;
    std::int64_t community_count = 0;
};

/// A member as the community home lists the newest ones.
struct member_summary {
    std::string user_id;
    std::optional<std::string> username;
    std::string first_name;
    std::string last_name;
    std::optional<std::string> profile_image_url;
    std::string profile_color;
};

/// What asking to join a community came to.
enum class join_result { joined, already_member, blocked };

/// What creating a community needs.
struct new_community {
    std::string name;
    std::string description;
    std::string category;
    std::string owner_id;
};

/// A partial settings change: members left empty stay as they are.
struct community_update {
    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<std::string> category;
    std::optional<bool> comments_enabled;
    std::optional<bool> support_inbox_enabled;
    /// Optional texts by JSON member name; a null value clears the text.
    std::map<std::string, std::optional<std::string>, std::less<>> texts;
};

/// Communities and their memberships.
class community_store {
public:
    /// Works on the given database, which must outlive the store.
    explicit community_store(database& db);

    /// Creates the community with a unique slug and makes its creator the owner.
    community_record create(const new_community& community, std::int64_t now_ms);

    /// Finds a community by id (a GUID-shaped key) or else by slug.
    [[nodiscard]] std::optional<community_record> find(std::string_view id_or_slug);
    /// Finds the community that uses a custom domain, ignoring case.
    [[nodiscard]] std::optional<community_record> find_by_domain(std::string_view domain);
    /// Lists the communities the user belongs to and is not blocked in, newest membership first.
    [[nodiscard]] std::vector<membership_record> for_member(std::string_view user_id);
    /// Lists every community, optionally of one category, largest first.
    [[nodiscard]] std::vector<community_record> all(std::optional<std::string_view> category);
    /// Lists the categories in use with their community counts, by name.
    [[nodiscard]] std::vector<category_count> categories();
    /// Lists the newest members of a community.
    [[nodiscard]] std::vector<member_summary> recent_members(std::string_view community_id, int limit);

    /// Returns the user's role, or nothing when the user is not a member or is blocked.
    [[nodiscard]] std::optional<community_role> role_of(std::string_view community_id, std::string_view user_id);
    /// Adds the user as a free member, unless already a member or blocked.
    join_result join(std::string_view community_id, std::string_view user_id,
                     const std::optional<std::string>& referral_code, std::int64_t now_ms);
    /// Sets a member's role, adding the member if needed.
    void set_role(std::string_view community_id, std::string_view user_id, community_role role, std::int64_t now_ms);

    /// Returns true if another community than except_id uses the domain.
    [[nodiscard]] bool domain_taken(std::string_view domain, std::string_view except_id);
    /// Applies a partial settings change.
    void update(std::string_view id, const community_update& update);

private:
    std::vector<community_record> query(const std::string& where_and_order, const std::vector<std::string>& values);
    std::string unique_slug(std::string_view name);

    database& db_;
};

}  // namespace cloverhub::store
