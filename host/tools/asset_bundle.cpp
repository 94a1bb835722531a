#include "asset_bundle.hpp"

#include <brotli/encode.h>
#include <png.h>
#include <sodium.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "core/asset_table.hpp"
#include "core/content_type.hpp"

namespace cloverhub::tools {

namespace {

// Hash-and-displace almost always finds a seed within a few hundred tries for tables of a
// few hundred keys; the bound only turns a pathological input into an error.
constexpr std::uint32_t kMaxSeedTries = 1'000'000;

std::expected<std::vector<std::byte>, std::string> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::unexpected("cannot read " + path.string());
    std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(chars.size());
    std::transform(chars.begin(), chars.end(), bytes.begin(), [](char c) { return static_cast<std::byte>(c); });
    return bytes;
}

std::expected<std::vector<std::byte>, std::string> compress(const std::vector<std::byte>& input, int quality) {
    std::vector<std::byte> out(BrotliEncoderMaxCompressedSize(input.size()) + 16);
    std::size_t out_size = out.size();
    const auto ok = BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, input.size(),
                                          reinterpret_cast<const std::uint8_t*>(input.data()), &out_size,
                                          reinterpret_cast<std::uint8_t*>(out.data()));
    if (!ok) return std::unexpected("brotli compression failed");
    out.resize(out_size);
    return out;
}

std::string script_digest(const std::vector<std::byte>& bytes) {
    unsigned char hash[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(hash, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    char b64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(b64, sizeof b64, hash, sizeof hash, sodium_base64_VARIANT_ORIGINAL);
    return "sha256-" + std::string(b64);
}

std::expected<std::vector<std::uint32_t>, std::string> place(std::vector<BundleRecord>& records) {
    const auto size = static_cast<std::uint32_t>(records.size());
    std::vector<std::vector<std::size_t>> buckets(size);
    for (std::size_t i = 0; i < records.size(); ++i) buckets[asset_hash(records[i].path, 0) % size].push_back(i);
    std::vector<std::uint32_t> order(size);
    for (std::uint32_t i = 0; i < size; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) { return buckets[a].size() > buckets[b].size(); });

    std::vector<std::uint32_t> seeds(size, 0);
    std::vector<std::int64_t> slot_of(size, -1);
    for (const auto bucket : order) {
        if (buckets[bucket].empty()) break;
        bool placed = false;
        for (std::uint32_t seed = 1; seed < kMaxSeedTries && !placed; ++seed) {
            std::vector<std::uint32_t> slots;
            placed = true;
            for (const auto index : buckets[bucket]) {
                const auto slot = asset_hash(records[index].path, seed) % size;
                if (slot_of[slot] >= 0 || std::find(slots.begin(), slots.end(), slot) != slots.end()) {
                    placed = false;
                    break;
                }
                slots.push_back(slot);
            }
            if (!placed) continue;
            seeds[bucket] = seed;
            for (std::size_t k = 0; k < slots.size(); ++k)
                slot_of[slots[k]] = static_cast<std::int64_t>(buckets[bucket][k]);
        }
        if (!placed) return std::unexpected("no perfect hash found for the asset paths");
    }
    std::vector<BundleRecord> by_slot(size);
    for (std::uint32_t slot = 0; slot < size; ++slot) by_slot[slot] = records[static_cast<std::size_t>(slot_of[slot])];
    records = std::move(by_slot);
    return seeds;
}

void append(std::vector<std::byte>& blob, const std::vector<std::byte>& bytes) {
    blob.insert(blob.end(), bytes.begin(), bytes.end());
}

std::string cpp_string(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out.push_back('\\');
        if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", static_cast<unsigned char>(c));
            out += buf;
            continue;
        }
        out.push_back(c);
    }
    return out + "\"";
}

}  // namespace

std::expected<std::vector<SourceFile>, std::string> collect_files(const std::filesystem::path& root) {
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) return std::unexpected(root.string() + " is not a directory");
    std::vector<SourceFile> files;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec); !ec && it != std::filesystem::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        auto bytes = read_file(it->path());
        if (!bytes) return std::unexpected(bytes.error());
        files.push_back({"/" + std::filesystem::relative(it->path(), root).generic_string(), std::move(*bytes)});
    }
    if (ec) return std::unexpected("cannot list " + root.string() + ": " + ec.message());
    return files;
}

std::expected<Bundle, std::string> build_bundle(std::vector<SourceFile> files, int quality) {
    if (files.empty()) return std::unexpected("no files to embed");
    if (sodium_init() < 0) return std::unexpected("libsodium failed to initialise");
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.url_path < b.url_path; });

    Bundle bundle;
    std::map<std::vector<std::byte>, std::uint32_t> stream_of_content;
    for (const auto& file : files) {
        if (file.bytes.size() > UINT32_MAX / 2) return std::unexpected(file.url_path + " is too large to embed");
        BundleRecord record{file.url_path, 0, 0, static_cast<std::uint32_t>(file.bytes.size())};
        if (const auto found = stream_of_content.find(file.bytes); found != stream_of_content.end()) {
            const auto& same = *std::find_if(bundle.records.begin(), bundle.records.end(),
                                             [&](const auto& r) { return r.offset == found->second; });
            record.offset = same.offset;
            record.compressed_size = same.compressed_size;
        } else {
            auto stream = compress(file.bytes, quality);
            if (!stream) return std::unexpected(stream.error());
            record.offset = static_cast<std::uint32_t>(bundle.blob.size());
            record.compressed_size = static_cast<std::uint32_t>(stream->size());
            append(bundle.blob, *stream);
            stream_of_content.emplace(file.bytes, record.offset);
            ++bundle.unique_streams;
        }
        if (is_script_path(file.url_path)) bundle.script_digests.push_back(script_digest(file.bytes));
        bundle.records.push_back(std::move(record));
    }
    auto seeds = place(bundle.records);
    if (!seeds) return std::unexpected(seeds.error());
    bundle.seeds = std::move(*seeds);
    return bundle;
}

std::expected<BundleImage, std::string> append_png(Bundle& bundle, const std::filesystem::path& png, int width,
                                                   int height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, png.c_str())) {
        return std::unexpected("cannot read " + png.string() + ": " + image.message);
    }
    image.format = PNG_FORMAT_RGBA;
    if (static_cast<int>(image.width) != width || static_cast<int>(image.height) != height) {
        png_image_free(&image);
        return std::unexpected(png.string() + " must be " + std::to_string(width) + "x" + std::to_string(height));
    }
    std::vector<std::byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        return std::unexpected("cannot decode " + png.string() + ": " + image.message);
    }
    BundleImage result{width, height, static_cast<std::uint32_t>(bundle.blob.size())};
    append(bundle.blob, pixels);
    return result;
}

std::string render_source(const Bundle& bundle, const BundleImage& window_icon, const BundleImage& tray_icon) {
    std::ostringstream out;
    out << "// Generated by embed_assets from the client's build output. Do not edit.\n"
        << "#include \"core/embedded_assets.hpp\"\n\n"
        << "extern \"C\" const std::byte cloverhub_asset_blob[];\n\n"
        << "namespace cloverhub {\nnamespace {\n\n"
        << "constexpr std::size_t kBlobSize = " << bundle.blob.size() << ";\n\n"
        << "constexpr AssetRecord kRecords[] = {\n";
    for (const auto& r : bundle.records) {
        out << "    {" << cpp_string(r.path) << ", " << r.offset << "u, " << r.compressed_size << "u, "
            << r.original_size << "u},\n";
    }
    out << "};\n\nconstexpr std::uint32_t kSeeds[] = {";
    for (std::size_t i = 0; i < bundle.seeds.size(); ++i) out << (i % 16 ? " " : "\n    ") << bundle.seeds[i] << "u,";
    out << "\n};\n\n";
    out << "constexpr bool every_record_in_its_slot() {\n"
        << "    for (std::size_t i = 0; i < std::size(kRecords); ++i)\n"
        << "        if (asset_slot(kRecords[i].path, kSeeds) != i) return false;\n"
        << "    return true;\n}\n"
        << "static_assert(every_record_in_its_slot(), \"asset index is not a perfect hash\");\n\n";
    out << "constexpr std::string_view kScriptDigests[] = {\n";
    for (const auto& d : bundle.script_digests) out << "    \"'" << d << "'\",\n";
    if (bundle.script_digests.empty()) out << "    \"\",\n";
    out << "};\n\n}  // namespace\n\n"
        << "AssetTableData embedded_asset_data() {\n"
        << "    return {kRecords, kSeeds, {cloverhub_asset_blob, kBlobSize}};\n}\n\n"
        << "std::span<const std::string_view> embedded_script_digests() {\n"
        << "    return std::span(kScriptDigests).first(" << bundle.script_digests.size() << ");\n}\n\n";
    const auto image = [&](const char* name, const BundleImage& img) {
        out << "EmbeddedImage " << name << "() {\n"
            << "    return {" << img.width << ", " << img.height << ", {cloverhub_asset_blob + " << img.offset << ", "
            << std::size_t(img.width) * std::size_t(img.height) * 4 << "}};\n}\n\n";
    };
    image("embedded_window_icon", window_icon);
    image("embedded_tray_icon", tray_icon);
    out << "}  // namespace cloverhub\n";
    return out.str();
}

std::string render_blob_assembly(const std::filesystem::path& blob_file) {
    std::ostringstream out;
    out << "    .section .rodata.cloverhub_assets,\"a\"\n"
        << "    .balign 16\n"
        << "    .globl cloverhub_asset_blob\n"
        << "    .type cloverhub_asset_blob, @object\n"
        << "cloverhub_asset_blob:\n"
        << "    .incbin " << cpp_string(blob_file.string()) << "\n"
        << "    .size cloverhub_asset_blob, . - cloverhub_asset_blob\n"
        << "    .section .note.GNU-stack,\"\",@progbits\n";
    return out.str();
}

}  // namespace cloverhub::tools
