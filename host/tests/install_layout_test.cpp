/*
 * Tests how the host reads its place on disk. install_layout_of splits the program's resolved path
 * into install root, version folder name and the path below it. Otherwise it returns one of two
 * error constants, for a package-manager copy or for any copy that does not update itself.
 * stale_version_folders chooses which entries of the versions folder to remove, given the running
 * and the replaced version. is_update_leftover recognises temporary names in the root.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/install_layout.hpp"

namespace cloverhub {
namespace {

// Only a path running through cloverhub/versions/<version> with a program beneath the version
// folder counts as an install. A non-numeric version such as latest, a path ending at the version
// folder, or a parent with another name gives kNotSelfUpdatingCopy. /usr/bin and /usr/local/bin
// give kPackageManagerCopy.
TEST(InstallLayout, RecognisesAPerUserInstallFromTheProgramsResolvedPath) {
    const struct {
        const char* program;
        std::string root_or_error;
        std::string version;
        std::string relative;
    } cases[] = {
        {"/home/ada/.local/share/cloverhub/versions/1.0.56/cloverhub-desktop", "/home/ada/.local/share/cloverhub",
         "1.0.56", "cloverhub-desktop"},
        {"/home/ada/.local/share/cloverhub/versions/1.1.0-rc.1/bin/cloverhub-desktop",
         "/home/ada/.local/share/cloverhub", "1.1.0-rc.1", "bin/cloverhub-desktop"},
        // The innermost install wins over a home folder that happens to share the name.
        {"/home/cloverhub/versions/2.0.0/data/cloverhub/versions/1.0.56/cloverhub-desktop",
         "/home/cloverhub/versions/2.0.0/data/cloverhub", "1.0.56", "cloverhub-desktop"},
        {"/usr/bin/cloverhub-desktop", std::string(kPackageManagerCopy), "", ""},
        {"/usr/local/bin/cloverhub-desktop", std::string(kPackageManagerCopy), "", ""},
        {"/work/main/build/host/cloverhub-desktop", std::string(kNotSelfUpdatingCopy), "", ""},
        {"/home/ada/.local/share/cloverhub/versions/latest/cloverhub-desktop", std::string(kNotSelfUpdatingCopy), "",
         ""},
        {"/home/ada/.local/share/cloverhub/versions/1.0.56", std::string(kNotSelfUpdatingCopy), "", ""},
        {"/home/ada/.local/share/other/versions/1.0.56/cloverhub-desktop", std::string(kNotSelfUpdatingCopy), "", ""},
    };
    for (const auto& c : cases) {
        const auto layout = install_layout_of(c.program);
        if (!layout) {
            EXPECT_EQ(layout.error(), c.root_or_error) << c.program;
            continue;
        }
        EXPECT_EQ(layout->root, c.root_or_error) << c.program;
        EXPECT_EQ(layout->version, c.version) << c.program;
        EXPECT_EQ(layout->program, c.relative) << c.program;
        // The program is reached through root/current plus the relative path. For the second case
        // that is /home/ada/.local/share/cloverhub/current/bin/cloverhub-desktop.
        EXPECT_EQ(layout->program_through_current(), std::filesystem::path(c.root_or_error) / "current" / c.relative)
            << c.program;
    }
}

TEST(InstallLayout, KeepsTheRunningAndReplacedVersionsAndRemovesTheRest) {
    // The names mix releases, a pre-release, partial downloads, an unrelated folder and a bare
    // .partial, so each selection rule is exercised.
    const std::vector<std::string> names = {"1.0.54",         "1.0.55",      "1.0.56", "1.0.57",
                                            "1.0.58.partial", "1.0.56-rc.1", "notes",  ".partial"};
    const struct {
        const char* running;
        std::optional<std::string_view> previous;
        std::vector<std::string> removed;
    } cases[] = {
        {"1.0.57", "1.0.56", {"1.0.54", "1.0.55", "1.0.58.partial", "1.0.56-rc.1"}},
        {"1.0.57", std::nullopt, {"1.0.54", "1.0.55", "1.0.56", "1.0.58.partial", "1.0.56-rc.1"}},
        // Started again from an older folder (a manual downgrade): newer versions stay.
        {"1.0.55", "1.0.54", {"1.0.58.partial"}},
    };
    for (const auto& c : cases) {
        // Results keep the order of names. notes and .partial are never removed, and partial
        // downloads always are. Complete versions go only when older than the running one and not
        // the previous one, so in a downgrade the newer ones stay.
        EXPECT_EQ(stale_version_folders(names, c.running, c.previous), c.removed) << c.running;
    }
    for (const auto& [name, leftover] :
         std::initializer_list<std::pair<const char*, bool>>{{"download-a8Xq2c", true},
                                                             {"current.new", true},
                                                             {"previous-version.new", true},
                                                             {"current", false},
                                                             {"versions", false},
                                                             {"previous-version", false},
                                                             {"download-", false},
                                                             {".new", false}}) {
        // A leftover needs text beside its marker: download- and .new alone do not count, nor do
        // current, versions and previous-version.
        EXPECT_EQ(is_update_leftover(name), leftover) << name;
    }
}

}  // namespace
}  // namespace cloverhub
