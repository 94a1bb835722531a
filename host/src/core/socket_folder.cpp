#include "core/socket_folder.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace cloverhub {

namespace {

constexpr mode_t kForeignAccess = S_IRWXG | S_IRWXO;

std::string octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

bool absolute(const char* path) { return path && path[0] == '/'; }

}  // namespace

std::expected<void, std::string> check_private_folder(const FolderStatus& status, uid_t user) {
    if (status.is_symlink) return std::unexpected(std::string("is a symbolic link"));
    if (!status.is_directory) return std::unexpected(std::string("is not a directory"));
    if (status.owner != user) return std::unexpected("is owned by user " + std::to_string(status.owner));
    if (status.mode & kForeignAccess)
        return std::unexpected("is open to other users (mode " + octal(status.mode) + ")");
    return {};
}

std::expected<std::optional<FolderStatus>, std::string> stat_folder(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return std::optional<FolderStatus>{};
        return std::unexpected(path + ": " + std::strerror(errno));
    }
    return FolderStatus{S_ISLNK(info.st_mode), S_ISDIR(info.st_mode), info.st_uid, info.st_mode};
}

std::expected<void, std::string> prepare_private_folder(const std::string& path, uid_t user) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return std::unexpected(path + ": " + std::strerror(errno));
    auto status = stat_folder(path);
    if (!status) return std::unexpected(status.error());
    if (!*status) return std::unexpected(path + " vanished while it was being created");
    if (auto checked = check_private_folder(**status, user); !checked) {
        return std::unexpected(path + " " + checked.error());
    }
    return {};
}

std::expected<std::string, std::string> instance_folder(const char* runtime_dir, const char* temp_dir, uid_t user) {
    if (absolute(runtime_dir)) {
        auto base = stat_folder(runtime_dir);
        if (base && *base && check_private_folder(**base, user)) {
            const std::string folder = std::string(runtime_dir) + "/" + kRuntimeFolderName;
            if (prepare_private_folder(folder, user)) return folder;
        }
    }
    // The shared temporary directory: the folder's name is known, so it is only used when this
    // user made it and nobody else can enter it.
    const std::string base = absolute(temp_dir) ? temp_dir : "/tmp";
    const std::string folder = base + "/cloverhub-" + std::to_string(user);
    if (auto prepared = prepare_private_folder(folder, user); !prepared) return std::unexpected(prepared.error());
    return folder;
}

}  // namespace cloverhub
