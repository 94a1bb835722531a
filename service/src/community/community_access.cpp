/*
 * Resolves the community named in the path and checks the signed-in caller's role in it, returning
 * both for the handler to use.
 */
#include "community/community_access.hpp"

#include "common/api_error.hpp"
#include "common/request_info.hpp"

namespace cloverhub::api {

community_access require_community_role(service_context& context, const route_context& route,
                                        store::community_role least, std::string_view refusal)
{
    auto caller = require_identity(context, route.request);
    const auto key = decode_segment(route.params.at("communityId"));
    store::community_store communities{context.db()};
    // A segment that fails to decode is treated like an unknown community and gets the same 404.
    auto community = key ? communities.find(*key) : std::nullopt;
    if (!community) {
        throw api_error{404, "Community not found."};
    }
    const auto role = communities.role_of(community->id, caller.user_id);
    // Roles compare by order, so any role at or above least passes; a caller with no role gets the
    // refusal text.
    if (!role || *role < least) {
        throw api_error{403, std::string{refusal}};
    }
    return {std::move(caller), std::move(*community)};
}

}  // namespace cloverhub::api
