#include "platform/gtk/tray_image.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/tray_menu.hpp"
#include "platform/gtk/gobject_ptr.hpp"

namespace cloverhub::gtk {

namespace {

/// The attention dot's colour, red, green and blue: a red that reads as "unread" on light and
/// dark panels alike.
constexpr std::array<double, 3> kDotColour{0xE5, 0x3B, 0x3B};
/// The dot's diameter as a share of the image's shorter edge: large enough to see at the 16 to
/// 24 pixels panels draw the icon at, small enough to leave the icon recognisable.
constexpr double kDotShare = 0.45;

TrayPixmap from_pixbuf(GdkPixbuf* source) {
    const int width = gdk_pixbuf_get_width(source), height = gdk_pixbuf_get_height(source);
    const double scale = std::min(1.0, static_cast<double>(kTrayPixmapSize) / std::max(width, height));
    const int w = std::max(1, static_cast<int>(width * scale)), h = std::max(1, static_cast<int>(height * scale));
    GObjectPtr<GdkPixbuf> scaled(gdk_pixbuf_scale_simple(source, w, h, GDK_INTERP_BILINEAR));
    GObjectPtr<GdkPixbuf> rgba(gdk_pixbuf_add_alpha(scaled.get(), FALSE, 0, 0, 0));
    TrayPixmap pixmap{w, h, {}};
    pixmap.argb.reserve(static_cast<std::size_t>(w) * h * 4);
    const guchar* pixels = gdk_pixbuf_read_pixels(rgba.get());
    const int stride = gdk_pixbuf_get_rowstride(rgba.get());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const guchar* p = pixels + y * stride + x * 4;
            pixmap.argb.insert(pixmap.argb.end(), {p[3], p[0], p[1], p[2]});
        }
    }
    return pixmap;
}

GObjectPtr<GdkPixbuf> load_file(const std::string& path) {
    GErrorPtr ignored;
    return GObjectPtr<GdkPixbuf>(gdk_pixbuf_new_from_file(path.c_str(), out_error(ignored)));
}

/// Lays colour over one ARGB pixel with the given coverage (straight, not premultiplied, alpha).
void paint_over(std::uint8_t* pixel, double coverage) {
    const double below = pixel[0] / 255.0;
    const double alpha = coverage + below * (1 - coverage);
    for (std::size_t channel = 0; channel < kDotColour.size(); ++channel) {
        const double mixed = (kDotColour[channel] * coverage + pixel[channel + 1] * below * (1 - coverage)) / alpha;
        pixel[channel + 1] = static_cast<std::uint8_t>(std::lround(mixed));
    }
    pixel[0] = static_cast<std::uint8_t>(std::lround(alpha * 255));
}

}  // namespace

TrayPixmap load_tray_pixmap(const EmbeddedImage& fallback) {
    const std::string relative(kTrayImageRelativePath);
    for (const std::string& path : {relative, std::string(CLOVERHUB_DATA_DIR) + "/" + relative}) {
        if (const auto image = load_file(path)) return from_pixbuf(image.get());
    }
    GObjectPtr<GdkPixbuf> image(gdk_pixbuf_new_from_data(reinterpret_cast<const guchar*>(fallback.rgba.data()),
                                                         GDK_COLORSPACE_RGB, TRUE, 8, fallback.width, fallback.height,
                                                         fallback.width * 4, nullptr, nullptr));
    return from_pixbuf(image.get());
}

TrayPixmap with_attention_dot(const TrayPixmap& image) {
    TrayPixmap marked = image;
    const double radius = std::min(image.width, image.height) * kDotShare / 2;
    const double centre_x = image.width - radius, centre_y = radius;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const double distance = std::hypot(x + 0.5 - centre_x, y + 0.5 - centre_y);
            // Coverage falls from full to none across the edge pixel, which keeps the rim smooth.
            const double coverage = std::clamp(radius - distance + 0.5, 0.0, 1.0);
            if (coverage > 0) paint_over(&marked.argb[(static_cast<std::size_t>(y) * image.width + x) * 4], coverage);
        }
    }
    return marked;
}

}  // namespace cloverhub::gtk
