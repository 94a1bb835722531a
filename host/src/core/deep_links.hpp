#pragma once

#include <span>
#include <string>
#include <vector>

namespace cloverhub {

/// The launch arguments that are deep links of the application's own scheme, in order. The
/// scheme is matched without regard to case, as URI schemes are; nothing else is checked here,
/// since the page's allow-list decides what a link may open.
std::vector<std::string> extract_deep_links(std::span<const std::string> arguments);

}  // namespace cloverhub
