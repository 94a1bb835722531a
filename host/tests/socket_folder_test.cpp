/*
 * Tests the choice and checks of the folder that holds the instance socket. check_private_folder
 * judges a FolderStatus (is a link, is a directory, owner, mode) for a given user without touching
 * the disk. instance_folder uses runtime/cloverhub when the runtime directory passes. Otherwise it
 * falls back to cloverhub-<uid> under a second root, which is refused when it is a symlink or open
 * to others.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/socket_folder.hpp"

namespace cloverhub {
namespace {

namespace fs = std::filesystem;

TEST(SocketFolder, AcceptsOnlyAPrivateDirectoryOfTheUser) {
    // A fixed uid works because the status is plain data; no real user is involved.
    const uid_t me = 1000;
    const struct {
        const char* name;
        FolderStatus status;
        bool accepted;
        const char* error_part;
    } cases[] = {
        {"private", {false, true, me, S_IFDIR | 0700}, true, ""},
        {"owner read only", {false, true, me, S_IFDIR | 0500}, true, ""},
        {"symbolic link", {true, false, me, S_IFLNK | 0777}, false, "symbolic link"},
        {"a file", {false, false, me, S_IFREG | 0600}, false, "not a directory"},
        {"another owner", {false, true, 0, S_IFDIR | 0700}, false, "owned by user 0"},
        {"group can enter", {false, true, me, S_IFDIR | 0710}, false, "mode 0710"},
        {"anybody can write", {false, true, me, S_IFDIR | 01777}, false, "open to other users"},
    };
    // Owner-only bits pass, so 0500 is accepted. Any group or other bit, as in 0710, is refused.
    // The error names the owner's uid or the octal mode, as in "mode 0710".
    for (const auto& c : cases) {
        const auto checked = check_private_folder(c.status, me);
        EXPECT_EQ(checked.has_value(), c.accepted) << c.name;
        if (!checked) {
            EXPECT_NE(checked.error().find(c.error_part), std::string::npos) << c.name << ": " << checked.error();
        }
    }
}

class SocketFolderOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "cloverhub-folder-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // Permissions are reset before removal, and the error_code overloads keep teardown from
        // throwing when something is already gone.
        fs::permissions(root_ / "runtime", fs::perms::owner_all, ignored);
        fs::remove_all(root_, ignored);
    }
    fs::path root_;
};

TEST_F(SocketFolderOnDisk, UsesThePrivateRuntimeDirectory) {
    fs::create_directory(root_ / "runtime");
    fs::permissions(root_ / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    // The arguments are the runtime directory, the fallback root and the uid.
    const auto folder = instance_folder((root_ / "runtime").c_str(), root_.c_str(), getuid());
    ASSERT_TRUE(folder.has_value()) << folder.error();
    EXPECT_EQ(*folder, (root_ / "runtime" / "cloverhub").string());
    // The created folder must be exactly owner read, write and execute (0700).
    EXPECT_EQ(fs::status(*folder).permissions(), fs::perms::owner_all);
}

TEST_F(SocketFolderOnDisk, FallsBackToATemporaryFolderWhenTheRuntimeDirectoryIsUnsafeOrMissing) {
    fs::create_directory(root_ / "runtime");
    // A world-writable runtime directory must not be used.
    fs::permissions(root_ / "runtime", fs::perms::all, fs::perm_options::replace);
    const std::string expected = (root_ / ("cloverhub-" + std::to_string(getuid()))).string();
    // An unsafe runtime directory, an unset one (null) and a relative path all fall back to
    // root/cloverhub-<uid>.
    for (const char* runtime : {(root_ / "runtime").c_str(), static_cast<const char*>(nullptr), "relative/dir"}) {
        const auto folder = instance_folder(runtime, root_.c_str(), getuid());
        ASSERT_TRUE(folder.has_value()) << folder.error();
        EXPECT_EQ(*folder, expected);
    }
    // Nothing may be created inside the refused runtime directory.
    EXPECT_FALSE(fs::exists(root_ / "runtime" / "cloverhub"));
}

TEST_F(SocketFolderOnDisk, RefusesAPlantedSymlinkOrAnOpenFolder) {
    const auto planted = root_ / ("cloverhub-" + std::to_string(getuid()));
    fs::create_directory(root_ / "elsewhere");
    // A symlink planted at the fallback name must be refused rather than followed.
    fs::create_directory_symlink(root_ / "elsewhere", planted);
    auto folder = instance_folder(nullptr, root_.c_str(), getuid());
    ASSERT_FALSE(folder.has_value());
    EXPECT_NE(folder.error().find("symbolic link"), std::string::npos) << folder.error();

    fs::remove(planted);
    fs::create_directory(planted);
    // A real folder with mode 0777 at the fallback name must be refused as open to other users.
    fs::permissions(planted, fs::perms::all, fs::perm_options::replace);
    folder = instance_folder(nullptr, root_.c_str(), getuid());
    ASSERT_FALSE(folder.has_value());
    EXPECT_NE(folder.error().find("open to other users"), std::string::npos) << folder.error();
}

}  // namespace
}  // namespace cloverhub
