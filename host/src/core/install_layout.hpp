#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cloverhub {

// The per-user install that the release archive's install script makes and the updater
// maintains, under $XDG_DATA_HOME:
//   cloverhub/versions/<version>/   one folder per installed version
//   cloverhub/current               symlink to versions/<version>, switched by rename()
//   cloverhub/previous-version      the version an update replaced, kept until the next one
// ~/.local/bin/cloverhub reaches the program through `current`.

inline constexpr std::string_view kInstallFolderName = "cloverhub";
inline constexpr std::string_view kVersionsFolderName = "versions";
inline constexpr std::string_view kCurrentLinkName = "current";
inline constexpr std::string_view kPreviousVersionFileName = "previous-version";
/// Suffix of a version folder while it is being unpacked.
inline constexpr std::string_view kPartialSuffix = ".partial";
/// Name start of a release archive while it downloads into the install folder.
inline constexpr std::string_view kDownloadPrefix = "download-";
/// Suffix of a symlink or file written beside the one it is about to replace.
inline constexpr std::string_view kReplacementSuffix = ".new";

/// What install answers on a copy that the system's package manager installed.
inline constexpr std::string_view kPackageManagerCopy =
    "This copy of Cloverhub was installed by the system's package manager; update it there.";
/// What install answers on any other copy outside the per-user install (a build tree, say).
inline constexpr std::string_view kNotSelfUpdatingCopy =
    "This copy of Cloverhub does not run from a per-user install, so it cannot update itself.";

/// Where the running program sits in a per-user install.
struct InstallLayout {
    /// The install folder: …/cloverhub.
    std::filesystem::path root;
    /// The running version's folder name under versions/.
    std::string version;
    /// The program's path inside its version folder, the same in every version.
    std::filesystem::path program;

    std::filesystem::path versions() const { return root / kVersionsFolderName; }
    std::filesystem::path current_link() const { return root / kCurrentLinkName; }
    std::filesystem::path previous_version_file() const { return root / kPreviousVersionFileName; }
    /// What a restart runs: the program through `current`, so the newest version.
    std::filesystem::path program_through_current() const { return current_link() / program; }
};

/// The install the program at resolved_path (symlinks resolved) belongs to: the path must read
/// …/cloverhub/versions/<version>/<program> with a semantic version. Otherwise one of the two
/// texts above, depending on whether the copy lies under /usr.
std::expected<InstallLayout, std::string> install_layout_of(const std::filesystem::path& resolved_path);

/// The folders of versions/ that the running version removes at its start: versions older than
/// itself except the one it replaced, and unpacking folders an interrupted update left. Newer
/// versions and names it does not know stay.
std::vector<std::string> stale_version_folders(std::span<const std::string> names, std::string_view running,
                                               std::optional<std::string_view> previous);

/// Whether an entry of the install folder is a download or replacement an interrupted update
/// left behind.
bool is_update_leftover(std::string_view name);

}  // namespace cloverhub
