#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "core/install_layout.hpp"

namespace cloverhub::gtk {

/// Installs a downloaded, signature-checked release archive (.tar.gz) as version into the
/// per-user install: checks every path before writing anything, unpacks into
/// versions/<version>.partial, renames it to versions/<version>, records the running version as
/// the previous one and points `current` at the new folder with one rename(). Returns the
/// program a restart runs. On any failure the unpacked files go, `current` and the record stay
/// as they were, and the error says which step failed. Blocks; runs on a worker thread.
std::expected<std::filesystem::path, std::string> install_release(const InstallLayout& layout,
                                                                  const std::string& version,
                                                                  const std::filesystem::path& archive);

/// At start-up: removes older versions except the one the last update replaced, and whatever an
/// interrupted update left behind. Failures are only logged.
void remove_stale_installs(const InstallLayout& layout);

}  // namespace cloverhub::gtk
