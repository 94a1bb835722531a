#pragma once

namespace cloverhub {

class service_context;

/// Fills an empty database with a few demo users and communities; leaves a database with any user untouched.
void seed_demo_world(service_context& context);

}  // namespace cloverhub
