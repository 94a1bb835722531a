#pragma once

#include <optional>
#include <string>

namespace cloverhub {

class service_context;

/// The community's first paid plan, which the demo's locked content is limited to.
[[nodiscard]] std::optional<std::string> first_paid_plan(service_context& context, const std::string& community_id);

/// Gives each demo community a free plan and a paid one, unless plans exist already or the demo
/// accounts are missing; a demo database made before plans existed gets them at its next start.
void seed_demo_plans(service_context& context);

}  // namespace cloverhub
