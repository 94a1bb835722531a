#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace cloverhub {

/// Why the host refuses to start with a manifest address that is not https.
inline constexpr std::string_view kInsecureUpdateEndpoint =
    "The configured updater endpoint must use a secure protocol like `https`.";

/// Environment variable that may replace the built-in manifest address (still https only).
inline constexpr std::string_view kUpdateEndpointVariable = "CLOVERHUB_UPDATE_ENDPOINT";

/// True for an absolute https address with a host.
bool is_https_address(std::string_view address);

/// The manifest address to use: the environment's value when set and not empty, otherwise the
/// built-in one; either way it must be https.
std::expected<std::string, std::string> choose_update_endpoint(std::string_view built_in, const char* from_environment);

/// The address with its placeholders filled in: {{current_version}}, {{target}} (the operating
/// system), {{arch}} and {{bundle_type}} (the package kind this edition installs).
std::string expand_update_endpoint(std::string_view endpoint, std::string_view current_version);

}  // namespace cloverhub
