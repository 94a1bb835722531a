// Build step: turns the web client's build output into C++ and assembler sources that
// compile the files, Brotli-compressed and indexed by a perfect hash, into the host.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "asset_bundle.hpp"

namespace {

// 11 is Brotli's highest quality, the slowest and smallest setting; this cost is paid only at
// build time.
constexpr int kBrotliQuality = 11;
// append_png refuses an icon whose PNG size differs, so the window icon must be exactly 32 by 32
// and the tray icon 512 by 512.
constexpr int kWindowIconSize = 32;
constexpr int kTrayIconSize = 512;

// Rewriting an unchanged file would make the build recompile and relink for nothing.
bool write_if_changed(const std::filesystem::path& path, const std::string& content) {
    {
        // The reader has its own scope so the file is closed before the ofstream truncates it; a
        // missing file simply fails the comparison and is written.
        std::ifstream in(path, std::ios::binary);
        if (in && std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()) == content) {
            return true;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    // Success is judged after flush, so a write that fails while still buffered is reported.
    return static_cast<bool>(out.flush());
}

int usage() {
    std::fprintf(stderr,
                 "usage: embed_assets --input DIR --out-dir DIR --window-icon PNG --tray-icon PNG\n"
                 "  Compresses every file below DIR and writes assets_index.cpp, assets_blob.bin and\n"
                 "  assets_blob.S into the output folder.\n");
    // Exit status 2 marks bad usage, apart from 1 for a run that failed.
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path input, out_dir, window_icon, tray_icon;
    // Flags are read in pairs. The i + 1 < argc test keeps a trailing flag without a value out of
    // the loop, and any unknown flag ends with usage.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--input")
            input = argv[i + 1];
        else if (flag == "--out-dir")
            out_dir = argv[i + 1];
        else if (flag == "--window-icon")
            window_icon = argv[i + 1];
        else if (flag == "--tray-icon")
            tray_icon = argv[i + 1];
        else
            return usage();
    }
    // An even argc means an odd number of arguments, which is a flag left without its value; all
    // four options are required.
    if (argc % 2 == 0 || input.empty() || out_dir.empty() || window_icon.empty() || tray_icon.empty()) return usage();

    const auto fail = [](const std::string& message) {
        std::fprintf(stderr, "embed_assets: %s\n", message.c_str());
        return 1;
    };
    auto files = cloverhub::tools::collect_files(input);
    if (!files) return fail(files.error());
    const auto count = files->size();
    auto bundle = cloverhub::tools::build_bundle(std::move(*files), kBrotliQuality);
    if (!bundle) return fail(bundle.error());
    // Taken before the icons are appended, so the summary counts only compressed file streams and
    // no raw pixels.
    const auto compressed = bundle->blob.size();
    // The window icon is appended before the tray icon, so the blob holds the file streams first,
    // then the window icon, then the tray icon.
    auto window = cloverhub::tools::append_png(*bundle, window_icon, kWindowIconSize, kWindowIconSize);
    if (!window) return fail(window.error());
    auto tray = cloverhub::tools::append_png(*bundle, tray_icon, kTrayIconSize, kTrayIconSize);
    if (!tray) return fail(tray.error());

    std::error_code ec;
    // Any error is ignored here; a directory that could not be created shows up as a failed write
    // below.
    std::filesystem::create_directories(out_dir, ec);
    // Made absolute because this path is written into the .incbin line of assets_blob.S, which the
    // assembler reads from wherever it runs.
    const auto blob_path = std::filesystem::absolute(out_dir / "assets_blob.bin");
    const std::string blob(reinterpret_cast<const char*>(bundle->blob.data()), bundle->blob.size());
    // The || chain stops at the first failed write and writes the blob before the assembly that
    // includes it.
    if (!write_if_changed(blob_path, blob) ||
        !write_if_changed(out_dir / "assets_blob.S", cloverhub::tools::render_blob_assembly(blob_path)) ||
        !write_if_changed(out_dir / "assets_index.cpp", cloverhub::tools::render_source(*bundle, *window, *tray))) {
        return fail("cannot write to " + out_dir.string());
    }
    std::printf("embed_assets: %zu files, %zu distinct, %zu bytes compressed, %zu scripts\n", count,
                bundle->unique_streams, compressed, bundle->script_digests.size());
    return 0;
}
