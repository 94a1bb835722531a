#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "asset_bundle.hpp"
#include "core/asset_table.hpp"
#include "core/embedded_assets.hpp"

namespace cloverhub {
namespace {

// Compares the table compiled into the host with the client build it was made from.
TEST(EmbeddedAssets, HoldExactlyTheClientBuild) {
    const auto files = tools::collect_files(CLIENT_DIST);
    ASSERT_TRUE(files.has_value()) << files.error();
    const AssetTable table(embedded_asset_data());
    ASSERT_EQ(table.size(), files->size());

    std::size_t scripts = 0;
    for (const auto& file : *files) {
        const auto* record = table.find(file.url_path);
        ASSERT_NE(record, nullptr) << file.url_path;
        const auto bytes = table.read(*record);
        ASSERT_TRUE(bytes.has_value()) << bytes.error();
        EXPECT_EQ(*bytes, file.bytes) << file.url_path;
        scripts += file.url_path.ends_with(".js") ? 1 : 0;
    }
    EXPECT_EQ(embedded_script_digests().size(), scripts);
    for (const auto digest : embedded_script_digests()) EXPECT_TRUE(digest.starts_with("'sha256-")) << digest;
    EXPECT_EQ(table.resolve("/app/notifications")->path, "/index.html");
}

TEST(EmbeddedAssets, CarryBothIconsAsRawPixels) {
    const auto window = embedded_window_icon();
    const auto tray = embedded_tray_icon();
    EXPECT_EQ(window.width, 32);
    EXPECT_EQ(window.height, 32);
    EXPECT_EQ(window.rgba.size(), 32u * 32u * 4u);
    EXPECT_EQ(tray.width, 512);
    EXPECT_EQ(tray.rgba.size(), 512u * 512u * 4u);
    // The mark is drawn on an opaque tile: the centre pixel must not be transparent.
    EXPECT_NE(tray.rgba[(256 * 512 + 256) * 4 + 3], std::byte{0});
}

}  // namespace
}  // namespace cloverhub
