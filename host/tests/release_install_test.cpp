/*
 * Tests install_release and remove_stale_installs against real gzip tar archives built with
 * libarchive inside a temporary folder. The fixture lays out a per-user install: a versions folder
 * holding 1.0.56, a relative symlink current pointing at it, and a previous-version file naming
 * 1.0.55. Each test then installs 1.0.57 or cleans stale leftovers and checks the resulting tree
 * on disk. The failure test rebuilds the fixture for every case, so each case starts from the same
 * layout and must leave it unchanged.
 */
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gtk/release_install.hpp"

namespace cloverhub::gtk {
namespace {

namespace fs = std::filesystem;

/// One entry to pack: a file with content and mode, a folder, or a link.
struct Packed {
    std::string path;
    // A libarchive file type. The default AE_IFREG packs a regular file.
    mode_t type = AE_IFREG;
    // Holds the file bytes for a regular file, the target for a symlink, or the archive path of
    // the entry linked to for a hard link.
    std::string content_or_target;
    mode_t mode = 0644;
    // Takes precedence over type: the entry is written as a hard link to content_or_target and
    // gets no data.
    bool hardlink = false;
};

// Writes the entries in order to a gzip-compressed restricted pax tar. Paths go in as given, so
// cases can pack absolute or "../" paths. ASSERT_EQ returns early from this void function if the
// file cannot be opened.
void write_archive(const fs::path& file, const std::vector<Packed>& entries) {
    archive* out = archive_write_new();
    archive_write_add_filter_gzip(out);
    archive_write_set_format_pax_restricted(out);
    ASSERT_EQ(archive_write_open_filename(out, file.c_str()), ARCHIVE_OK);
    for (const auto& packed : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, packed.path.c_str());
        archive_entry_set_filetype(entry, packed.type);
        archive_entry_set_perm(entry, packed.mode);
        if (packed.hardlink) {
            archive_entry_set_hardlink(entry, packed.content_or_target.c_str());
        } else if (packed.type == AE_IFLNK) {
            archive_entry_set_symlink(entry, packed.content_or_target.c_str());
        } else if (packed.type == AE_IFREG) {
            // Only regular files get a size, and it must equal the byte count written after the
            // header.
            archive_entry_set_size(entry, static_cast<la_int64_t>(packed.content_or_target.size()));
        }
        archive_write_header(out, entry);
        // Hard-link entries carry no data; their content_or_target is a path, not file content.
        if (packed.type == AE_IFREG && !packed.hardlink) {
            archive_write_data(out, packed.content_or_target.data(), packed.content_or_target.size());
        }
        archive_entry_free(entry);
    }
    // Closing flushes the gzip stream and the tar trailer; without it the archive would be
    // incomplete.
    archive_write_close(out);
    archive_write_free(out);
}

std::string read_text(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_text(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

/// A per-user install running 1.0.56, in a folder of its own that also has room "outside" it.
class ReleaseInstall : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces XXXXXX in the buffer itself, so pattern then names a new unique folder.
        std::string pattern = (fs::temp_directory_path() / "release-install-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
        layout_.root = base_ / "data" / "cloverhub";
        layout_.version = "1.0.56";
        layout_.program = "cloverhub-desktop";
        fs::create_directories(layout_.versions() / "1.0.56");
        write_text(layout_.versions() / "1.0.56" / "cloverhub-desktop", "old");
        fs::permissions(layout_.versions() / "1.0.56" / "cloverhub-desktop", fs::perms::owner_all);
        // The target is relative, so the tests can compare read_symlink against "versions/1.0.56"
        // exactly.
        fs::create_directory_symlink("versions/1.0.56", layout_.current_link());
        // Starting at 1.0.55 shows whether an install rewrote this file to the replaced version or
        // left it alone.
        write_text(layout_.previous_version_file(), "1.0.55\n");
    }
    void TearDown() override { fs::remove_all(base_); }

    /// The entries of the 1.0.57 release folder, then extra.
    static std::vector<Packed> release(std::vector<Packed> extra = {}) {
        // The release sits under one top folder, cloverhub-1.0.57/. It holds an executable program
        // and an icons folder whose tray.png is a relative symlink to a sibling file.
        std::vector<Packed> entries{
            {"cloverhub-1.0.57/", AE_IFDIR, "", 0755},
            {"cloverhub-1.0.57/cloverhub-desktop", AE_IFREG, "new", 0755},
            {"cloverhub-1.0.57/icons/", AE_IFDIR, "", 0755},
            {"cloverhub-1.0.57/icons/icon.png", AE_IFREG, "png", 0644},
            {"cloverhub-1.0.57/icons/tray.png", AE_IFLNK, "icon.png"},
        };
        entries.insert(entries.end(), extra.begin(), extra.end());
        return entries;
    }

    // Names are sorted because directory_iterator order is unspecified.
    std::vector<std::string> versions() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(layout_.versions())) names.push_back(entry.path().filename());
        std::ranges::sort(names);
        return names;
    }

    fs::path base_;
    InstallLayout layout_;
};

TEST_F(ReleaseInstall, UnpacksTheReleaseBesideTheRunningOneAndSwitchesCurrent) {
    const fs::path archive = base_ / "release.tar.gz";
    // The extra hard link copy.png points at icon.png, so the test checks that links within the
    // release survive unpacking.
    write_archive(
        archive,
        release({{"cloverhub-1.0.57/icons/copy.png", AE_IFREG, "cloverhub-1.0.57/icons/icon.png", 0644, true}}));

    const auto program = install_release(layout_, "1.0.57", archive);
    ASSERT_TRUE(program.has_value()) << program.error();

    // The returned path runs through current under the canonical root, not through
    // versions/1.0.57.
    EXPECT_EQ(*program, fs::canonical(layout_.root) / "current" / "cloverhub-desktop");
    EXPECT_EQ(fs::read_symlink(layout_.current_link()), "versions/1.0.57");
    EXPECT_EQ(read_text(*program), "new");
    EXPECT_EQ(access(program->c_str(), X_OK), 0);
    // Both the symlink and the hard link must read the icon's content.
    EXPECT_EQ(read_text(layout_.current_link() / "icons" / "tray.png"), "png");
    EXPECT_EQ(read_text(layout_.current_link() / "icons" / "copy.png"), "png");
    // The replaced version stays until the new one has started; nothing half-made remains.
    EXPECT_EQ(read_text(layout_.previous_version_file()), "1.0.56\n");
    EXPECT_EQ(versions(), (std::vector<std::string>{"1.0.56", "1.0.57"}));
    EXPECT_EQ(read_text(layout_.versions() / "1.0.56" / "cloverhub-desktop"), "old");
    // current.new must not be left behind after a successful switch.
    EXPECT_FALSE(fs::exists(layout_.root / "current.new"));
}

TEST_F(ReleaseInstall, LeavesTheInstallAsItWasWhenAnyStepFails) {
    const struct {
        const char* name;
        std::vector<Packed> entries;  // empty: the archive file is written by prepare
        std::string error;
        // Runs after the archive is written, to damage the archive or the install layout.
        void (*prepare)(const fs::path& archive, const InstallLayout& layout) = nullptr;
    } cases[] = {
        {"absolute path", release({{"/tmp/evil", AE_IFREG, "x"}}), "an absolute path: /tmp/evil"},
        {"escaping path", release({{"cloverhub-1.0.57/../../../outside/evil", AE_IFREG, "x"}}),
         "a path that leaves its folder"},
        {"escaping link", release({{"cloverhub-1.0.57/out", AE_IFLNK, "../../../outside"}}),
         "a link that points out of its folder"},
        {"no program",
         {{"cloverhub-1.0.57/", AE_IFDIR, "", 0755}, {"cloverhub-1.0.57/readme", AE_IFREG, "x"}},
         "the update archive has no program at cloverhub-desktop"},
        {"program not executable",
         {{"cloverhub-1.0.57/", AE_IFDIR, "", 0755}, {"cloverhub-1.0.57/cloverhub-desktop", AE_IFREG, "new", 0644}},
         "the update archive has no program at cloverhub-desktop"},
        {"not an archive",
         {},
         "the update archive cannot be unpacked",
         [](const fs::path& archive, const InstallLayout&) { write_text(archive, "<html>not found</html>"); }},
        {"cut short", release({{"cloverhub-1.0.57/big", AE_IFREG, std::string(200'000, 'x')}}),
         "the update archive cannot be unpacked",
         [](const fs::path& archive, const InstallLayout&) { fs::resize_file(archive, fs::file_size(archive) / 2); }},
        // `current` is a real folder here, which no rename() of a symlink may replace.
        {"current cannot be switched", release(), "cannot switch",
         [](const fs::path&, const InstallLayout& layout) {
             // Turning current into a real folder with a file in it makes the final switch fail
             // after unpacking has succeeded. This checks that the unpacked version is removed
             // again.
             fs::remove(layout.current_link());
             fs::create_directory(layout.current_link());
             write_text(layout.current_link() / "keep", "mine");
         }},
    };
    for (const auto& c : cases) {
        // One TEST_F runs every case, so the fixture is torn down and rebuilt for each to start
        // fresh.
        TearDown();
        SetUp();
        const fs::path archive = base_ / "release.tar.gz";
        // An empty entry list means prepare writes the archive file itself.
        if (!c.entries.empty()) write_archive(archive, c.entries);
        if (c.prepare) c.prepare(archive, layout_);
        // Recorded before installing: when prepare replaced current with a folder, there is no
        // link target to compare.
        const bool current_is_link = fs::is_symlink(layout_.current_link());

        const auto program = install_release(layout_, "1.0.57", archive);
        ASSERT_FALSE(program.has_value()) << c.name;
        EXPECT_NE(program.error().find(c.error), std::string::npos) << c.name << ": " << program.error();
        // Only 1.0.56 may remain: nothing from a failed install is kept.
        EXPECT_EQ(versions(), std::vector<std::string>{"1.0.56"}) << c.name;
        if (current_is_link) {
            EXPECT_EQ(fs::read_symlink(layout_.current_link()), "versions/1.0.56") << c.name;
        }
        EXPECT_EQ(read_text(layout_.previous_version_file()), "1.0.55\n") << c.name;
        // No escaping path or link may have created anything under base_/outside.
        EXPECT_FALSE(fs::exists(base_ / "outside")) << c.name;
        EXPECT_FALSE(fs::exists(layout_.root / "current.new")) << c.name;
    }
}

TEST_F(ReleaseInstall, StartingVersionRemovesOlderVersionsButTheOneItReplaced) {
    // The expected outcome is that 1.0.54 and 1.0.58.partial are removed. 1.0.55 (named in the
    // previous-version file), the current 1.0.56 and 1.0.57 stay.
    for (const char* name : {"1.0.54", "1.0.57", "1.0.58.partial"}) fs::create_directories(layout_.versions() / name);
    fs::create_directories(layout_.versions() / "1.0.55" / "icons");
    // A leftover download file in the root must be removed.
    write_text(layout_.root / "download-Ab12Cd", "half an archive");
    fs::create_directory_symlink("versions/1.0.57", layout_.root / "current.new");

    remove_stale_installs(layout_);

    EXPECT_EQ(versions(), (std::vector<std::string>{"1.0.55", "1.0.56", "1.0.57"}));
    EXPECT_FALSE(fs::exists(layout_.root / "download-Ab12Cd"));
    // The leftover current.new link is removed while current keeps its target.
    EXPECT_FALSE(fs::is_symlink(layout_.root / "current.new"));
    EXPECT_EQ(fs::read_symlink(layout_.current_link()), "versions/1.0.56");
    EXPECT_TRUE(fs::exists(layout_.previous_version_file()));
}

}  // namespace
}  // namespace cloverhub::gtk
