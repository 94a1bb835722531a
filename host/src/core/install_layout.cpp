/*
 * Reads the per-user install's layout back out of the running program's resolved path, and decides
 * which version folders and leftovers in it a start may delete.
 */
#include "core/install_layout.hpp"

#include "core/semver.hpp"

namespace cloverhub {

std::expected<InstallLayout, std::string> install_layout_of(const std::filesystem::path& resolved_path) {
    const std::vector<std::filesystem::path> parts(resolved_path.begin(), resolved_path.end());
    // The innermost …/cloverhub/versions/<version>/ wins, should a home folder itself be
    // called "cloverhub".
    for (std::size_t i = parts.size(); i-- > 0;) {
        // At least one component must follow the version, the program itself:
        // /h/.local/share/cloverhub/versions/1.2.0/bin/cloverhub gives root
        // /h/.local/share/cloverhub, version 1.2.0 and program bin/cloverhub.
        if (i + 3 >= parts.size() || parts[i] != kInstallFolderName || parts[i + 1] != kVersionsFolderName) continue;
        const auto version = parts[i + 2].string();
        if (!parse_semver(version)) continue;
        InstallLayout layout;
        for (std::size_t j = 0; j <= i; ++j) layout.root /= parts[j];
        layout.version = version;
        for (std::size_t j = i + 3; j < parts.size(); ++j) layout.program /= parts[j];
        return layout;
    }
    // parts[0] of an absolute path is the root "/", so parts[1] is the first folder.
    const bool under_usr = resolved_path.is_absolute() && parts.size() > 2 && parts[1] == "usr";
    return std::unexpected(std::string(under_usr ? kPackageManagerCopy : kNotSelfUpdatingCopy));
}

std::vector<std::string> stale_version_folders(std::span<const std::string> names, std::string_view running,
                                               std::optional<std::string_view> previous) {
    std::vector<std::string> stale;
    const auto running_version = parse_semver(running);
    for (const auto& name : names) {
        if (name == running || (previous && name == *previous)) continue;
        const auto version = parse_semver(name);
        // With running 2.0.0, previous 1.5.0 and folders 1.0.0, 1.5.0, 2.1.0 and x.partial, only
        // 1.0.0 and x.partial are returned; when running is no semantic version, nothing counts as
        // older.
        const bool older = version && running_version && precedence(*version, *running_version) < 0;
        if (older || (name.ends_with(kPartialSuffix) && name.size() > kPartialSuffix.size())) stale.push_back(name);
    }
    return stale;
}

bool is_update_leftover(std::string_view name) {
    return (name.starts_with(kDownloadPrefix) && name.size() > kDownloadPrefix.size()) ||
           (name.ends_with(kReplacementSuffix) && name.size() > kReplacementSuffix.size());
}

}  // namespace cloverhub
