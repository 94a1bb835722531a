/*
 * Checks an update archive's entry headers before extraction and maps each stored path to its
 * place in the target folder. check_archive_entries works in three passes. The first checks each
 * entry's path, kind and size limits. The second maps each path through target_path, using the
 * layout from common_top_folder, to catch unnamed entries, duplicates and bad hard links while
 * collecting symbolic links. The third resolves each symbolic link through the collected ones with
 * check_link. components_of and joined normalise paths, so "a//./b" and "a/b" become the same key.
 */
#include "core/archive_paths.hpp"

#include <deque>
#include <map>
#include <optional>
#include <vector>

namespace cloverhub {

namespace {

using Components = std::vector<std::string>;

/// The path's components without empty and "." ones; ".." is kept for the caller to judge.
Components components_of(std::string_view path) {
    Components parts;
    while (!path.empty()) {
        const auto end = path.find('/');
        const auto part = path.substr(0, end);
        // Empty parts from doubled or trailing slashes are dropped, so "a//./b/" gives {"a", "b"}.
        if (!part.empty() && part != ".") parts.emplace_back(part);
        if (end == std::string_view::npos) break;
        path.remove_prefix(end + 1);
    }
    return parts;
}

std::string joined(const Components& parts, std::size_t from = 0) {
    std::string path;
    for (std::size_t i = from; i < parts.size(); ++i) {
        if (!path.empty()) path += '/';
        path += parts[i];
    }
    return path;
}

bool has_parent_step(const Components& parts) {
    for (const auto& part : parts) {
        if (part == "..") return true;
    }
    return false;
}

std::string refused(std::string_view why, std::string_view path) {
    return "the update archive holds " + std::string(why) + ": " + std::string(path);
}

/// The one folder all entries lie in, or empty.
std::string common_top_folder(std::span<const ArchiveEntry> entries) {
    std::optional<std::string> top;
    bool anything_below = false;
    for (const auto& entry : entries) {
        const auto parts = components_of(entry.path);
        if (parts.empty()) continue;
        if (top && parts.front() != *top) return {};
        top = parts.front();
        // A non-directory directly at the top level means no single folder wraps everything, so
        // nothing is stripped.
        if (parts.size() == 1 && entry.kind != ArchiveEntryKind::Directory) return {};
        anything_below = anything_below || parts.size() > 1;
    }
    // A folder counts only when something lies below it. "app/" plus "app/bin/x" gives "app",
    // while "app/x" plus "lib/y", or "app/" alone, give empty.
    return top && anything_below ? *top : std::string();
}

/// Follows link's target through the archive's links (target paths, relative to the target
/// folder) and says whether it stays inside.
std::expected<void, std::string> check_link(const std::string& link, const std::string& target,
                                            const std::map<std::string, std::string>& links) {
    if (target.empty() || target.front() == '/') return std::unexpected(refused("an absolute link", link));
    // Resolution starts in the link's own folder. Link "bin/run" to "../lib/x" queues bin, ..,
    // lib, x, and resolved goes {bin}, {}, {lib}, {lib, x}.
    auto start = components_of(link);
    start.pop_back();
    std::deque<std::string> pending(start.begin(), start.end());
    for (auto& part : components_of(target)) pending.push_back(std::move(part));
    Components resolved;
    int hops = 0;
    while (!pending.empty()) {
        auto part = std::move(pending.front());
        pending.pop_front();
        if (part == "..") {
            // A ".." with nothing left to pop would climb above the target folder.
            if (resolved.empty()) return std::unexpected(refused("a link that points out of its folder", link));
            resolved.pop_back();
            continue;
        }
        resolved.push_back(std::move(part));
        // Each prefix is looked up as a link. On a hit, its last component is replaced by that
        // link's target, pushed to the front so the remaining components follow it, relative to
        // the folder the prefix lies in.
        const auto found = links.find(joined(resolved));
        if (found == links.end()) continue;
        // Hops are counted across the whole resolution, so a link naming itself stops after 40
        // expansions instead of growing forever.
        if (++hops > kMaxLinkHops) return std::unexpected(refused("links that loop", link));
        if (found->second.empty() || found->second.front() == '/') {
            return std::unexpected(refused("an absolute link", found->first));
        }
        resolved.pop_back();
        const auto inner = components_of(found->second);
        pending.insert(pending.begin(), inner.begin(), inner.end());
    }
    return {};
}

}  // namespace

std::string target_path(std::string_view archive_path, const ArchiveLayout& layout) {
    const auto parts = components_of(archive_path);
    // Only a first component equal to the top folder is dropped, so "app/./bin" maps to "bin" and
    // "app" maps to empty.
    const bool strip = !layout.top_folder.empty() && !parts.empty() && parts.front() == layout.top_folder;
    return joined(parts, strip ? 1 : 0);
}

std::expected<ArchiveLayout, std::string> check_archive_entries(std::span<const ArchiveEntry> entries) {
    if (entries.size() > kMaxArchiveEntries) {
        return std::unexpected("the update archive holds more than " + std::to_string(kMaxArchiveEntries) + " entries");
    }
    std::uint64_t total = 0;
    for (const auto& entry : entries) {
        if (entry.path.starts_with('/')) return std::unexpected(refused("an absolute path", entry.path));
        if (has_parent_step(components_of(entry.path))) {
            return std::unexpected(refused("a path that leaves its folder", entry.path));
        }
        if (entry.kind == ArchiveEntryKind::Other) {
            return std::unexpected(refused("a device, pipe or socket", entry.path));
        }
        total += entry.size;
        // Testing the entry's own size as well catches a value large enough that adding it wraps
        // the 64-bit total.
        if (entry.size > kMaxUnpackedBytes || total > kMaxUnpackedBytes) {
            return std::unexpected("the update archive unpacks to more than " + std::to_string(kMaxUnpackedBytes) +
                                   " bytes");
        }
    }
    const ArchiveLayout layout{common_top_folder(entries)};

    std::map<std::string, ArchiveEntryKind> kinds;
    std::map<std::string, std::string> links;
    for (const auto& entry : entries) {
        const auto path = target_path(entry.path, layout);
        if (path.empty() && entry.kind != ArchiveEntryKind::Directory) {
            return std::unexpected(refused("an entry without a name", entry.path));
        }
        const auto [known, added] = kinds.emplace(path, entry.kind);
        // Directories may repeat. Any other pair sharing a normalised path, including a file and a
        // directory, is refused.
        if (!added && !(known->second == ArchiveEntryKind::Directory && entry.kind == ArchiveEntryKind::Directory)) {
            return std::unexpected(refused("a path twice", entry.path));
        }
        if (entry.kind == ArchiveEntryKind::Symlink) links.emplace(path, entry.link_target);
        if (entry.kind == ArchiveEntryKind::Hardlink) {
            // A hard link names an earlier entry of the archive, which must be a plain file.
            const auto target = kinds.find(target_path(entry.link_target, layout));
            // kinds holds only the entries seen so far, so a hard link must come after its target.
            // Its link_target also gets the absolute and ".." tests that the first pass gave only
            // to paths.
            if (entry.link_target.starts_with('/') || has_parent_step(components_of(entry.link_target)) ||
                target == kinds.end() || target->second != ArchiveEntryKind::File) {
                return std::unexpected(
                    refused("a hard link to a file it does not hold", entry.path + " -> " + entry.link_target));
            }
        }
    }
    // Links are checked only after all are collected, so a chain through a link listed later still
    // resolves.
    for (const auto& [link, target] : links) {
        if (auto inside = check_link(link, target, links); !inside) return std::unexpected(inside.error());
    }
    return layout;
}

}  // namespace cloverhub
