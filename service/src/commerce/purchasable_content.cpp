/*
 * Answers, for content that is sold once, which items are on sale and whether a user bought one. A
 * fixed table of kinds pairs each kind's names with two SQL statements. find_content_item runs the
 * statement of one kind, and content_on_sale runs the list statement of every kind in table order.
 * Both bind the same two parameters, ?1 for the id and ?2 for the current time, and read_item
 * decodes each row by column position. Purchases are answered by the subscription store.
 */
#include "commerce/purchasable_content.hpp"

#include "commerce/subscription_store.hpp"

#include <array>

namespace cloverhub::commerce {

namespace {

// A kind of content that can be sold once. Both statements take the community (or item) id as ?1
// and the current time as ?2, and select id, community_id, title, description, thumbnail and price.
// Another priced kind joins with one more row.
struct purchasable_kind {
    // The kind as it is matched in find_content_item and copied into each item.
    std::string_view kind;
    std::string_view kind_name;
    std::string_view on_sale_sql;
    std::string_view find_sql;
};

// One prefix holds the rule for a post on sale: not free, priced, status 1 and published no later
// than ?2. Both statements therefore agree on which posts are sold.
#define CLOVERHUB_PRICED_POSTS                                                                           \
    "SELECT id, community_id, title, excerpt, hero_image_url, price_cents FROM posts WHERE is_free = 0 " \
    "AND price_cents IS NOT NULL AND status = 1 AND published_at <= ?2 "

constexpr std::array kinds{
    purchasable_kind{"post", "Posts", CLOVERHUB_PRICED_POSTS "AND community_id = ?1 ORDER BY published_at DESC, id",
                     CLOVERHUB_PRICED_POSTS "AND id = ?1"},
};

#undef CLOVERHUB_PRICED_POSTS

// The columns must come in the order the statements select them: id, community, title, text, image
// and price.
content_item read_item(const purchasable_kind& kind, const store::statement& row)
{
    return {std::string{kind.kind},
            std::string{kind.kind_name},
            row.text(0),
            row.text(1),
            row.text(2),
            row.text(3),
            row.optional_text(4),
            row.integer(5)};
}

}  // namespace

std::optional<content_item> find_content_item(store::database& db, std::string_view kind, std::string_view id,
                                              std::int64_t now_ms)
{
    // An unknown kind matches no entry and gives nullopt, and so does a known kind whose item is
    // not on sale.
    for (const auto& known : kinds) {
        if (known.kind != kind) continue;
        auto row = db.prepare(std::string{known.find_sql});
        row.bind(1, id).bind(2, now_ms);
        if (row.step()) return read_item(known, row);
    }
    return std::nullopt;
}

std::vector<content_item> content_on_sale(store::database& db, std::string_view community_id, std::int64_t now_ms)
{
    std::vector<content_item> items;
    for (const auto& known : kinds) {
        // The kinds are queried one after another, so items come grouped by kind and newest first
        // within each kind.
        auto rows = db.prepare(std::string{known.on_sale_sql});
        rows.bind(1, community_id).bind(2, now_ms);
        while (rows.step()) items.push_back(read_item(known, rows));
    }
    return items;
}

bool has_purchased(store::database& db, std::string_view user_id, std::string_view kind, std::string_view id)
{
    return store::subscription_store{db}.has_bought(user_id, kind, id);
}

}  // namespace cloverhub::commerce
