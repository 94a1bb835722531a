#pragma once

namespace cloverhub {

class service_context;

/// Gives the two demo communities courses: free ones and ones limited to the paid plan, in
/// sections and loose lessons, a draft, and Sam's progress (one course finished, with its
/// certificate, one half way). Part of a fresh demo world only.
void seed_demo_learning(service_context& context);

}  // namespace cloverhub
