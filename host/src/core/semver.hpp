#pragma once

#include <compare>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace cloverhub {

/// A semantic version (semver 2.0): MAJOR.MINOR.PATCH, an optional pre-release after "-" and
/// optional build metadata after "+".
struct SemVer {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    /// The pre-release identifiers; empty for a release.
    std::vector<std::string> pre_release;
    /// Build metadata; kept, but it never orders versions.
    std::string build;
};

/// Parses a version in the strict semver 2.0 form (no leading "v", no leading zeros in
/// numbers, no empty identifiers); the error names the text.
std::expected<SemVer, std::string> parse_semver(std::string_view text);

/// Orders two versions by semver precedence: numbers first, then a pre-release below its
/// release, pre-release identifiers pairwise (numeric below alphanumeric, numbers by value, the
/// rest by ASCII), and the longer list above its own prefix. Build metadata is ignored, which is
/// why the order is weak.
std::weak_ordering precedence(const SemVer& a, const SemVer& b);

}  // namespace cloverhub
