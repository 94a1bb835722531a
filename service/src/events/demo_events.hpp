#pragma once

namespace cloverhub {

class service_context;

/// Gives the two demo communities events around today: weekly and monthly series, single events
/// ahead, one behind, and one series limited to the paid plan. Part of a fresh demo world only.
void seed_demo_events(service_context& context);

}  // namespace cloverhub
