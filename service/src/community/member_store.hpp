#pragma once

#include "community/community_store.hpp"
#include "store/database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cloverhub::store {

/// A membership as the administrators' member list shows it. The id is the membership's own,
/// not the user's.
struct member_row {
    std::string id;
    std::string user_id;
    std::string first_name;
    std::string last_name;
    std::string email;
    std::optional<std::string> profile_image_url;
    std::string profile_color;
    community_role role = community_role::member;
    /// Plan of the subscription the member holds, if any.
    std::optional<std::string> billing_plan_name;
    /// Everything the member has paid in the community, in cents.
    std::int64_t total_revenue_cents = 0;
    std::int64_t joined_at = 0;
    std::optional<std::int64_t> blocked_at;
    /// When the member last signed in, if ever.
    std::optional<std::int64_t> last_login_at;
};

/// The headline groups of the member list, one of which may narrow it.
enum class member_group { everyone, admins, paid, new_this_month };

/// Which members one page of the list shows. Blocked members are listed only when asked for,
/// and then only they.
struct member_filter {
    /// Matched literally against first name, last name, both together and e-mail, ignoring case.
    std::string search;
    std::optional<community_role> role;
    bool blocked = false;
    member_group group = member_group::everyone;
    /// Start of the current month (UTC), for member_group::new_this_month.
    std::int64_t month_start_ms = 0;
    int page = 1;
    int page_size = 25;
};

/// One page of the member list and how many members match in all.
struct member_page {
    std::vector<member_row> members;
    std::int64_t total_count = 0;
};

/// The headline counts of a community's members; all but blocked_count leave blocked members out.
struct member_stats {
    std::int64_t total_members = 0;
    std::int64_t admin_count = 0;
    std::int64_t paid_member_count = 0;
    std::int64_t new_this_month = 0;
    std::int64_t blocked_count = 0;
};

/// Memberships as the community's administrators manage them.
class member_store {
public:
    /// Works on the given database, which must outlive the store.
    explicit member_store(database& db) : db_(db) {}

    /// Returns one page of members, newest first.
    [[nodiscard]] member_page list(std::string_view community_id, const member_filter& filter);
    /// Returns every member, blocked ones included, newest first.
    [[nodiscard]] std::vector<member_row> everyone(std::string_view community_id);
    /// Returns the headline counts.
    [[nodiscard]] member_stats stats(std::string_view community_id, std::int64_t month_start_ms);
    /// Finds a membership of the community by its id, blocked or not.
    [[nodiscard]] std::optional<member_row> find(std::string_view community_id, std::string_view member_id);

    /// Sets the role of a membership.
    void set_role(std::string_view member_id, community_role role);
    /// Ends a membership; the user may join again.
    void remove(std::string_view member_id);
    /// Keeps the membership as blocked from now on, as a plain member: no rights, no rejoining.
    void block(std::string_view member_id, std::int64_t now_ms);
    /// Lifts a block; the member is a plain member again.
    void unblock(std::string_view member_id);

private:
    std::vector<member_row> rows(const std::string& where_and_order,
                                 const std::vector<std::variant<std::string, std::int64_t>>& values);

    database& db_;
};

}  // namespace cloverhub::store
