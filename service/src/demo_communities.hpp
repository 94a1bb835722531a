#pragma once

#include <cstddef>
#include <string>

namespace cloverhub {

class service_context;

/// Communities of the demo world beyond the two the demo accounts own.
inline constexpr std::size_t demo_extra_community_count = 16;

/// Adds communities across the categories, owned by four more demo accounts and joined by a
/// varying share of the demo people, so that discovering and exploring have something to show.
/// Part of a fresh demo world only, after its people exist; the new accounts sign in with the
/// given password hash.
void seed_demo_communities(service_context& context, const std::string& password_hash);

}  // namespace cloverhub
