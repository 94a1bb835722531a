#pragma once

#include "common/authentication.hpp"
#include "community/community_store.hpp"
#include "router.hpp"
#include "service_context.hpp"

#include <string_view>

namespace cloverhub::api {

/// A signed-in caller with at least the required role in the path's community.
struct community_access {
    identity caller;
    store::community_record community;
};

/// Resolves the path's {communityId} for a caller holding at least the role: throws 401 for
/// visitors, 404 for an unknown community and 403 with the refusal for anyone below the role
/// (a blocked member included).
[[nodiscard]] community_access require_community_role(service_context& context, const route_context& route,
                                                      store::community_role least, std::string_view refusal);

}  // namespace cloverhub::api
