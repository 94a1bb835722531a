#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/semver.hpp"

namespace cloverhub {

/// Largest release manifest, in bytes, that the updater reads.
inline constexpr std::size_t kMaxManifestBytes = 1024 * 1024;

/// The operating system and architecture this build updates, as manifests name them.
inline constexpr std::string_view kUpdateTarget = "linux";
#if defined(__x86_64__)
inline constexpr std::string_view kUpdateArch = "x86_64";
#elif defined(__aarch64__)
inline constexpr std::string_view kUpdateArch = "aarch64";
#else
#error "no release platform name for this architecture"
#endif
/// The package kind the self-updater installs: the per-user release archive (.tar.gz).
inline constexpr std::string_view kUpdatePackageKind = "tarball";

/// The manifest's entry for this platform: "linux-x86_64". An entry qualified by the package
/// kind, "linux-x86_64-tarball", is preferred when both exist, so one manifest can also list
/// system packages ("linux-x86_64-deb") that this updater must not pick.
std::string update_platform_key();
std::string qualified_update_platform_key();

/// Error texts for a platform entry without its address or signature.
inline constexpr std::string_view kManifestWithoutUrl = "the `url` field was not set on the updater response";
inline constexpr std::string_view kManifestWithoutSignature =
    "the `signature` field was not set on the updater response";

/// One release as the manifest describes it for this platform.
struct Release {
    /// The version as written, which also names its install folder.
    std::string version;
    SemVer semver;
    /// Release notes, given to the page as the update's body.
    std::optional<std::string> notes;
    /// Publication time, RFC 3339, as written.
    std::optional<std::string> pub_date;
    /// The archive's https address.
    std::string url;
    /// Base64 text of the archive's minisign signature file.
    std::string signature;
    /// The whole manifest, handed to the page as it came.
    nlohmann::json raw;
};

/// True for an RFC 3339 date-time with a valid calendar date, time and offset.
bool is_rfc3339_date_time(std::string_view text);

/// Reads a manifest: `version` (semantic), optional `notes` and `pub_date`, and `url` and
/// `signature` either under `platforms` for this platform or, without `platforms`, at the top.
std::expected<Release, std::string> parse_release_manifest(std::string_view text);

/// Whether release is an update for the running version: strictly newer, never a downgrade.
bool is_update(const Release& release, const SemVer& running);

/// What updater.check answers for a found update: version, currentVersion, date, body and the
/// raw manifest.
nlohmann::json update_answer(const Release& release, std::string_view current_version);

}  // namespace cloverhub
