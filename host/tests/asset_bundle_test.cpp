/*
 * Builds bundles from files held in memory with tools::build_bundle and reads them back through
 * AssetTable. The tests cover path resolution, content types, round trips, sharing of identical
 * content, script digests, rejection of corrupt or out-of-range streams, and lookup across 600
 * entries. BuiltTable keeps the bundle and its record copies together, because the table is built
 * over views of them rather than its own copies.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asset_bundle.hpp"
#include "core/asset_table.hpp"
#include "core/content_type.hpp"

namespace cloverhub {
namespace {

// Each char becomes one byte as it is, with no encoding step.
std::vector<std::byte> bytes_of(std::string_view text) {
    std::vector<std::byte> out(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) out[i] = static_cast<std::byte>(text[i]);
    return out;
}

std::string text_of(const std::vector<std::byte>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A bundle together with the views an AssetTable needs over it.
struct BuiltTable {
    tools::Bundle bundle;
    std::vector<AssetRecord> records;

    // Each call builds a new table over the current blob, so a change made to the blob is seen by
    // the next table() call.
    AssetTable table() const { return AssetTable({records, bundle.seeds, {bundle.blob.data(), bundle.blob.size()}}); }
};

BuiltTable build(const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<tools::SourceFile> sources;
    for (const auto& [path, content] : files) sources.push_back({path, bytes_of(content)});
    auto bundle = tools::build_bundle(std::move(sources), 5);
    EXPECT_TRUE(bundle.has_value()) << bundle.error();
    BuiltTable built{std::move(*bundle), {}};
    // Each built record's path, offset and both sizes are copied into the AssetRecord form that
    // the table reads.
    for (const auto& r : built.bundle.records) {
        built.records.push_back({r.path, r.offset, r.compressed_size, r.original_size});
    }
    return built;
}

// The two icons share their content so that they share one stream, and empty.txt checks a
// zero-length file.
const std::vector<std::pair<std::string, std::string>> kClientFiles = {
    {"/index.html", "<!doctype html><title>client</title>"},
    {"/main-ABC123.js", "console.log(1)"},
    {"/styles-X.css", "body{}"},
    {"/about.html", "<p>about</p>"},
    {"/docs/index.html", "<p>docs</p>"},
    {"/desktop/latest.json", "{\"version\":\"1.0.56\"}"},
    {"/favicon.ico", "ICO"},
    {"/assets/icons/icon-192x192.png", "same image"},
    {"/assets/icons/icon-512x512.png", "same image"},
    {"/empty.txt", ""},
};

// Resolution drops the query and fragment, decodes percent escapes, adds a missing leading slash,
// and tries ".html" and "/index.html". Unknown routes, paths that climb with "..", written plainly
// or escaped, and broken escapes such as "%zz" or a trailing "%" all fall back to the client
// document.
TEST(AssetTable, ResolvesRequestPathsToFilesOrTheClientDocument) {
    const auto built = build(kClientFiles);
    const auto table = built.table();
    const struct {
        const char* request;
        const char* expected;
    } cases[] = {
        {"/", "/index.html"},
        {"", "/index.html"},
        {"/app/notifications", "/index.html"},
        {"/main-ABC123.js", "/main-ABC123.js"},
        {"/main-ABC123.js?v=2#top", "/main-ABC123.js"},
        {"/desktop/latest.json", "/desktop/latest.json"},
        {"/about", "/about.html"},
        {"/docs", "/docs/index.html"},
        {"/assets/icons/icon%2D192x192.png", "/assets/icons/icon-192x192.png"},
        {"/../etc/passwd", "/index.html"},
        {"/%2E%2E/%2E%2E/etc/passwd", "/index.html"},
        {"/%zz", "/index.html"},
        {"/main-ABC123.js%", "/index.html"},
        {"main-ABC123.js", "/main-ABC123.js"},
    };
    for (const auto& c : cases) {
        const auto* record = table.resolve(c.request);
        ASSERT_NE(record, nullptr) << c.request;
        EXPECT_EQ(record->path, c.expected) << c.request;
    }
}

// The type comes from the extension alone, matched in any case, and paths need not be in a bundle.
// "/README" has no extension and gets the generic binary type.
TEST(AssetTable, ServesEachFileWithTheTypeOfItsExtension) {
    const struct {
        const char* path;
        const char* type;
    } cases[] = {
        {"/index.html", "text/html"},
        {"/main-ABC123.js", "text/javascript"},
        {"/styles-X.css", "text/css"},
        {"/favicon.ico", "image/vnd.microsoft.icon"},
        {"/manifest.webmanifest", "application/manifest+json"},
        {"/media/inter.woff2", "font/woff2"},
        {"/assets/Logo.PNG", "image/png"},
        {"/README", "application/octet-stream"},
    };
    for (const auto& c : cases) EXPECT_EQ(content_type_for(c.path), c.type) << c.path;
}

TEST(AssetTable, EveryFileRoundTripsAndIdenticalFilesShareOneStream) {
    const auto built = build(kClientFiles);
    const auto table = built.table();
    // The size equals the file count, so the two identical icons still have a record each.
    ASSERT_EQ(table.size(), kClientFiles.size());
    for (const auto& [path, content] : kClientFiles) {
        const auto* record = table.find(path);
        ASSERT_NE(record, nullptr) << path;
        const auto bytes = table.read(*record);
        ASSERT_TRUE(bytes.has_value()) << bytes.error();
        EXPECT_EQ(text_of(*bytes), content) << path;
    }
    const auto* small = table.find("/assets/icons/icon-192x192.png");
    const auto* large = table.find("/assets/icons/icon-512x512.png");
    // Both records point at one offset, and unique_streams is one less than the file count, which
    // matches the one pair of identical files.
    EXPECT_EQ(small->offset, large->offset);
    EXPECT_EQ(built.bundle.unique_streams, kClientFiles.size() - 1);
    // find needs an exact path and, unlike resolve, returns null instead of falling back.
    EXPECT_EQ(table.find("/index.htm"), nullptr);
    EXPECT_EQ(table.find("/nothing"), nullptr);
}

TEST(AssetTable, RecordsTheDigestOfEveryScript) {
    const auto built = build(kClientFiles);
    // Only "/main-ABC123.js" ends in ".js", so exactly one digest is expected, compared against a
    // fixed literal.
    ASSERT_EQ(built.bundle.script_digests.size(), 1u);
    EXPECT_EQ(built.bundle.script_digests[0], "sha256-CihokcEcBW4atb/CW/XWsvWwbTjqwQlE9nj9ii5ww5M=");
}

TEST(AssetTable, ACorruptStreamIsAnErrorNotAShortRead) {
    auto built = build(kClientFiles);
    const auto* record = built.table().find("/index.html");
    ASSERT_NE(record, nullptr);
    // find returns a pointer into built.records, which the table views, so subtracting the start
    // gives its index even though the temporary table is gone.
    const auto slot = static_cast<std::size_t>(record - built.records.data());
    // Flipping two bytes inside the stream must make read return an error rather than fewer or
    // different bytes.
    built.bundle.blob[built.records[slot].offset + 1] ^= std::byte{0x5a};
    built.bundle.blob[built.records[slot].offset + 2] ^= std::byte{0xa5};
    EXPECT_FALSE(built.table().read(built.records[slot]).has_value());

    AssetRecord outside = built.records[slot];
    // A record whose offset sits at the very end of the blob points past all the data and must
    // also fail.
    outside.offset = static_cast<std::uint32_t>(built.bundle.blob.size());
    EXPECT_FALSE(built.table().read(outside).has_value());
}

TEST(AssetTable, PerfectHashPlacesLargeTables) {
    std::vector<std::pair<std::string, std::string>> files;
    // Multiplying distinct i by 7919 keeps all 600 names distinct; every one must be found under
    // its own path.
    for (int i = 0; i < 600; ++i) files.push_back({"/chunk-" + std::to_string(i * 7919) + ".js", std::to_string(i)});
    const auto built = build(files);
    const auto table = built.table();
    for (const auto& [path, content] : files) {
        const auto* record = table.find(path);
        ASSERT_NE(record, nullptr) << path;
        EXPECT_EQ(record->path, path);
    }
}

TEST(AssetBundle, RefusesAnEmptyInput) {
    // An empty file list and a folder that does not exist are both errors rather than empty
    // results.
    EXPECT_FALSE(tools::build_bundle({}, 5).has_value());
    EXPECT_FALSE(tools::collect_files("/nonexistent/cloverhub-client").has_value());
}

}  // namespace
}  // namespace cloverhub
