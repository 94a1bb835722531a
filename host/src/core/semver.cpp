/*
 * Parses strict semantic versions and orders them by semver precedence. parse_semver peels off the
 * build metadata after the first '+', then the pre-release identifiers after the first '-', and
 * requires exactly three numeric core parts. precedence compares those numbers and then the
 * pre-release lists through compare_identifiers.
 */
#include "core/semver.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

namespace cloverhub {

namespace {

bool is_digits(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

bool is_identifier(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    });
}

/// A number with no leading zero that fits 64 bits.
std::optional<std::uint64_t> number(std::string_view text) {
    // "0" is allowed but "01" is not; a value above 2^64 - 1 makes from_chars report out of range.
    if (!is_digits(text) || (text.size() > 1 && text.front() == '0')) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const auto end = text.find(separator, start);
        // Empty parts are kept: "1..2" gives "1", "" and "2", which the later checks reject.
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::weak_ordering compare_identifiers(std::string_view a, std::string_view b) {
    const bool a_numeric = is_digits(a), b_numeric = is_digits(b);
    if (a_numeric && b_numeric) {
        // Validated numbers have no leading zeros, so the longer one is the larger.
        if (a.size() != b.size()) return a.size() <=> b.size();
        // Digit strings of equal length compare as text in the same order as by value: "19" <
        // "21".
        return a <=> b;
    }
    // Numeric identifiers sort below alphanumeric ones: "1" < "a".
    if (a_numeric != b_numeric) return a_numeric ? std::weak_ordering::less : std::weak_ordering::greater;
    return a <=> b;
}

}  // namespace

std::expected<SemVer, std::string> parse_semver(std::string_view text) {
    const auto invalid = [&] {
        return std::unexpected(std::string(1, '"').append(text).append("\" is not a semantic version"));
    };
    SemVer version;
    std::string_view rest = text;
    // '+' is split off first because build metadata may contain '-': "1.2.3-rc.1+b-5" gives build
    // "b-5", pre-release "rc" and "1", and core 1.2.3.
    if (const auto plus = rest.find('+'); plus != std::string_view::npos) {
        const auto build = rest.substr(plus + 1);
        if (!std::ranges::all_of(split(build, '.'), is_identifier)) return invalid();
        version.build = build;
        rest = rest.substr(0, plus);
    }
    // The core has no '-', so the first one starts the pre-release and any later ones stay inside
    // identifiers: "1.0.0-alpha-1" has the single identifier "alpha-1".
    if (const auto dash = rest.find('-'); dash != std::string_view::npos) {
        for (const auto identifier : split(rest.substr(dash + 1), '.')) {
            if (!is_identifier(identifier)) return invalid();
            // Numeric pre-release identifiers follow the no-leading-zero rule, so "1.0.0-01"
            // fails.
            if (is_digits(identifier) && !number(identifier)) return invalid();
            version.pre_release.emplace_back(identifier);
        }
        rest = rest.substr(0, dash);
    }
    const auto core = split(rest, '.');
    if (core.size() != 3) return invalid();
    const auto major = number(core[0]), minor = number(core[1]), patch = number(core[2]);
    if (!major || !minor || !patch) return invalid();
    version.major = *major;
    version.minor = *minor;
    version.patch = *patch;
    return version;
}

std::weak_ordering precedence(const SemVer& a, const SemVer& b) {
    for (const auto order : {a.major <=> b.major, a.minor <=> b.minor, a.patch <=> b.patch}) {
        if (order != 0) return order;
    }
    // When only one side has a pre-release, that side is lower: 1.0.0-alpha < 1.0.0.
    if (a.pre_release.empty() || b.pre_release.empty()) {
        return !a.pre_release.empty()   ? std::weak_ordering::less
               : !b.pre_release.empty() ? std::weak_ordering::greater
                                        : std::weak_ordering::equivalent;
    }
    const auto common = std::min(a.pre_release.size(), b.pre_release.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (const auto order = compare_identifiers(a.pre_release[i], b.pre_release[i]); order != 0) return order;
    }
    // When all shared identifiers are equal, the longer list is higher: 1.0.0-alpha <
    // 1.0.0-alpha.1.
    return a.pre_release.size() <=> b.pre_release.size();
}

}  // namespace cloverhub
