#pragma once

#include <string>

namespace cloverhub {

class service_context;

/// Adds ten more members to Analytical Engines, some of them paid, with Lin's and Sam's
/// subscriptions and payments, a direct conversation between Lin and Ada and two support
/// threads, so that member lists and the broadcast picker have people in them. Part of a fresh
/// demo world only; every account signs in with the given password hash.
void seed_demo_members(service_context& context, const std::string& password_hash);

}  // namespace cloverhub
