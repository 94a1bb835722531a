#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "core/asset_table.hpp"

namespace cloverhub {

/// A raw RGBA image embedded in the executable.
struct EmbeddedImage {
    /// Width in pixels.
    int width;
    /// Height in pixels.
    int height;
    /// width * height * 4 bytes, rows top to bottom, no padding.
    std::span<const std::byte> rgba;
};

/// The client's build output, compiled into the executable by the asset generator.
AssetTableData embedded_asset_data();

/// The "sha256-..." digest of every script file in the table, in path order.
std::span<const std::string_view> embedded_script_digests();

/// The 32 x 32 default window icon.
EmbeddedImage embedded_window_icon();

/// The 512 x 512 tray icon.
EmbeddedImage embedded_tray_icon();

}  // namespace cloverhub
