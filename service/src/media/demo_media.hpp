#pragma once

namespace cloverhub {

class service_context;

/// Gives the two demo communities file folders, photo albums and podcasts, some free and some
/// limited to the paid plan, with stored files, pictures and short silent episodes. Part of a
/// fresh demo world only.
void seed_demo_media(service_context& context);

}  // namespace cloverhub
