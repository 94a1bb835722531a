#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cloverhub {

/// One file of the embedded client: where its compressed bytes lie in the blob.
struct AssetRecord {
    /// URL path with a leading "/", for example "/index.html".
    std::string_view path;
    /// Offset of the Brotli stream inside the blob.
    std::uint32_t offset;
    /// Length of the Brotli stream.
    std::uint32_t compressed_size;
    /// Length of the file once decompressed.
    std::uint32_t original_size;
};

/// The read-only data behind an asset table, as generated at build time.
struct AssetTableData {
    /// Records placed at the slots chosen by the perfect hash.
    std::span<const AssetRecord> records;
    /// Per-bucket seeds of the hash-and-displace perfect hash; same length as records.
    std::span<const std::uint32_t> seeds;
    /// All compressed streams back to back; identical files share one stream.
    std::span<const std::byte> blob;
};

/// Seeded 32-bit FNV-1a, shared by the generator and the lookup.
constexpr std::uint32_t asset_hash(std::string_view key, std::uint32_t seed) {
    std::uint32_t h = 2166136261u ^ (seed * 16777619u);
    for (const char c : key) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

/// Slot of a key in a table of `size` slots with the given seeds.
constexpr std::uint32_t asset_slot(std::string_view key, std::span<const std::uint32_t> seeds) {
    const auto size = static_cast<std::uint32_t>(seeds.size());
    const auto bucket = asset_hash(key, 0) % size;
    return asset_hash(key, seeds[bucket]) % size;
}

/// Looks up, resolves and decompresses the embedded client's files.
class AssetTable {
public:
    explicit AssetTable(AssetTableData data) : data_(data) {}

    /// The record stored under exactly this key, or nullptr.
    [[nodiscard]] const AssetRecord* find(std::string_view key) const;

    /// The record that answers a request path, falling back to "index.html"; nullptr only
    /// when the table has no "index.html" either.
    [[nodiscard]] const AssetRecord* resolve(std::string_view request_path) const;

    /// The decompressed bytes of a record.
    [[nodiscard]] std::expected<std::vector<std::byte>, std::string> read(const AssetRecord& record) const;

    /// Number of files in the table.
    [[nodiscard]] std::size_t size() const { return data_.records.size(); }

    /// All records, in slot order.
    [[nodiscard]] std::span<const AssetRecord> records() const { return data_.records; }

private:
    AssetTableData data_;
};

/// Decodes %XX escapes and drops any query or fragment; nullopt-like error for a bad escape.
std::expected<std::string, std::string> decode_request_path(std::string_view raw);

}  // namespace cloverhub
