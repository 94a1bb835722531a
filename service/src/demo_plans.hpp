#pragma once

namespace cloverhub {

class service_context;

/// Gives each demo community a free plan and a paid one, unless plans exist already or the demo
/// accounts are missing; a demo database made before plans existed gets them at its next start.
void seed_demo_plans(service_context& context);

}  // namespace cloverhub
