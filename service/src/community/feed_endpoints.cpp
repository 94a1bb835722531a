/*
 * Serves the signed-in user's cross-community feed and a short list of featured communities.
 * `get_feed` takes one page of entry ids from the feed store, loads each status post or community
 * post, and renders it. A community post needs its community and the viewer's role there;
 * `community_lookup` fetches these once per community for the whole page. `add_feed_routes`
 * registers both handlers on the router.
 */
#include "common/authentication.hpp"
#include "common/request_info.hpp"
#include "common/views.hpp"
#include "community/feed_store.hpp"
#include "community/routes.hpp"
#include "posts/post_limits.hpp"
#include "posts/post_views.hpp"
#include "posts/status_post_views.hpp"

#include <limits>
#include <map>

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;
namespace limits = posts::limits;

// Any page whose first entry's offset still fits the database's integers.
constexpr int max_page_number = std::numeric_limits<int>::max() / limits::max_page_size;

// Communities the featured list shows.
constexpr std::size_t featured_community_count = 6;

// A page mixes posts of several communities; each is looked up once with the viewer's role in it.
class community_lookup {
public:
    community_lookup(service_context& context, std::string user_id) : context_(context), user_id_(std::move(user_id)) {}

    struct entry {
        store::community_record community;
        post_viewer viewer;
    };

    // Caches misses as well as hits, so a community that no longer exists is queried only once per
    // page. The returned pointer stays valid while the lookup lives, because std::map does not
    // move its nodes on later inserts.
    const entry* find(const std::string& community_id)
    {
        auto known = entries_.find(community_id);
        if (known == entries_.end()) {
            store::community_store store{context_.db()};
            auto community = store.find(community_id);
            std::optional<entry> found;
            if (community) found = entry{std::move(*community), {user_id_, store.role_of(community_id, user_id_)}};
            known = entries_.emplace(community_id, std::move(found)).first;
        }
        return known->second ? &*known->second : nullptr;
    }

private:
    service_context& context_;
    std::string user_id_;
    std::map<std::string, std::optional<entry>> entries_;
};

api_response get_feed(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    // The cap keeps (page - 1) * page_size within int even at the largest page size,
    // limits::max_page_size.
    const auto page = positive_query_parameter(route.request, "page", 1, max_page_number);
    const auto page_size =
        positive_query_parameter(route.request, "pageSize", limits::feed_page_size, limits::max_page_size);
    const auto now = context.now_ms();
    store::feed_store feed{context.db()};
    // One more than the page holds tells whether another page follows.
    auto entries = feed.entries(caller.user_id, now, static_cast<std::int64_t>(page - 1) * page_size, page_size + 1);
    const bool has_more = entries.size() > static_cast<std::size_t>(page_size);
    if (has_more) entries.pop_back();

    community_lookup communities{context, caller.user_id};
    store::post_store posts{context.db()};
    store::status_post_store status_posts{context.db()};
    auto items = nlohmann::json::array();
    auto summaries = nlohmann::json::array();
    // An entry is skipped when its record is gone or its community cannot be found. A page may
    // then hold fewer than page_size items, while `hasMore` and `totalCount` still count the
    // stored entries.
    for (const auto& entry : entries) {
        nlohmann::json item{{"type", static_cast<int>(entry.kind)}, {"sortDate", iso_time(entry.sort_at)}};
        if (entry.kind == store::feed_entry_kind::status_post) {
            const auto status = status_posts.find(entry.id);
            if (!status) continue;
            item["statusPost"] = status_post_json(context, *status, caller.user_id);
        } else {
            const auto post = posts.find(entry.id);
            const auto* where = post ? communities.find(post->community_id) : nullptr;
            if (!where) continue;
            // Each post summary goes both into its item and into the separate `posts` list, so it
            // is copied into one before being moved into the other.
            auto summary = post_summary_json(context, *post, where->community, where->viewer);
            summaries.push_back(summary);
            item["blogPost"] = std::move(summary);
        }
        items.push_back(std::move(item));
    }
    return json_response(200, {{"success", true},
                               {"items", std::move(items)},
                               {"posts", std::move(summaries)},
                               {"totalCount", feed.count(caller.user_id, now)},
                               {"hasMore", has_more}});
}

// Most members first; the store already orders them so, oldest community first on a tie.
api_response featured(service_context& context, const route_context& /*route*/)
{
    auto list = nlohmann::json::array();
    for (const auto& community : store::community_store{context.db()}.all(std::nullopt)) {
        // The size is checked before each push, so the list stops at six even when the store
        // returns more communities.
        if (list.size() == featured_community_count) break;
        list.push_back(community_json(community));
    }
    return json_response(200, {{"success", true}, {"featuredCommunities", std::move(list)}});
}

}  // namespace

void add_feed_routes(router& routes, const context_ptr& context)
{
    const auto bind = context_binder(context);
    routes.add("GET", "/api/feed", bind(get_feed));
    routes.add("GET", "/api/feed/featured", bind(featured));
}

}  // namespace cloverhub::api
