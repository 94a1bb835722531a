#include "core/update_manifest.hpp"

#include "core/update_endpoint.hpp"

namespace cloverhub {

namespace {

/// The value of digits at text[at, at + count), or -1 when any of them is not a digit.
int digits_at(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) return -1;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

int days_in_month(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool char_at(std::string_view text, std::size_t at, std::string_view allowed) {
    return at < text.size() && allowed.find(text[at]) != std::string_view::npos;
}

/// A string member, nothing when absent or null, or an error naming the member.
std::expected<std::optional<std::string>, std::string> optional_text(const nlohmann::json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || found->is_null()) return std::nullopt;
    if (!found->is_string()) {
        return std::unexpected("the `" + std::string(name) + "` field of the updater response must be a string");
    }
    return found->get<std::string>();
}

}  // namespace

std::string update_platform_key() { return std::string(kUpdateTarget) + "-" + std::string(kUpdateArch); }

std::string qualified_update_platform_key() { return update_platform_key() + "-" + std::string(kUpdatePackageKind); }

bool is_rfc3339_date_time(std::string_view text) {
    // full-date "T" partial-time time-offset, e.g. 2024-05-01T12:30:00.25+02:00 or ...Z.
    const int year = digits_at(text, 0, 4), month = digits_at(text, 5, 2), day = digits_at(text, 8, 2);
    const int hour = digits_at(text, 11, 2), minute = digits_at(text, 14, 2), second = digits_at(text, 17, 2);
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month)) return false;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60) return false;
    if (!char_at(text, 4, "-") || !char_at(text, 7, "-") || !char_at(text, 10, "Tt ") || !char_at(text, 13, ":") ||
        !char_at(text, 16, ":")) {
        return false;
    }
    std::size_t at = 19;
    if (char_at(text, at, ".")) {
        const auto fraction_start = ++at;
        while (char_at(text, at, "0123456789")) ++at;
        if (at == fraction_start) return false;
    }
    if (char_at(text, at, "Zz")) return at + 1 == text.size();
    if (!char_at(text, at, "+-") || !char_at(text, at + 3, ":") || at + 6 != text.size()) return false;
    const int offset_hour = digits_at(text, at + 1, 2), offset_minute = digits_at(text, at + 4, 2);
    return offset_hour >= 0 && offset_hour <= 23 && offset_minute >= 0 && offset_minute <= 59;
}

std::expected<Release, std::string> parse_release_manifest(std::string_view text) {
    auto manifest = nlohmann::json::parse(text, nullptr, false);
    if (manifest.is_discarded() || !manifest.is_object()) {
        return std::unexpected(std::string("the updater response is not a JSON object"));
    }
    Release release;
    const auto version = optional_text(manifest, "version");
    if (!version) return std::unexpected(version.error());
    if (!*version) return std::unexpected(std::string("the `version` field was not set on the updater response"));
    auto semver = parse_semver(**version);
    if (!semver) return std::unexpected("the `version` field of the updater response: " + semver.error());
    release.version = **version;
    release.semver = std::move(*semver);

    auto notes = optional_text(manifest, "notes");
    if (!notes) return std::unexpected(notes.error());
    release.notes = std::move(*notes);
    auto pub_date = optional_text(manifest, "pub_date");
    if (!pub_date) return std::unexpected(pub_date.error());
    if (*pub_date && !is_rfc3339_date_time(**pub_date)) {
        return std::unexpected("the `pub_date` field of the updater response is not an RFC 3339 date: \"" + **pub_date +
                               "\"");
    }
    release.pub_date = std::move(*pub_date);

    const nlohmann::json* entry = &manifest;
    if (const auto platforms = manifest.find("platforms"); platforms != manifest.end() && !platforms->is_null()) {
        if (!platforms->is_object()) {
            return std::unexpected(std::string("the `platforms` field of the updater response must be an object"));
        }
        auto found = platforms->find(qualified_update_platform_key());
        if (found == platforms->end()) found = platforms->find(update_platform_key());
        if (found == platforms->end() || !found->is_object()) {
            return std::unexpected("the platform `" + update_platform_key() + "` (or `" +
                                   qualified_update_platform_key() +
                                   "`) was not found in the `platforms` object of the updater response");
        }
        entry = &*found;
    }
    const auto url = optional_text(*entry, "url");
    if (!url) return std::unexpected(url.error());
    if (!*url) return std::unexpected(std::string(kManifestWithoutUrl));
    if (!is_https_address(**url)) {
        return std::unexpected("the `url` field of the updater response must be an https address: " + **url);
    }
    const auto signature = optional_text(*entry, "signature");
    if (!signature) return std::unexpected(signature.error());
    if (!*signature) return std::unexpected(std::string(kManifestWithoutSignature));
    release.url = **url;
    release.signature = **signature;
    release.raw = std::move(manifest);
    return release;
}

bool is_update(const Release& release, const SemVer& running) { return precedence(release.semver, running) > 0; }

nlohmann::json update_answer(const Release& release, std::string_view current_version) {
    return {
        {"version", release.version},
        {"currentVersion", current_version},
        {"date", release.pub_date ? nlohmann::json(*release.pub_date) : nlohmann::json(nullptr)},
        {"body", release.notes ? nlohmann::json(*release.notes) : nlohmann::json(nullptr)},
        {"rawJson", release.raw},
    };
}

}  // namespace cloverhub
