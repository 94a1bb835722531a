#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace cloverhub {

/// Most entries an update archive may hold.
inline constexpr std::size_t kMaxArchiveEntries = 100'000;
/// Most bytes an update archive may unpack to, so a small download cannot fill the disk.
inline constexpr std::uint64_t kMaxUnpackedBytes = std::uint64_t{4} * 1024 * 1024 * 1024;
/// Most symbolic links followed while resolving one link, as the kernel allows.
inline constexpr int kMaxLinkHops = 40;

/// What an archive entry makes on disk.
enum class ArchiveEntryKind { File, Directory, Symlink, Hardlink, Other };

/// One archive entry's header, as read before anything is written.
struct ArchiveEntry {
    /// The path as stored.
    std::string path;
    ArchiveEntryKind kind = ArchiveEntryKind::File;
    /// A symbolic link's target (relative to its folder) or a hard link's archive path.
    std::string link_target;
    /// Bytes of content.
    std::uint64_t size = 0;
};

/// How the archive's paths map into the target folder.
struct ArchiveLayout {
    /// The one folder every entry lies in, which becomes the target folder itself; empty when
    /// the entries lie side by side.
    std::string top_folder;
};

/// Checks every entry before anything is written and refuses the whole archive at the first
/// fault: an absolute path, a ".." step, a device, pipe or socket, a path listed twice, a hard
/// link to something the archive does not hold as a file, a symbolic link that is absolute or
/// resolves (through the archive's other links) outside the target folder, or an archive
/// bigger than the limits above.
std::expected<ArchiveLayout, std::string> check_archive_entries(std::span<const ArchiveEntry> entries);

/// Where a checked entry path (or hard-link target) goes inside the target folder: normalised
/// and without the top folder; empty for the top folder itself.
std::string target_path(std::string_view archive_path, const ArchiveLayout& layout);

}  // namespace cloverhub
