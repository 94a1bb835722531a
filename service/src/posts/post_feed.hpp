#pragma once

#include "community/community_store.hpp"
#include "posts/post_access.hpp"
#include "service_context.hpp"

#include <nlohmann/json.hpp>

namespace cloverhub::api {

/// One page of a community's feed as one viewer sees it.
struct feed_page {
    /// Post summaries, newest publication first.
    nlohmann::json posts;
    bool has_more = false;
};

/// Returns a page (from 1) of the community's live posts for the viewer: members and visitors
/// alike see every live post, with the ones they may not open locked.
[[nodiscard]] feed_page community_feed(service_context& context, const store::community_record& community,
                                       const post_viewer& viewer, int page, int page_size);

/// Returns how many posts of the community are live.
[[nodiscard]] std::int64_t live_post_count(service_context& context, const store::community_record& community);

}  // namespace cloverhub::api
