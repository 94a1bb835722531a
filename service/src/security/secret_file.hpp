#pragma once

#include "security/access_token.hpp"

#include <expected>
#include <filesystem>
#include <string>

namespace cloverhub::security {

/// Reads the token-signing key from the file, or creates the file (mode 0600) with a new random key.
///
/// The key never leaves this file and the process, so tokens stay valid across
/// restarts of one data folder and are worthless for any other.
[[nodiscard]] std::expected<signing_key, std::string> load_or_create_signing_key(const std::filesystem::path& file);

}  // namespace cloverhub::security
