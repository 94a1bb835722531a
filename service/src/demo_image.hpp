#pragma once

#include <cstdint>
#include <string>

namespace cloverhub {

/// A colour as red, green and blue.
struct rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

/// Draws a PNG of the given size whose colour runs diagonally from one colour to the other, for
/// pictures of the demo world. Uncompressed inside (stored deflate blocks), so it needs no library.
[[nodiscard]] std::string gradient_png(std::uint32_t width, std::uint32_t height, rgb from, rgb to);

}  // namespace cloverhub
