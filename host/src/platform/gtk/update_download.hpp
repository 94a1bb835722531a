#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace cloverhub::gtk {

/// Largest release archive the updater downloads.
inline constexpr std::uint64_t kMaxReleaseArchiveBytes = std::uint64_t{1} * 1024 * 1024 * 1024;
/// Seconds a request may wait for the server without receiving anything.
inline constexpr unsigned kUpdateIoTimeoutSeconds = 60;
/// Redirects followed per request.
inline constexpr int kMaxUpdateRedirects = 5;
/// Environment variable naming the certificate bundle the updater trusts instead of the system's.
inline constexpr const char* kCertificateBundleVariable = "SSL_CERT_FILE";

/// Hears how a download goes: the announced length (when known), each chunk and the end.
struct DownloadProgress {
    std::function<void(std::optional<std::uint64_t> content_length)> started;
    std::function<void(std::size_t chunk_length)> chunk;
    std::function<void()> finished;
};

// Every request goes over https only, also after redirects, with the certificate checks of the
// system's TLS library and no way to turn them off. They block, so they run on worker threads.

/// The manifest's text, or nothing when the server answers 204 (no update).
std::expected<std::optional<std::string>, std::string> fetch_manifest(const std::string& address);

/// Writes the archive at address into file (created or truncated) and reports progress.
std::expected<void, std::string> download_archive(const std::string& address, const std::filesystem::path& file,
                                                  const DownloadProgress& progress);

}  // namespace cloverhub::gtk
