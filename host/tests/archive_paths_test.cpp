/*
 * Tests of check_archive_entries and target_path over entry lists built by hand. The helpers build
 * ArchiveEntry values as path, kind, link target and size, and release() puts a typical one-folder
 * release in front of each case's extra entries. A list is either refused as a whole, with a
 * message that starts "the update archive ", or accepted with a layout whose top_folder
 * target_path strips from every path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/archive_paths.hpp"

namespace cloverhub {
namespace {

using enum ArchiveEntryKind;

// Files default to 10 bytes; only the size-limit case passes its own size.
ArchiveEntry file(std::string path, std::uint64_t size = 10) { return {std::move(path), File, "", size}; }
// A trailing slash marks a folder path; folders and both kinds of link carry size 0.
ArchiveEntry folder(std::string path) { return {std::move(path), Directory, "", 0}; }
// A symlink's target is relative to the link's own folder, while a hard link's target, as in the
// cases below, is a full archive path.
ArchiveEntry symlink(std::string path, std::string target) { return {std::move(path), Symlink, std::move(target), 0}; }
ArchiveEntry hardlink(std::string path, std::string target) {
    return {std::move(path), Hardlink, std::move(target), 0};
}

/// A release folder as the release script packs it, with extra entries after it.
std::vector<ArchiveEntry> release(std::vector<ArchiveEntry> extra) {
    // These four entries are accepted on their own, as the first case shows, so any refusal comes
    // from the extra entries.
    std::vector<ArchiveEntry> entries{folder("cloverhub-1.0.57/"), file("cloverhub-1.0.57/cloverhub-desktop"),
                                      folder("cloverhub-1.0.57/icons/"), file("cloverhub-1.0.57/icons/icon.png")};
    // Extras go after the release entries, so a repeated path or a link can refer to entries
    // already listed.
    entries.insert(entries.end(), extra.begin(), extra.end());
    return entries;
}

TEST(ArchivePaths, RefusesTheWholeArchiveForAnyEntryThatCouldWriteOutsideItsFolder) {
    const struct {
        const char* name;
        std::vector<ArchiveEntry> entries;
        std::string error;  // empty: accepted
    } cases[] = {
        {"a release folder", release({}), ""},
        {"links that stay inside",
         release({symlink("cloverhub-1.0.57/cloverhub", "cloverhub-desktop"),
                  symlink("cloverhub-1.0.57/icons/app.png", "../icons/icon.png"),
                  symlink("cloverhub-1.0.57/icons/self", "."),
                  hardlink("cloverhub-1.0.57/copy", "cloverhub-1.0.57/cloverhub-desktop")}),
         ""},
        {"absolute path", release({file("/etc/cron.d/evil")}), "an absolute path: /etc/cron.d/evil"},
        {"parent step", release({file("cloverhub-1.0.57/../../.bashrc")}),
         "a path that leaves its folder: cloverhub-1.0.57/../../.bashrc"},
        {"parent step that comes back", release({file("cloverhub-1.0.57/icons/../cloverhub-desktop2")}),
         "a path that leaves its folder"},
        {"absolute link", release({symlink("cloverhub-1.0.57/passwd", "/etc/passwd")}), "an absolute link: passwd"},
        {"link out of the folder", release({symlink("cloverhub-1.0.57/icons/up", "../../x")}),
         "a link that points out of its folder: icons/up"},
        // The top folder becomes the version folder, so its own parent is already outside.
        {"link to the top folder's parent", release({symlink("cloverhub-1.0.57/up", "..")}),
         "a link that points out of its folder: up"},
        // Each link alone resolves inside; followed through the other, the second climbs out.
        {"link out through another link",
         release({symlink("cloverhub-1.0.57/here", "."), symlink("cloverhub-1.0.57/icons/out", "../here/..")}),
         "a link that points out of its folder: icons/out"},
        // Lexically "here/../y" stays inside, but "here" is the folder itself.
        {"link in a linked folder",
         release({symlink("cloverhub-1.0.57/here", "."), symlink("cloverhub-1.0.57/here/out", "../y")}),
         "a link that points out of its folder: here/out"},
        {"links that loop", release({symlink("cloverhub-1.0.57/a", "b"), symlink("cloverhub-1.0.57/b", "a")}),
         "links that loop"},
        {"hard link outside", release({hardlink("cloverhub-1.0.57/shadow", "/etc/shadow")}),
         "a hard link to a file it does not hold: cloverhub-1.0.57/shadow -> /etc/shadow"},
        {"hard link to a folder", release({hardlink("cloverhub-1.0.57/x", "cloverhub-1.0.57/icons")}),
         "a hard link to a file it does not hold"},
        {"device", release({{"cloverhub-1.0.57/null", Other, "", 0}}), "a device, pipe or socket"},
        {"same path twice", release({file("cloverhub-1.0.57/cloverhub-desktop")}), "a path twice"},
        {"too big", release({file("cloverhub-1.0.57/huge", kMaxUnpackedBytes)}), "unpacks to more than"},
        {"nameless file", {file("./")}, "an entry without a name"},
    };
    // A refused case passes when its expected text appears anywhere in the message, so a row may
    // give only the start of it, such as "a path that leaves its folder".
    for (const auto& c : cases) {
        const auto checked = check_archive_entries(c.entries);
        if (c.error.empty()) {
            EXPECT_TRUE(checked.has_value()) << c.name << ": " << checked.error();
        } else {
            // ASSERT stops the case here, because calling error() on an accepted result would not
            // be valid.
            ASSERT_FALSE(checked.has_value()) << c.name;
            EXPECT_NE(checked.error().find(c.error), std::string::npos) << c.name << ": " << checked.error();
            // Every refusal shares this prefix, whatever the cause.
            EXPECT_TRUE(checked.error().starts_with("the update archive ")) << c.name << ": " << checked.error();
        }
    }
    // This checks only that a list one entry over kMaxArchiveEntries fails, not which message it
    // gets.
    EXPECT_FALSE(check_archive_entries(std::vector<ArchiveEntry>(kMaxArchiveEntries + 1, folder("a/"))).has_value());
}

// With a single top folder, every target becomes relative to it and the folder itself maps to the
// empty string. A leading "./" and a doubled slash are normalised away. Entries side by side, or a
// lone file, keep their paths, and top_folder is empty.
TEST(ArchivePaths, UnpacksOneFolderArchivesFromInsideThatFolder) {
    const struct {
        const char* name;
        std::vector<ArchiveEntry> entries;
        std::string top_folder;
        std::vector<std::string> targets;
    } cases[] = {
        {"one folder", release({}), "cloverhub-1.0.57", {"", "cloverhub-desktop", "icons", "icons/icon.png"}},
        {"one folder written with ./",
         {folder("./cloverhub/"), file("./cloverhub//bin/cloverhub-desktop")},
         "cloverhub",
         {"", "bin/cloverhub-desktop"}},
        {"side by side",
         {file("cloverhub-desktop"), folder("icons/"), file("icons/icon.png")},
         "",
         {"cloverhub-desktop", "icons", "icons/icon.png"}},
        // A single file is not a folder to unpack from.
        {"one file", {file("cloverhub-desktop")}, "", {"cloverhub-desktop"}},
    };
    for (const auto& c : cases) {
        const auto layout = check_archive_entries(c.entries);
        ASSERT_TRUE(layout.has_value()) << c.name << ": " << layout.error();
        EXPECT_EQ(layout->top_folder, c.top_folder) << c.name;
        std::vector<std::string> targets;
        // target_path is applied to every entry, the top folder included, and the results are
        // compared in entry order.
        for (const auto& entry : c.entries) targets.push_back(target_path(entry.path, *layout));
        EXPECT_EQ(targets, c.targets) << c.name;
    }
}

}  // namespace
}  // namespace cloverhub
