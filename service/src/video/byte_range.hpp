#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

namespace cloverhub::video {

/// The whole file: no Range header, or one that is to be ignored (malformed, several ranges or
/// another unit), as a server may ignore any Range it does not serve.
struct whole_file {
    friend bool operator==(const whole_file&, const whole_file&) = default;
};

/// Bytes first..last of the file, both included.
struct byte_span {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    friend bool operator==(const byte_span&, const byte_span&) = default;
};

/// A well-formed single range that lies wholly past the end of the file: 416.
struct unsatisfiable {
    friend bool operator==(const unsatisfiable&, const unsatisfiable&) = default;
};

using range_request = std::variant<whole_file, byte_span, unsatisfiable>;

/// Reads a Range header ("bytes=FIRST-LAST", "bytes=FIRST-" or "bytes=-SUFFIX") against a file of
/// the given size.
[[nodiscard]] range_request read_range(std::optional<std::string_view> header, std::uint64_t file_size);

}  // namespace cloverhub::video
