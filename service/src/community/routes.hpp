#pragma once

#include "common/route_binding.hpp"

#include <memory>

namespace cloverhub::api {

/// Communities under /api/community.
void add_community_routes(router& routes, const std::shared_ptr<service_context>& context);

/// A community's members as its administrators manage them, under /api/community/{id}/members.
void add_member_routes(router& routes, const std::shared_ptr<service_context>& context);

/// A community's dashboard figures, custom-domain status and a member's welcome-page mark.
void add_dashboard_routes(router& routes, const std::shared_ptr<service_context>& context);

/// A community's page of links: its administrators edit it and anyone reads it by slug once enabled.
void add_link_page_routes(router& routes, const std::shared_ptr<service_context>& context);

/// A community's welcome pages, one per plan and one for everyone else, edited by its administrators.
void add_welcome_page_routes(router& routes, const std::shared_ptr<service_context>& context);

/// The signed-in user's feed across communities and the featured communities, under /api/feed.
void add_feed_routes(router& routes, const std::shared_ptr<service_context>& context);

}  // namespace cloverhub::api

namespace cloverhub::community {

/// Registers every community endpoint: browsing, creating, joining, settings, members
/// and the cross-community feed.
void register_routes(router& routes, const std::shared_ptr<service_context>& context);

}  // namespace cloverhub::community
