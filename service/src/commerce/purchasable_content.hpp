#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Pieces of content sold once: a post (and whatever else is priced the same way) that a member
// may buy to open it without a plan.
namespace cloverhub::commerce {

/// One purchasable item of a community.
struct content_item {
    /// The kind as checkout takes it, such as "post".
    std::string kind;
    /// The kind's name as the shop groups it, such as "Posts".
    std::string kind_name;
    std::string id;
    std::string community_id;
    std::string title;
    std::string description;
    std::optional<std::string> thumbnail_url;
    std::int64_t price_cents = 0;
};

/// Returns the item when the kind is known and the item is on sale (live, not free, priced).
[[nodiscard]] std::optional<content_item> find_content_item(store::database& db, std::string_view kind,
                                                            std::string_view id, std::int64_t now_ms);

/// Returns the community's items on sale, kind by kind, newest first.
[[nodiscard]] std::vector<content_item> content_on_sale(store::database& db, std::string_view community_id,
                                                        std::int64_t now_ms);

/// Returns true if the user bought exactly this item and the purchase stands.
[[nodiscard]] bool has_purchased(store::database& db, std::string_view user_id, std::string_view kind,
                                 std::string_view id);

}  // namespace cloverhub::commerce
