#pragma once

#include <cstdint>
#include <expected>
#include <string>

namespace cloverhub {

/// Raises this process's soft limit on open files (RLIMIT_NOFILE) to its hard limit.
///
/// Every connection, hub socket and upload takes a descriptor, and the usual soft limit of 1024
/// is reached long before the machine's. Returns the soft limit now in force, or why it could not
/// be raised (the old limit then stays).
[[nodiscard]] std::expected<std::uint64_t, std::string> raise_open_file_limit();

}  // namespace cloverhub
