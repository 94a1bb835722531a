#pragma once

namespace cloverhub {

class service_context;

/// Makes the community homes of the demo world look lived in: Analytical Engines gets a
/// getting-started page for everyone, social links and a founding date two years back; Harbour
/// Runners a founding date a year back. Part of a fresh demo world only.
void seed_demo_home(service_context& context);

}  // namespace cloverhub
