#pragma once

#include "common/route_binding.hpp"

#include <memory>

namespace cloverhub::api {

/// A community's posts: its feed, the administrators' list and editor, and the member's view.
void add_post_routes(router& routes, const std::shared_ptr<service_context>& context);

/// Comments and reactions of community posts.
void add_post_comment_routes(router& routes, const std::shared_ptr<service_context>& context);

/// Images for posts' rich text and covers, and posts' cover videos at the video host.
void add_post_media_routes(router& routes, const std::shared_ptr<service_context>& context);

/// Status posts under /api/status-posts, with their comments and reactions.
void add_status_post_routes(router& routes, const std::shared_ptr<service_context>& context);

}  // namespace cloverhub::api

namespace cloverhub::posts {

/// Registers every post endpoint: community posts, their comments, reactions and media, and status posts.
void register_routes(router& routes, const std::shared_ptr<service_context>& context);

}  // namespace cloverhub::posts
