#pragma once

namespace cloverhub {

class service_context;

/// Fills the demo communities' shops (products, a post sold on its own), switches on their
/// referral programmes, and gives Sam a few purchases and a referral that paid. Does nothing when
/// products exist already or the demo communities are missing.
void seed_demo_commerce(service_context& context);

}  // namespace cloverhub
