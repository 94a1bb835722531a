#pragma once

#include <string_view>

namespace cloverhub {

// What each build of the program is configured with. All of it comes from one small
// translation unit (build_settings.cpp) compiled with the build's settings, so that test
// programs can link the same objects with another version or signing key.

/// Version reported to the page and compared by the updater.
std::string_view app_version();

/// Address of the release manifest; https only.
std::string_view update_endpoint();

/// The update-signing public key: Base64 text of a minisign public-key file.
std::string_view update_public_key();

/// Whether signatures over the raw file (rather than its BLAKE2b-512 hash) are accepted.
bool update_allows_legacy_signatures();

}  // namespace cloverhub
