#pragma once

namespace cloverhub {

class service_context;

/// Gives each demo community a few published posts (rich text with headings, lists and a link,
/// and in Analytical Engines a picture from the service's own uploads when the service's address
/// is known ahead), a post locked to its paid plan, a draft, comments and reactions from the demo
/// members, and a few status posts. Part of a fresh demo world only.
void seed_demo_posts(service_context& context);

}  // namespace cloverhub
