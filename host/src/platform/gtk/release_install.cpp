/*
 * Installs a release archive in two passes over the file. The first pass reads every header so
 * that check_archive_entries can approve the paths before anything is written. The second pass
 * extracts into a .partial folder and matches each header against the first pass. The unpacked
 * folder is then renamed into place, the previous-version record is rewritten and the current
 * symlink is swapped by rename, while RemoveUnlessKept guards delete whatever a failed step left.
 * remove_stale_installs trims version folders and leftovers at start-up.
 */
#include "platform/gtk/release_install.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <glib.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "core/archive_paths.hpp"
#include "core/semver.hpp"

namespace cloverhub::gtk {

namespace {

namespace fs = std::filesystem;

/// Bytes libarchive reads from the file at a time.
constexpr std::size_t kArchiveBlockBytes = 64 * 1024;
/// Longest previous-version record read back; a version name is far shorter.
constexpr std::size_t kMaxVersionRecordBytes = 256;

// These deleters free a reader or writer handle on every return path, including the early error
// returns.
struct ArchiveReadFree {
    void operator()(archive* reader) const { archive_read_free(reader); }
};
struct ArchiveWriteFree {
    void operator()(archive* writer) const { archive_write_free(writer); }
};
using ArchiveReader = std::unique_ptr<archive, ArchiveReadFree>;
using ArchiveWriter = std::unique_ptr<archive, ArchiveWriteFree>;

/// Removes a folder when the install fails before it was handed over.
class RemoveUnlessKept {
public:
    // An empty path means the folder is kept; keep() clears the path so that the destructor
    // removes nothing.
    explicit RemoveUnlessKept(fs::path path) : path_(std::move(path)) {}
    ~RemoveUnlessKept() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    RemoveUnlessKept(const RemoveUnlessKept&) = delete;
    RemoveUnlessKept& operator=(const RemoveUnlessKept&) = delete;
    void keep() { path_.clear(); }

private:
    fs::path path_;
};

std::string archive_error(archive* handle) {
    const char* why = archive_error_string(handle);
    return std::string("the update archive cannot be unpacked: ") + (why ? why : "unknown error");
}

// Builds messages such as "cannot create versions/1.2.0.partial: No such file or directory".
std::string failed(std::string_view step, const fs::path& path, const std::error_code& error) {
    return "cannot " + std::string(step) + " " + path.string() + ": " + error.message();
}

std::expected<ArchiveReader, std::string> open_archive(const fs::path& file) {
    ArchiveReader reader(archive_read_new());
    if (!reader) return std::unexpected(std::string("cannot start reading the update archive"));
    // Only what a release is made of: a gzip-compressed tar.
    archive_read_support_filter_gzip(reader.get());
    archive_read_support_format_tar(reader.get());
    // The file is read in 64 KiB blocks, and an open failure carries libarchive's reason.
    if (archive_read_open_filename(reader.get(), file.c_str(), kArchiveBlockBytes) != ARCHIVE_OK) {
        return std::unexpected(archive_error(reader.get()));
    }
    return reader;
}

ArchiveEntry header_of(archive_entry* entry) {
    ArchiveEntry header;
    const char* path = archive_entry_pathname(entry);
    header.path = path ? path : "";
    // A size that is unset or not positive counts as 0, so a negative value never reaches the
    // unsigned field.
    header.size = archive_entry_size_is_set(entry) && archive_entry_size(entry) > 0
                      ? static_cast<std::uint64_t>(archive_entry_size(entry))
                      : 0;
    // This is tested before the file type: an entry with a hard-link target is classed as a hard
    // link whatever type it reports.
    if (const char* target = archive_entry_hardlink(entry)) {
        header.kind = ArchiveEntryKind::Hardlink;
        header.link_target = target;
        return header;
    }
    switch (archive_entry_filetype(entry)) {
        case AE_IFREG: header.kind = ArchiveEntryKind::File; break;
        case AE_IFDIR: header.kind = ArchiveEntryKind::Directory; break;
        case AE_IFLNK:
            header.kind = ArchiveEntryKind::Symlink;
            header.link_target = archive_entry_symlink(entry) ? archive_entry_symlink(entry) : "";
            break;
        default: header.kind = ArchiveEntryKind::Other; break;
    }
    return header;
}

/// Calls visit for every entry; a refusal from visit stops the walk.
template <typename Visit>
std::expected<void, std::string> for_each_entry(archive* reader, Visit&& visit) {
    archive_entry* entry = nullptr;
    // index counts headers from 0, so it names the same entry in both passes.
    for (std::size_t index = 0;; ++index) {
        const int status = archive_read_next_header(reader, &entry);
        if (status == ARCHIVE_EOF) return {};
        // Only statuses below ARCHIVE_WARN, that is ARCHIVE_FAILED and ARCHIVE_FATAL, end the walk
        // with an error; warnings continue.
        if (status < ARCHIVE_WARN) return std::unexpected(archive_error(reader));
        if (auto next = visit(index, entry); !next) return next;
    }
}

std::expected<std::vector<ArchiveEntry>, std::string> read_headers(const fs::path& file) {
    auto reader = open_archive(file);
    if (!reader) return std::unexpected(reader.error());
    std::vector<ArchiveEntry> headers;
    auto walked =
        for_each_entry(reader->get(), [&](std::size_t, archive_entry* entry) -> std::expected<void, std::string> {
            // One past the limit is enough for the check to refuse; no need to list the rest.
            if (headers.size() > kMaxArchiveEntries) return {};
            headers.push_back(header_of(entry));
            return {};
        });
    if (!walked) return std::unexpected(walked.error());
    // An archive with no entries is refused before the check runs.
    if (headers.empty()) return std::unexpected(std::string("the update archive is empty"));
    return headers;
}

/// Second pass: writes the checked entries below folder. Each header must be the one the
/// check saw, in case the file changed in between.
std::expected<void, std::string> unpack(const fs::path& file, const std::vector<ArchiveEntry>& checked,
                                        const ArchiveLayout& layout, const fs::path& folder) {
    auto reader = open_archive(file);
    if (!reader) return std::unexpected(reader.error());
    ArchiveWriter writer(archive_write_disk_new());
    if (!writer) return std::unexpected(std::string("cannot start unpacking the update archive"));
    // The paths are already checked; libarchive's own guards stay on as a second line. Without
    // ARCHIVE_EXTRACT_PERM no set-user-id bit survives, and the umask applies.
    archive_write_disk_set_options(
        writer.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT);
    auto walked =
        for_each_entry(reader->get(), [&](std::size_t index, archive_entry* entry) -> std::expected<void, std::string> {
            const auto header = header_of(entry);
            // A position past the checked list, or any difference in path, kind or link target,
            // means the file is not the one that was checked. Sizes are not compared.
            if (index >= checked.size() || header.path != checked[index].path || header.kind != checked[index].kind ||
                header.link_target != checked[index].link_target) {
                return std::unexpected(std::string("the update archive changed while it was being installed"));
            }
            const auto relative = target_path(header.path, layout);
            if (relative.empty()) return {};  // the top folder is the version folder itself
            // Each entry is rewritten to a path under folder: if target_path gives bin/app, the
            // entry is written to folder/bin/app.
            archive_entry_set_pathname(entry, (folder / relative).c_str());
            if (header.kind == ArchiveEntryKind::Hardlink) {
                // A hard link's target is an archive path as well, so it is mapped the same way
                // and lands under folder.
                archive_entry_set_hardlink(entry, (folder / target_path(header.link_target, layout)).c_str());
            }
            const int status = archive_read_extract2(reader->get(), entry, writer.get());
            if (status < ARCHIVE_WARN) return std::unexpected(archive_error(reader->get()));
            return {};
        });
    if (!walked) return walked;
    // Closing the writer can still fail, and that failure fails the unpack.
    if (archive_write_close(writer.get()) != ARCHIVE_OK) return std::unexpected(archive_error(writer.get()));
    return {};
}

/// Flushes a file system's pending writes, so that a switched `current` never points at
/// files that a power cut would lose.
void sync_file_system(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failures to open or sync are ignored, and the install goes on without the flush.
    if (fd < 0) return;
    ::syncfs(fd);
    ::close(fd);
}

std::optional<std::string> read_previous_version(const fs::path& file) {
    std::ifstream in(file);
    // At most kMaxVersionRecordBytes are read. A missing file leaves gcount at 0 and yields
    // nothing.
    std::string text(kMaxVersionRecordBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // gcount is how much was actually read; after trailing newlines, carriage returns and spaces
    // are trimmed, "1.4.2\n" reads back as "1.4.2".
    text.resize(static_cast<std::size_t>(in.gcount()));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    if (text.empty()) return std::nullopt;
    return text;
}

/// Replaces the previous-version record by rename; nothing for version removes it.
std::expected<void, std::string> write_previous_version(const fs::path& file,
                                                        const std::optional<std::string>& version) {
    std::error_code error;
    if (!version) {
        // Removing a record that does not exist is not an error.
        fs::remove(file, error);
        if (error) return std::unexpected(failed("remove", file, error));
        return {};
    }
    const fs::path replacement = file.string() + std::string(kReplacementSuffix);
    {
        // The record is written to a side file first, so a half-written record stays under the
        // side name.
        std::ofstream out(replacement, std::ios::trunc);
        out << *version << '\n';
        out.flush();
        if (!out) return std::unexpected("cannot write " + replacement.string());
    }
    fs::rename(replacement, file, error);
    if (error) {
        fs::remove(replacement, error);
        return std::unexpected(failed("write", file, error));
    }
    return {};
}

/// Points `current` at versions/<version> in one rename(), so it never dangles or is missing.
std::expected<void, std::string> switch_current(const InstallLayout& layout, const std::string& version) {
    const fs::path link = layout.current_link();
    const fs::path replacement = link.string() + std::string(kReplacementSuffix);
    std::error_code error;
    // A replacement left by an earlier try is removed first, since create_symlink fails when the
    // name already exists.
    fs::remove(replacement, error);
    // The target is relative, versions/<version>, so it resolves against the folder that holds the
    // link.
    fs::create_symlink(fs::path(kVersionsFolderName) / version, replacement, error);
    if (error) return std::unexpected(failed("create", replacement, error));
    // rename over the existing symlink swaps it in one step, so readers see either the old target
    // or the new one.
    fs::rename(replacement, link, error);
    if (error) {
        std::error_code ignored;
        fs::remove(replacement, ignored);
        return std::unexpected(failed("switch", link, error));
    }
    return {};
}

bool is_current(const InstallLayout& layout, const fs::path& folder) {
    std::error_code error;
    // This compares the files the paths resolve to, so the current symlink is followed. Any error,
    // such as folder not existing yet, counts as not current.
    return fs::equivalent(layout.current_link(), folder, error);
}

}  // namespace

std::expected<fs::path, std::string> install_release(const InstallLayout& given, const std::string& version,
                                                     const fs::path& archive) {
    // Only a version that parses as semver is used as a folder name.
    if (!parse_semver(version)) return std::unexpected("\"" + version + "\" cannot name a version folder");
    // Resolved once, so that no symlink above the install folder can alter where files land.
    std::error_code error;
    InstallLayout layout = given;
    // canonical resolves every symlink in root and fails if root does not exist.
    layout.root = fs::canonical(given.root, error);
    if (error) return std::unexpected(failed("reach", given.root, error));

    auto headers = read_headers(archive);
    if (!headers) return std::unexpected(headers.error());
    // checked is the layout the check derived from the headers; unpack needs both of them.
    const auto checked = check_archive_entries(*headers);
    if (!checked) return std::unexpected(checked.error());

    const fs::path partial = layout.versions() / (version + std::string(kPartialSuffix));
    const fs::path folder = layout.versions() / version;
    // A .partial folder from an interrupted run is cleared, so the unpack starts in an empty
    // folder.
    fs::remove_all(partial, error);
    fs::create_directory(partial, error);
    if (error) return std::unexpected(failed("create", partial, error));
    // From here on, every failed return deletes partial.
    RemoveUnlessKept partial_guard(partial);
    if (auto unpacked = unpack(archive, *headers, *checked, partial); !unpacked) {
        return std::unexpected(unpacked.error());
    }
    // The program must be a regular file inside the unpacked tree that the running user may
    // execute, and this is checked before anything is switched.
    if (access((partial / layout.program).c_str(), X_OK) != 0 || !fs::is_regular_file(partial / layout.program)) {
        return std::unexpected("the update archive has no program at " + layout.program.string());
    }
    // The files are flushed before the rename, so the folder that current will point at has its
    // files on disk.
    sync_file_system(partial);

    // Installed already, by hand or by an update that was not followed by a restart.
    if (is_current(layout, folder)) return layout.program_through_current();
    // What an earlier, failed attempt left under the final name is not trusted.
    fs::remove_all(folder, error);
    fs::rename(partial, folder, error);
    if (error) return std::unexpected(failed("move the unpacked update to", folder, error));
    // After the rename, partial no longer exists, so its guard is released and a new guard takes
    // over the final folder.
    partial_guard.keep();
    RemoveUnlessKept folder_guard(folder);

    // The old record is read before it is overwritten, so that a failed switch can put it back.
    const auto recorded = read_previous_version(layout.previous_version_file());
    // layout.version is the running version, and it becomes the version to return to.
    if (auto written = write_previous_version(layout.previous_version_file(), layout.version); !written) {
        return std::unexpected(written.error());
    }
    // When the switch fails, the record is restored and folder_guard deletes the new folder;
    // current was never changed.
    if (auto switched = switch_current(layout, version); !switched) {
        (void)write_previous_version(layout.previous_version_file(), recorded);
        return std::unexpected(switched.error());
    }
    folder_guard.keep();
    // Syncs the root so that the renamed current link itself reaches the disk.
    sync_file_system(layout.root);
    return layout.program_through_current();
}

void remove_stale_installs(const InstallLayout& layout) {
    const auto remove = [](const fs::path& path) {
        std::error_code error;
        fs::remove_all(path, error);
        if (error) g_printerr("[updater] cannot remove %s: %s\n", path.c_str(), error.message().c_str());
    };
    const auto names_in = [](const fs::path& folder) {
        std::vector<std::string> names;
        std::error_code error;
        // A folder that cannot be listed, or an error partway through, yields the names gathered
        // so far, possibly none.
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            names.push_back(it->path().filename().string());
        }
        return names;
    };
    const auto previous = read_previous_version(layout.previous_version_file());
    // stale_version_folders decides from the running version and the recorded previous one which
    // names to drop.
    for (const auto& name : stale_version_folders(names_in(layout.versions()), layout.version, previous)) {
        remove(layout.versions() / name);
    }
    for (const auto& name : names_in(layout.root)) {
        // Only root names that is_update_leftover accepts are removed.
        if (is_update_leftover(name)) remove(layout.root / name);
    }
}

}  // namespace cloverhub::gtk
