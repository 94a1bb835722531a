#pragma once

#include <sys/types.h>

#include <expected>
#include <optional>
#include <string>

namespace cloverhub {

/// Name of the private folder made under the user's runtime directory.
inline constexpr const char* kRuntimeFolderName = "cloverhub";
/// File name of the single-instance socket, derived from the application identifier.
inline constexpr const char* kInstanceSocketName = "com.cloverhub.desktop.sock";
/// File name of the lock that serialises the decision between first and later launches.
inline constexpr const char* kInstanceLockName = "com.cloverhub.desktop.lock";

/// What lstat says about a folder, reduced to what the safety check needs.
struct FolderStatus {
    bool is_symlink = false;
    bool is_directory = false;
    uid_t owner = 0;
    mode_t mode = 0;
};

/// Accepts only a real directory (not a symbolic link) owned by user with no access for the
/// group or others.
std::expected<void, std::string> check_private_folder(const FolderStatus& status, uid_t user);

/// lstat of path, or nullopt when it does not exist; other failures are errors.
std::expected<std::optional<FolderStatus>, std::string> stat_folder(const std::string& path);

/// Creates path with mode 0700 unless it exists, then checks it as above.
std::expected<void, std::string> prepare_private_folder(const std::string& path, uid_t user);

/// The folder that holds the single-instance socket: "<runtime_dir>/cloverhub" when the runtime
/// directory is set, absolute and itself private; otherwise "<temp_dir>/cloverhub-<uid>" (temp_dir
/// defaulting to "/tmp"). The folder is created and checked.
std::expected<std::string, std::string> instance_folder(const char* runtime_dir, const char* temp_dir, uid_t user);

}  // namespace cloverhub
