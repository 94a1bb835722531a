#pragma once

#include <cstdint>
#include <vector>

#include "core/embedded_assets.hpp"

namespace cloverhub::gtk {

/// Largest edge of the image sent to the tray host; tray icons are drawn far smaller.
inline constexpr int kTrayPixmapSize = 64;

/// An image in the tray protocol's form: ARGB32 pixels in network byte order.
struct TrayPixmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> argb;
};

/// Loads the tray image: the working directory's file, then the installed data folder's, then
/// fallback. A missing or broken file falls through silently.
TrayPixmap load_tray_pixmap(const EmbeddedImage& fallback);

/// The tray image that asks for attention: image with a filled dot in its top right corner.
TrayPixmap with_attention_dot(const TrayPixmap& image);

}  // namespace cloverhub::gtk
