/*
 * Tests the update manifest parser, the version check that decides whether a release is offered,
 * the answer built for the page, the RFC 3339 date check, and the choice and expansion of the
 * update endpoint address. Each test runs a table of cases through one function and tags every
 * assertion with the case name, so a failure names its row. The platform expectations,
 * `linux-x86_64` with a `tarball` package kind, hold only for a build that reports that target and
 * package.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/update_endpoint.hpp"
#include "core/update_manifest.hpp"

namespace cloverhub {
namespace {

// A valid https archive address for cases that need a working url; because it is https, those
// cases can only fail on the field they spoil.
constexpr const char* kArchive = "https://cloverhub.com/app-releases/cloverhub-1.0.57-linux-x86_64.tar.gz";

// Every row carries the same release fields in a different manifest shape, and only the url
// differs between platform entries, so choosing the wrong entry shows up as a url mismatch. In the
// third row the plain, deb and tarball entries all exist, and only the tarball url passes.
TEST(UpdateManifest, ReadsTheTopLevelAndPerPlatformForms) {
    const struct {
        const char* name;
        std::string manifest;
        std::string url;
    } cases[] = {
        {"top level",
         R"({"version":"1.0.57","notes":"Faster rooms","pub_date":"2024-05-01T12:00:00Z",
             "url":"https://cloverhub.com/a.tar.gz","signature":"c2ln"})",
         "https://cloverhub.com/a.tar.gz"},
        {"this platform",
         R"({"version":"1.0.57","notes":"Faster rooms","pub_date":"2024-05-01T12:00:00Z","platforms":{
             "darwin-x86_64":{"url":"https://cloverhub.com/mac.tar.gz","signature":"bWFj"},
             "linux-x86_64":{"url":"https://cloverhub.com/a.tar.gz","signature":"c2ln"}}})",
         "https://cloverhub.com/a.tar.gz"},
        // The entry qualified by the package kind wins over the plain one, never the .deb.
        {"qualified entry first",
         R"({"version":"1.0.57","notes":"Faster rooms","pub_date":"2024-05-01T12:00:00Z","platforms":{
             "linux-x86_64":{"url":"https://cloverhub.com/plain.tar.gz","signature":"c2ln"},
             "linux-x86_64-deb":{"url":"https://cloverhub.com/a.deb","signature":"c2ln"},
             "linux-x86_64-tarball":{"url":"https://cloverhub.com/a.tar.gz","signature":"c2ln"}}})",
         "https://cloverhub.com/a.tar.gz"},
    };
    for (const auto& c : cases) {
        const auto release = parse_release_manifest(c.manifest);
        // ASSERT_TRUE ends the whole test on failure, so later rows are skipped; the streamed
        // error() shows the parser's reason for refusing the row.
        ASSERT_TRUE(release.has_value()) << c.name << ": " << release.error();
        EXPECT_EQ(release->version, "1.0.57") << c.name;
        EXPECT_EQ(release->url, c.url) << c.name;
        EXPECT_EQ(release->signature, "c2ln") << c.name;
        EXPECT_EQ(release->notes, "Faster rooms") << c.name;
        EXPECT_EQ(release->pub_date, "2024-05-01T12:00:00Z") << c.name;
        // raw must equal the entire parsed manifest, including entries for other platforms, not
        // only the entry that was chosen.
        EXPECT_EQ(release->raw, nlohmann::json::parse(c.manifest)) << c.name;
    }
    // A manifest with only the required fields: notes given as null must read as absent, the same
    // as the missing pub_date.
    const auto bare = parse_release_manifest(R"({"version":"1.0.57","url":")" + std::string(kArchive) +
                                             R"(","signature":"c2ln","notes":null})");
    ASSERT_TRUE(bare.has_value()) << bare.error();
    EXPECT_EQ(bare->notes, std::nullopt);
    EXPECT_EQ(bare->pub_date, std::nullopt);
}

// Each row spoils exactly one thing and expects the exact error text, so any reworded message must
// be changed in this table too.
TEST(UpdateManifest, RefusesAManifestItCannotInstallFrom) {
    // Held as std::string so it can be joined to the raw string literals with +.
    const std::string url = kArchive;
    const struct {
        const char* name;
        std::string manifest;
        std::string error;
    } cases[] = {
        {"no url", R"({"version":"1.0.57","signature":"c2ln"})", std::string(kManifestWithoutUrl)},
        {"no signature", R"({"version":"1.0.57","url":")" + url + R"("})", std::string(kManifestWithoutSignature)},
        {"platform entry without url", R"({"version":"1.0.57","platforms":{"linux-x86_64":{"signature":"c2ln"}}})",
         std::string(kManifestWithoutUrl)},
        {"platform entry without signature",
         R"({"version":"1.0.57","platforms":{"linux-x86_64":{"url":")" + url + R"("}}})",
         std::string(kManifestWithoutSignature)},
        // The top-level fields do not stand in for a platforms object that lacks this platform.
        {"no entry for this platform",
         R"({"version":"1.0.57","url":")" + url + R"(","signature":"c2ln","platforms":{
             "darwin-x86_64":{"url":")" +
             url + R"(","signature":"c2ln"},
             "linux-x86_64-deb":{"url":")" +
             url + R"(","signature":"c2ln"}}})",
         "the platform `linux-x86_64` (or `linux-x86_64-tarball`) was not found in the `platforms` object of the "
         "updater response"},
        {"platforms not an object", R"({"version":"1.0.57","platforms":[]})",
         "the `platforms` field of the updater response must be an object"},
        {"bad pub_date", R"({"version":"1.0.57","pub_date":"yesterday","url":")" + url + R"(","signature":"c2ln"})",
         "the `pub_date` field of the updater response is not an RFC 3339 date: \"yesterday\""},
        {"no version", R"({"url":")" + url + R"(","signature":"c2ln"})",
         "the `version` field was not set on the updater response"},
        {"version not semantic", R"({"version":"v1.0.57","url":")" + url + R"(","signature":"c2ln"})",
         "the `version` field of the updater response: \"v1.0.57\" is not a semantic version"},
        {"version a number", R"({"version":1,"url":")" + url + R"(","signature":"c2ln"})",
         "the `version` field of the updater response must be a string"},
        {"notes an object", R"({"version":"1.0.57","notes":{},"url":")" + url + R"(","signature":"c2ln"})",
         "the `notes` field of the updater response must be a string"},
        {"archive over http", R"({"version":"1.0.57","url":"http://cloverhub.com/a.tar.gz","signature":"c2ln"})",
         "the `url` field of the updater response must be an https address: http://cloverhub.com/a.tar.gz"},
        {"not JSON", "<html>502 Bad Gateway</html>", "the updater response is not a JSON object"},
        {"JSON but no object", R"(["1.0.57"])", "the updater response is not a JSON object"},
    };
    for (const auto& c : cases) {
        const auto release = parse_release_manifest(c.manifest);
        // ASSERT_FALSE stops the test before error() could be called on an expected that holds a
        // value.
        ASSERT_FALSE(release.has_value()) << c.name;
        EXPECT_EQ(release.error(), c.error) << c.name;
    }
}

// Equal and older versions are not offered. A pre-release of a newer version (1.0.57-rc.1) is
// offered, but 1.0.56-rc.1 ranks below the running 1.0.56 and is not, following semantic-version
// precedence.
TEST(UpdateManifest, OffersOnlyNewerReleasesAndAnswersThePage) {
    // Dereferenced below without a check, so parse_semver must accept "1.0.56".
    const auto running = parse_semver("1.0.56");
    for (const auto& [version, offered] : std::initializer_list<std::pair<const char*, bool>>{{"1.0.56", false},
                                                                                              {"1.0.55", false},
                                                                                              {"1.0.57", true},
                                                                                              {"1.1.0", true},
                                                                                              {"1.0.57-rc.1", true},
                                                                                              {"1.0.56-rc.1", false}}) {
        // Builds the smallest manifest that parses, so only the version varies from row to row.
        const auto release = parse_release_manifest(R"({"version":")" + std::string(version) + R"(","url":")" +
                                                    kArchive + R"(","signature":"c2ln"})");
        ASSERT_TRUE(release.has_value()) << version;
        EXPECT_EQ(is_update(*release, *running), offered) << version;
    }

    const auto release = parse_release_manifest(R"({"version":"1.0.57","notes":"Faster rooms","url":")" +
                                                std::string(kArchive) + R"(","signature":"c2ln"})");
    // The page answer takes version and body (from notes) from the manifest and currentVersion
    // from the argument. date is null because the manifest has no pub_date, and rawJson is the
    // whole manifest.
    EXPECT_EQ(update_answer(*release, "1.0.56"),
              nlohmann::json::parse(R"({
        "version":"1.0.57","currentVersion":"1.0.56","date":null,"body":"Faster rooms",
        "rawJson":{"version":"1.0.57","notes":"Faster rooms","url":")" +
                                    std::string(kArchive) + R"(","signature":"c2ln"}})"));
}

// Accepted: lower-case t and z, a space as separator, fractional seconds, a -00:00 offset, a leap
// second of 60, a half-hour offset, and the 29th of February in leap years including a century
// year divisible by 400. Rejected: that day in other years (including a century year not divisible
// by 400), month 13, day 31 of a 30-day month, a date alone, hour 24, minute 60, a missing offset,
// a one-digit offset hour, offset minutes of 60, a dot without digits, trailing text, slashes,
// prose and the empty string.
TEST(UpdateManifest, ChecksRfc3339Dates) {
    for (const char* good : {"2024-05-01T12:30:00Z", "2024-05-01t12:30:00.123+02:00", "2024-02-29T00:00:00-00:00",
                             "2023-12-31 23:59:60z", "2000-02-29T23:59:59.5-11:30"}) {
        EXPECT_TRUE(is_rfc3339_date_time(good)) << good;
    }
    for (const char* bad :
         {"2023-02-29T00:00:00Z", "1900-02-29T00:00:00Z", "2024-13-01T00:00:00Z", "2024-04-31T00:00:00Z", "2024-05-01",
          "2024-05-01T24:00:00Z", "2024-05-01T12:60:00Z", "2024-05-01T12:30:00", "2024-05-01T12:30:00+2:00",
          "2024-05-01T12:30:00+02:60", "2024-05-01T12:30:00.Z", "2024-05-01T12:30:00Zjunk", "2024/05/01T12:30:00Z",
          "May 1, 2024", ""}) {
        EXPECT_FALSE(is_rfc3339_date_time(bad)) << bad;
    }
}

TEST(UpdateEndpoint, AcceptsOnlyHttpsFromTheBuildOrTheEnvironment) {
    const std::string built_in = "https://cloverhub.com/app-releases/latest.json";
    // The single error text that every rejected row expects.
    const std::string refused(kInsecureUpdateEndpoint);
    const struct {
        std::string built_in;
        const char* environment;
        std::string chosen_or_error;
    } cases[] = {
        {built_in, nullptr, built_in},
        {built_in, "", built_in},
        {built_in, "https://127.0.0.1:8443/app-releases/latest.json",
         "https://127.0.0.1:8443/app-releases/latest.json"},
        {built_in, "HTTPS://Releases.Example/latest.json", "HTTPS://Releases.Example/latest.json"},
        // The environment may replace the address, never the rule.
        {built_in, "http://127.0.0.1:8080/app-releases/latest.json", refused},
        {"http://cloverhub.com/app-releases/latest.json", nullptr, refused},
        {built_in, "https://", refused},
        {built_in, "https:///latest.json", refused},
        {built_in, "ftp://cloverhub.com/latest.json", refused},
        {built_in, "/app-releases/latest.json", refused},
    };
    for (const auto& c : cases) {
        const auto chosen = choose_update_endpoint(c.built_in, c.environment);
        // nullptr is printed as "(unset)" because streaming a null char pointer is undefined.
        EXPECT_EQ(chosen ? *chosen : chosen.error(), c.chosen_or_error) << (c.environment ? c.environment : "(unset)");
    }
    // Every placeholder is replaced, including a repeated one; {{target}} appears twice here and
    // both become linux.
    EXPECT_EQ(
        expand_update_endpoint(
            "https://r.example/{{target}}/{{arch}}/{{bundle_type}}/{{current_version}}/{{target}}.json", "1.0.56"),
        "https://r.example/linux/x86_64/tarball/1.0.56/linux.json");
    // An address without placeholders comes back unchanged.
    EXPECT_EQ(expand_update_endpoint(built_in, "1.0.56"), built_in);
}

}  // namespace
}  // namespace cloverhub
