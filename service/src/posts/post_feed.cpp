/*
 * Builds feed pages of a community's live posts as of the service clock, and counts its live
 * posts. Each page fetches one row more than it shows to learn whether another page follows.
 */
#include "posts/post_feed.hpp"

#include "posts/post_store.hpp"
#include "posts/post_views.hpp"

namespace cloverhub::api {

feed_page community_feed(service_context& context, const store::community_record& community, const post_viewer& viewer,
                         int page, int page_size)
{
    // One more than the page holds tells whether another page follows.
    auto posts = store::post_store{context.db()}.live(community.id, context.now_ms(),
                                                      static_cast<std::int64_t>(page - 1) * page_size, page_size + 1);
    // Example: page 2 of size 20 skips 20 rows and asks for 21; getting 21 sets has_more, and the
    // last row is dropped before the summaries are built.
    feed_page out{nlohmann::json::array(), posts.size() > static_cast<std::size_t>(page_size)};
    if (out.has_more) posts.pop_back();
    for (const auto& post : posts) out.posts.push_back(post_summary_json(context, post, community, viewer));
    return out;
}

std::int64_t live_post_count(service_context& context, const store::community_record& community)
{
    return store::post_store{context.db()}.live_count(community.id, context.now_ms());
}

}  // namespace cloverhub::api
