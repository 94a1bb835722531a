#pragma once

namespace cloverhub {

class service_context;

/// Gives the demo world its chat rooms, messages, a direct conversation, an inbox thread and a
/// few notifications. Runs only when the demo accounts exist and no chat room does, so it also
/// brings a demo database made before chat existed up to date, and never repeats itself.
void seed_demo_conversations(service_context& context);

}  // namespace cloverhub
