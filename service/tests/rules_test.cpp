/*
 * Unit tests for standalone helpers: signed access tokens, input validators, query and
 * path-segment decoding, CSV cell escaping, and schema migration on a temporary database file.
 * Each test calls the helpers directly and compares fixed inputs with exact outputs. The token
 * test needs security::initialise_crypto to succeed before anything is signed. The schema test
 * owns a temporary file and removes it, along with its side files, once the database handle has
 * gone out of scope.
 */
#include "common/csv.hpp"
#include "common/request_info.hpp"
#include "common/validation.hpp"
#include "security/access_token.hpp"
#include "security/random.hpp"
#include "store/database.hpp"
#include "store/database_error.hpp"
#include "store/schema.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace cloverhub {
namespace {

TEST(access_token, round_trips_and_refuses_expired_forged_and_foreign_tokens)
{
    ASSERT_TRUE(security::initialise_crypto());
    security::signing_key key{};
    // Every key byte is 7; a key filled with 8 later serves as a different signer.
    key.fill(7);
    const security::access_token_signer signer{key};
    // The expiry is 1000. Verifying at 999 succeeds and at 1000 reports expired, so a token is
    // valid only strictly before its expiry.
    const auto token = signer.issue({"user-1", "session-1", 1000});

    const auto claims = signer.verify(token, 999);
    ASSERT_TRUE(claims.has_value());
    EXPECT_EQ(claims->user_id, "user-1");
    EXPECT_EQ(claims->session_id, "session-1");
    EXPECT_EQ(signer.verify(token, 1000).error(), security::token_problem::expired);

    security::signing_key other_key{};
    other_key.fill(8);
    EXPECT_EQ(security::access_token_signer{other_key}.verify(token, 0).error(),
              security::token_problem::bad_signature);

    // Changing the claims (a later expiry) without the key breaks the signature.
    const auto forged_claims = security::base64url("user-1|session-1|9999999");
    // This keeps the "." and the original signature and puts new claims in front of them. Only the
    // key-bound signature can then tell the forgery apart.
    const auto signature = token.substr(token.rfind('.'));
    EXPECT_EQ(signer.verify("v1." + forged_claims + signature, 0).error(), security::token_problem::bad_signature);
    // Empty text, a missing part, an unknown "v2" prefix and characters outside base64url must all
    // report malformed rather than a bad signature.
    for (const auto* malformed : {"", "v1.", "v2.abc.def", "v1.abc", "v1.!!.??"}) {
        EXPECT_EQ(signer.verify(malformed, 0).error(), security::token_problem::malformed) << malformed;
    }
}

TEST(validation, email_username_and_colour_rules)
{
    for (const auto* good : {"a@b.co", "first.last+tag@sub.example.org"}) {
        EXPECT_TRUE(api::is_valid_email(good)) << good;
    }
    for (const auto* bad : {"", "a@b", "@b.co", "a@.co", "a@b.", "a b@c.de", "a@b@c.de", "a@b c.de"}) {
        EXPECT_FALSE(api::is_valid_email(bad)) << bad;
    }
    EXPECT_TRUE(api::is_valid_username("abc"));
    // Usernames are 3 to 30 characters long. Spaces, dashes and non-ASCII letters are refused.
    EXPECT_TRUE(api::is_valid_username(std::string(30, 'z')));
    for (const auto& bad : {std::string{"ab"}, std::string(31, 'z'), std::string{"has space"}, std::string{"dash-ed"},
                            std::string{"caf\xc3\xa9"}}) {
        EXPECT_FALSE(api::is_valid_username(bad)) << bad;
    }
    // A colour is "#" followed by exactly six hex digits, in either case.
    EXPECT_TRUE(api::is_hex_color("#A1b2C3"));
    EXPECT_FALSE(api::is_hex_color("#12345"));
    EXPECT_FALSE(api::is_hex_color("red1234"));
    EXPECT_TRUE(security::is_guid("0F8FAD5B-D9CB-469F-A165-70867728950E"));
    EXPECT_FALSE(security::is_guid("0f8fad5b-d9cb-469f-a165-70867728950"));
}

TEST(request_info, query_parameters_are_decoded_and_broken_escapes_refused)
{
    // In a query, %XX escapes are decoded and "+" becomes a space. A broken escape or an encoded
    // NUL makes the parameter read as absent, just like a missing one.
    const api_request request{"GET", "/x?a=1&email=a%2Bb%40c.de&q=two+words&bad=%zz&nul=%00", {}, "", {}};
    EXPECT_EQ(api::query_parameter(request, "email"), "a+b@c.de");
    EXPECT_EQ(api::query_parameter(request, "q"), "two words");
    EXPECT_EQ(api::query_parameter(request, "a"), "1");
    EXPECT_EQ(api::query_parameter(request, "missing"), std::nullopt);
    EXPECT_EQ(api::query_parameter(request, "bad"), std::nullopt);
    EXPECT_EQ(api::query_parameter(request, "nul"), std::nullopt);
    // Path segments decode %20 but keep "+" literally, unlike query values. A truncated escape
    // fails.
    EXPECT_EQ(api::decode_segment("a%20b+c"), "a b+c");
    EXPECT_EQ(api::decode_segment("trailing%2"), std::nullopt);
}

TEST(csv, cells_are_quoted_and_formulas_defused)
{
    // Every cell is quoted and inner quotes are doubled. A cell starting with =, +, -, @, tab or
    // CR gets an apostrophe inside the quotes; "=" in the middle of a cell is left alone.
    const std::vector<std::pair<std::string, std::string>> cells{
        {"Ada", "\"Ada\""},
        {"", "\"\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"a,b\nc", "\"a,b\nc\""},
        {"=1+1", "\"'=1+1\""},
        {"+44 20", "\"'+44 20\""},
        {"-2", "\"'-2\""},
        {"@SUM(A1)", "\"'@SUM(A1)\""},
        {"\t=1", "\"'\t=1\""},
        {"\r=1", "\"'\r=1\""},
        {"=\"x\"", "\"'=\"\"x\"\"\""},
        {"a=1", "\"a=1\""},
    };
    for (const auto& [text, cell] : cells) EXPECT_EQ(api::csv_cell(text), cell) << text;
    // A record joins its cells with commas and ends with CR LF.
    EXPECT_EQ(api::csv_record({"a", "", "=b"}), "\"a\",\"\",\"'=b\"\r\n");
}

TEST(schema, migrates_once_and_refuses_a_newer_file)
{
    // The process id in the name keeps parallel runs apart. The file is removed first in case an
    // earlier run left it behind.
    const auto file =
        std::filesystem::temp_directory_path() / ("cloverhub-schema-test-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    {
        auto db = store::database::open(file);
        ASSERT_TRUE(db.has_value()) << db.error();
        const int version = store::migrate(*db);
        EXPECT_GE(version, 1);
        // Running migrate again on a migrated file returns the same version.
        EXPECT_EQ(store::migrate(*db), version) << "a second start changes nothing";
        // The same SQL used twice at once gets two independent statements.
        db->exec(
            "INSERT INTO outbox (recipient, purpose, subject, body, created_at) "
            "VALUES ('a@x.io', 'p', 's', 'b', 1), ('b@x.io', 'p', 's', 'b', 2)");
        const std::string sql = "SELECT created_at FROM outbox WHERE recipient = ?";
        auto outer = db->prepare(sql);
        outer.bind(1, "a@x.io");
        auto inner = db->prepare(sql);
        inner.bind(1, "b@x.io");
        ASSERT_TRUE(outer.step());
        ASSERT_TRUE(inner.step());
        EXPECT_EQ(outer.integer(0), 1);
        EXPECT_EQ(inner.integer(0), 2);

        // This sets a version above anything migrate knows, so migrate must throw rather than open
        // the file.
        db->exec("PRAGMA user_version = 999");
        EXPECT_THROW(store::migrate(*db), store::database_error);
    }
    // The database has closed at the end of the scope above; this removes the file and its -wal
    // and -shm side files.
    for (const auto* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(file.string() + suffix);
    }
}

}  // namespace
}  // namespace cloverhub
