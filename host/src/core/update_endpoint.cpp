#include "core/update_endpoint.hpp"

#include <array>
#include <utility>

#include "core/update_manifest.hpp"

namespace cloverhub {

bool is_https_address(std::string_view address) {
    constexpr std::string_view kScheme = "https://";
    if (address.size() <= kScheme.size()) return false;
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        const char c = address[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kScheme[i]) return false;
    }
    const char host_start = address[kScheme.size()];
    return host_start != '/' && host_start != '?' && host_start != '#';
}

std::expected<std::string, std::string> choose_update_endpoint(std::string_view built_in,
                                                               const char* from_environment) {
    const std::string_view chosen =
        from_environment && *from_environment ? std::string_view(from_environment) : built_in;
    if (!is_https_address(chosen)) return std::unexpected(std::string(kInsecureUpdateEndpoint));
    return std::string(chosen);
}

std::string expand_update_endpoint(std::string_view endpoint, std::string_view current_version) {
    const std::array<std::pair<std::string_view, std::string_view>, 4> placeholders{{
        {"{{current_version}}", current_version},
        {"{{target}}", kUpdateTarget},
        {"{{arch}}", kUpdateArch},
        {"{{bundle_type}}", kUpdatePackageKind},
    }};
    std::string address(endpoint);
    for (const auto& [placeholder, value] : placeholders) {
        for (auto at = address.find(placeholder); at != std::string::npos;
             at = address.find(placeholder, at + value.size())) {
            address.replace(at, placeholder.size(), value);
        }
    }
    return address;
}

}  // namespace cloverhub
