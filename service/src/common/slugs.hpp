#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cloverhub {

/// The words of a name as an address segment: lower-case ASCII letters and digits with single
/// hyphens between words, where any other character separates words; at most max_length
/// characters. Empty when the name has no ASCII letter or digit.
[[nodiscard]] std::string slug_words(std::string_view name, std::size_t max_length);

}  // namespace cloverhub
