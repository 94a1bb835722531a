#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace cloverhub {

/// Largest hand-over message a second launch may send.
inline constexpr std::size_t kMaxInstanceMessageBytes = 64 * 1024;
/// Most arguments a hand-over message may carry.
inline constexpr std::size_t kMaxInstanceArguments = 256;

/// What a later launch tells the first process.
struct InstanceMessage {
    /// The later launch's working directory.
    std::string working_directory;
    /// Its arguments, without the program name.
    std::vector<std::string> arguments;
    /// The desktop's window-activation token given to the later launch (startup-notification
    /// id or Wayland activation token), empty when it had none; it lets the first process's
    /// window take the focus the desktop granted to the launch.
    std::string activation_token{};

    bool operator==(const InstanceMessage&) const = default;
};

/// Encodes a message: a four-byte tag and a version byte, then the number of strings and each
/// string with its length (big-endian 32-bit): working directory, activation token, then the
/// arguments. Fails when the result would exceed the limits.
std::expected<std::vector<std::uint8_t>, std::string> encode_instance_message(const InstanceMessage& message);

/// Decodes exactly one encoded message; truncated, oversized or trailing input is an error.
std::expected<InstanceMessage, std::string> decode_instance_message(std::span<const std::uint8_t> bytes);

}  // namespace cloverhub
