#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "platform/gtk/tray_image.hpp"

namespace cloverhub::gtk {
namespace {

using Pixel = std::array<std::uint8_t, 4>;

TrayPixmap filled(int width, int height, Pixel colour) {
    TrayPixmap image{width, height, {}};
    for (int i = 0; i < width * height; ++i) image.argb.insert(image.argb.end(), colour.begin(), colour.end());
    return image;
}

Pixel at(const TrayPixmap& image, int x, int y) {
    const auto* p = &image.argb[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(TrayImage, MarksTheTopRightCornerWithAnOpaqueDotAndLeavesTheRestAlone) {
    constexpr Pixel kClear{0, 0, 0, 0}, kBlue{0xFF, 0x20, 0x40, 0xC0}, kDot{0xFF, 0xE5, 0x3B, 0x3B};
    const struct {
        int width;
        int height;
        Pixel background;
    } cases[] = {
        {64, 64, kClear},
        {64, 64, kBlue},
        // The dot's size follows the shorter edge, so a wide image keeps it in its corner.
        {64, 32, kBlue},
        {22, 22, kClear},
    };
    for (const auto& c : cases) {
        const TrayPixmap image = filled(c.width, c.height, c.background);
        const TrayPixmap marked = with_attention_dot(image);
        ASSERT_EQ(marked.width, c.width);
        ASSERT_EQ(marked.height, c.height);
        ASSERT_EQ(marked.argb.size(), image.argb.size());
        const int edge = std::min(c.width, c.height);
        EXPECT_EQ(at(marked, c.width - edge / 5, edge / 5), kDot) << c.width << "x" << c.height;
        // It reaches the top and right edges, where it is seen first at small sizes.
        EXPECT_NE(at(marked, c.width - edge / 4, 0), c.background) << c.width << "x" << c.height;
        EXPECT_NE(at(marked, c.width - 1, edge / 4), c.background) << c.width << "x" << c.height;
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{0, c.height - 1}, std::pair{c.width - 1, c.height - 1},
                                   std::pair{c.width / 2 - 2, c.height / 2}}) {
            EXPECT_EQ(at(marked, x, y), c.background) << c.width << "x" << c.height << " at " << x << "," << y;
        }
        // The rim blends into what lies below instead of ending in a hard step.
        bool blended = false;
        for (int x = 0; x < c.width; ++x) {
            const Pixel p = at(marked, x, edge / 5);
            blended = blended || (p != c.background && p != kDot);
        }
        EXPECT_TRUE(blended) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace cloverhub::gtk
