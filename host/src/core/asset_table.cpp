#include "core/asset_table.hpp"

#include <brotli/decode.h>

namespace cloverhub {

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::expected<std::string, std::string> decode_request_path(std::string_view raw) {
    raw = raw.substr(0, raw.find_first_of("?#"));
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '%') {
            out.push_back(raw[i]);
            continue;
        }
        const int hi = i + 2 < raw.size() ? hex_value(raw[i + 1]) : -1;
        const int lo = hi >= 0 ? hex_value(raw[i + 2]) : -1;
        if (lo < 0) return std::unexpected("malformed percent escape in request path");
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    return out;
}

const AssetRecord* AssetTable::find(std::string_view key) const {
    if (data_.records.empty()) return nullptr;
    const auto& record = data_.records[asset_slot(key, data_.seeds)];
    return record.path == key ? &record : nullptr;
}

const AssetRecord* AssetTable::resolve(std::string_view request_path) const {
    // Every client route resolves to the single-page document, so a path that is not a file
    // (or cannot even be decoded) is answered with "index.html" rather than an error.
    const auto decoded = decode_request_path(request_path);
    if (decoded) {
        std::string_view path = *decoded;
        if (path.starts_with('/')) path.remove_prefix(1);
        if (path.empty()) path = "index.html";
        const std::string base = "/" + std::string(path);
        for (const auto& key : {base, base + ".html", base + "/index.html"}) {
            if (const auto* record = find(key)) return record;
        }
    }
    return find("/index.html");
}

std::expected<std::vector<std::byte>, std::string> AssetTable::read(const AssetRecord& record) const {
    const std::size_t end = std::size_t{record.offset} + record.compressed_size;
    if (end > data_.blob.size()) return std::unexpected("asset " + std::string(record.path) + " lies outside the blob");
    // One spare byte gives the decoder a valid buffer for empty files and lets a stream that
    // is longer than recorded show up as a size mismatch instead of being cut short.
    std::vector<std::byte> out(std::size_t{record.original_size} + 1);
    std::size_t decoded_size = out.size();
    const auto result = BrotliDecoderDecompress(
        record.compressed_size, reinterpret_cast<const std::uint8_t*>(data_.blob.data() + record.offset), &decoded_size,
        reinterpret_cast<std::uint8_t*>(out.data()));
    if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded_size != record.original_size) {
        return std::unexpected("asset " + std::string(record.path) + " failed to decompress");
    }
    out.resize(decoded_size);
    return out;
}

}  // namespace cloverhub
