#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace cloverhub::tools {

/// One file to embed, keyed by its URL path.
struct SourceFile {
    /// URL path with a leading "/".
    std::string url_path;
    /// The file's bytes.
    std::vector<std::byte> bytes;
};

/// A record of the generated table, owning its path.
struct BundleRecord {
    std::string path;
    std::uint32_t offset = 0;
    std::uint32_t compressed_size = 0;
    std::uint32_t original_size = 0;
};

/// An image appended to the blob as raw RGBA.
struct BundleImage {
    int width = 0;
    int height = 0;
    std::uint32_t offset = 0;
};

/// Everything the generated source describes.
struct Bundle {
    /// Compressed streams (and raw icon pixels) back to back.
    std::vector<std::byte> blob;
    /// Records in perfect-hash slot order.
    std::vector<BundleRecord> records;
    /// One seed per bucket.
    std::vector<std::uint32_t> seeds;
    /// "sha256-<base64>" of every script file, in path order.
    std::vector<std::string> script_digests;
    /// Number of distinct compressed streams.
    std::size_t unique_streams = 0;
};

/// Reads every regular file below root; paths become "/relative/path".
std::expected<std::vector<SourceFile>, std::string> collect_files(const std::filesystem::path& root);

/// Compresses, deduplicates, digests and indexes the files.
std::expected<Bundle, std::string> build_bundle(std::vector<SourceFile> files, int quality);

/// Decodes a PNG into RGBA, checks its size and appends the pixels to the blob.
std::expected<BundleImage, std::string> append_png(Bundle& bundle, const std::filesystem::path& png, int width,
                                                   int height);

/// C++ source that defines the embedded-asset functions over the bundle.
std::string render_source(const Bundle& bundle, const BundleImage& window_icon, const BundleImage& tray_icon);

/// Assembler source that pulls the blob file into the object as read-only data.
std::string render_blob_assembly(const std::filesystem::path& blob_file);

}  // namespace cloverhub::tools
