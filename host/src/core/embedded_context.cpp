/*
 * Builds the host context from the embedded assets and icons, refusing it when the table lacks
 * /index.html or an icon's byte count disagrees with its size.
 */
#include "core/startup.hpp"

namespace cloverhub {

std::expected<HostContext, std::string> make_embedded_context() {
    HostContext context{AssetTable(embedded_asset_data()), embedded_window_icon(), embedded_tray_icon()};
    if (!context.assets.find("/index.html")) return std::unexpected(std::string("the asset table has no index.html"));
    for (const auto& icon : {context.window_icon, context.tray_icon}) {
        // Computed in size_t; a 32 x 32 icon needs 4096 bytes.
        if (icon.rgba.size() != static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height) * 4) {
            return std::unexpected(std::string("an embedded icon has the wrong size"));
        }
    }
    return context;
}

}  // namespace cloverhub
