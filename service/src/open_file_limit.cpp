/*
 * Raises this process's soft limit on open file descriptors as far as the kernel permits. It reads
 * the limits with getrlimit and sets the soft limit to the hard limit. When the hard limit is
 * unlimited, it uses the ceiling read from /proc/sys/fs/nr_open instead.
 */
#include "open_file_limit.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sys/resource.h>

namespace cloverhub {

namespace {

// The kernel refuses an unlimited soft limit for descriptors; its own ceiling is nr_open.
rlim_t highest_allowed(rlim_t hard)
{
    if (hard != RLIM_INFINITY) return hard;
    std::ifstream file{"/proc/sys/fs/nr_open"};
    rlim_t ceiling = 0;
    // If nr_open cannot be read, the unlimited hard value is returned, and setrlimit may then
    // refuse it; that error reaches the caller.
    return file >> ceiling ? ceiling : hard;
}

}  // namespace

std::expected<std::uint64_t, std::string> raise_open_file_limit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return std::unexpected{std::string{"cannot read the open-file limit: "} + std::strerror(errno)};
    }
    const auto target = highest_allowed(limit.rlim_max);
    // Nothing is written when the soft limit already reaches the target; the current value is
    // reported as is.
    if (limit.rlim_cur >= target) {
        return limit.rlim_cur;
    }
    const auto old_soft = limit.rlim_cur;
    limit.rlim_cur = target;
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return std::unexpected{"cannot raise the open-file limit from " + std::to_string(old_soft) + " to " +
                               std::to_string(target) + ": " + std::strerror(errno)};
    }
    return limit.rlim_cur;
}

}  // namespace cloverhub
