#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cloverhub {

/// Settings the service is started with, as given on the command line.
struct service_options {
    /// IP address to listen on.
    std::string address = "127.0.0.1";
    /// TCP port to listen on; 0 lets the system pick a free one.
    std::uint16_t port = 5080;
    /// Directory for the service's data; created at startup if missing.
    std::filesystem::path data_dir = "./service-data";
    /// Browser origins whose requests get CORS headers.
    std::vector<std::string> allowed_origins = {"cloverhub-app://localhost", "http://localhost:4200"};
    /// Whether a non-loopback address may be used.
    bool allow_remote = false;
    /// Lifetime of an access token, in seconds.
    std::int64_t access_token_seconds = 15 * 60;
    /// How long a session lasts without being used, in days.
    std::int64_t refresh_token_days = 30;
    /// Address of the web client that links in e-mails lead to, without a trailing slash.
    std::string app_url = "cloverhub-app://localhost";
    /// Whether an empty database is filled with the demo world at start.
    bool seed_demo = false;
    /// Whether the loopback-only development mail endpoint is served.
    bool dev_mail = false;
    /// Seconds between the hub's keep-alive pings.
    std::int64_t hub_ping_seconds = 15;
    /// Origin of the payment provider's checkout pages; empty means this service's own origin.
    std::string checkout_origin;
    /// File holding the secret that signs the payment provider's events; empty means a random
    /// secret for each run, which suits the provider this service plays itself.
    std::filesystem::path checkout_secret_file;
    /// Whether passwords are hashed with the cheapest settings; for tests only.
    bool fast_password_hashing = false;

    /// Compares every field.
    bool operator==(const service_options&) const = default;
};

/// Result of reading the command line: either options to run with, or a request for help.
struct command_line {
    /// True when --help was given; the options are then meaningless.
    bool show_help = false;
    /// Options to run with.
    service_options options;
};

/// Reads the arguments after the program name; the error text names the offending option.
[[nodiscard]] std::expected<command_line, std::string> parse_command_line(std::span<const std::string_view> arguments);

/// Returns the --help text.
[[nodiscard]] std::string usage_text();

}  // namespace cloverhub
