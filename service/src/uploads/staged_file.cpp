/*
 * Moves a written file from its temporary name to its real one. place() turns staged into placed,
 * withdraw() unlinks only a placed file, and the destructor unlinks only a still-staged one.
 */
#include "uploads/staged_file.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace cloverhub::uploads {

staged_file::staged_file(std::filesystem::path folder, std::filesystem::path temporary, std::string name)
    : folder_(std::move(folder)), temporary_(std::move(temporary)), name_(std::move(name))
{
}

staged_file::~staged_file()
{
    if (state_ == state::staged) {
        ::unlink(temporary_.c_str());
    }
}

staged_file::staged_file(staged_file&& other) noexcept
    : folder_(std::move(other.folder_)),
      temporary_(std::move(other.temporary_)),
      name_(std::move(other.name_)),
      state_(other.state_)
{
    // Marking the source gone stops its destructor from unlinking a file the new object now owns.
    other.state_ = state::gone;
}

std::expected<void, std::string> staged_file::place()
{
    // The rename makes the file appear whole or not at all; syncing the folder makes the rename
    // itself survive a crash.
    if (::rename(temporary_.c_str(), (folder_ / name_).c_str()) != 0) {
        // After a failed rename the state stays staged, so the destructor still removes the
        // temporary file.
        return std::unexpected{"cannot store upload " + name_ + ": " + std::strerror(errno)};
    }
    state_ = state::placed;
    const int directory = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
    return {};
}

void staged_file::withdraw()
{
    if (state_ == state::placed) {
        ::unlink((folder_ / name_).c_str());
        state_ = state::gone;
    }
}

}  // namespace cloverhub::uploads
