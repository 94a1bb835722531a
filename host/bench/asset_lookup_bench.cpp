// Per-request cost of serving from the embedded table: resolve the path, then decompress.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/asset_table.hpp"
#include "core/embedded_assets.hpp"

namespace {

// Samples per request. With 300 sorted samples, the median is index 150 and the 95th percentile is
// index 285.
constexpr int kRounds = 300;

// Each round times resolve and read together, so a sample covers path decoding, the hash lookup
// and Brotli decompression. The printed size comes from the last round and is 0 if read failed.
void measure(const cloverhub::AssetTable& table, const std::string& request) {
    std::vector<double> micros;
    std::size_t bytes = 0;
    for (int i = 0; i < kRounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const auto* record = table.resolve(request);
        const auto data = table.read(*record);
        const auto end = std::chrono::steady_clock::now();
        bytes = data ? data->size() : 0;
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(micros.begin(), micros.end());
    std::printf("lookup+decompress %-28s %8zu bytes  median %8.1f us  p95 %8.1f us\n", request.c_str(), bytes,
                micros[micros.size() / 2], micros[micros.size() * 95 / 100]);
}

}  // namespace

int main() {
    const cloverhub::AssetTable table(cloverhub::embedded_asset_data());
    measure(table, "/index.html");
    // The main script is the largest file the first page needs; pick it by name.
    for (const auto& record : table.records()) {
        if (record.path.starts_with("/main-") && record.path.ends_with(".js")) measure(table, std::string(record.path));
    }
    // Picks the .js record with the largest decompressed size. The strict comparison keeps the
    // first of equal sizes in slot order, and nothing is measured when the table holds no .js
    // file.
    const cloverhub::AssetRecord* largest = nullptr;
    for (const auto& record : table.records()) {
        if (record.path.ends_with(".js") && (!largest || record.original_size > largest->original_size))
            largest = &record;
    }
    if (largest) measure(table, std::string(largest->path));
    return 0;
}
