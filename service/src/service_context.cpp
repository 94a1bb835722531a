/*
 * Builds the shared service context in a fixed order: crypto library setup, data directory,
 * signing key and database, then schema migration, password hashing, the context itself,
 * stale-upload cleanup and optional demo seeding. Every failure comes back as an error string
 * instead of an exception, including database errors thrown after the database has opened. The
 * constructor is private, so open is the only way to get a context, and it returns one inside a
 * shared pointer. Token lifetimes are converted here from option units to milliseconds.
 */
#include "service_context.hpp"

#include "demo_seed.hpp"
#include "security/random.hpp"
#include "security/secret_file.hpp"
#include "store/database_error.hpp"
#include "store/schema.hpp"

#include <chrono>
#include <filesystem>

namespace cloverhub {

namespace {

constexpr std::string_view database_file = "cloverhub.db";
constexpr std::string_view signing_key_file = "token-signing.key";
constexpr std::int64_t ms_per_second = 1000;
// 24 × 60 × 60 × 1000 gives 86,400,000 milliseconds per day.
constexpr std::int64_t ms_per_day = 24 * 60 * 60 * ms_per_second;

}  // namespace

service_context::clock service_context::system_clock()
{
    // Each call of the returned function reads the wall clock afresh, so it can be stored once and
    // called many times.
    return [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
}

std::expected<std::shared_ptr<service_context>, std::string> service_context::open(
    const service_options& options, clock now, std::shared_ptr<const security::password_hashing> hashing)
{
    if (!security::initialise_crypto()) {
        return std::unexpected{"cannot initialise libsodium"};
    }
    std::error_code directory_error;
    std::filesystem::create_directories(options.data_dir, directory_error);
    if (directory_error) {
        return std::unexpected{"cannot create data directory " + options.data_dir.string() + ": " +
                               directory_error.message()};
    }
    // The key file lives inside the data directory, which is why the directory is created first.
    const auto key = security::load_or_create_signing_key(options.data_dir / signing_key_file);
    if (!key) {
        return std::unexpected{key.error()};
    }
    auto db = store::database::open(options.data_dir / database_file);
    if (!db) {
        return std::unexpected{db.error()};
    }
    // Only store::database_error is caught, so errors of that type from migration, the upload
    // cleanup or seeding become the returned error text.
    try {
        store::migrate(*db);
        if (!hashing) {
            // When no hashing is passed in, the options choose the strength: fast if the test flag
            // was given, interactive otherwise.
            hashing = std::make_shared<security::password_hasher>(
                options.fast_password_hashing ? security::password_hasher::strength::fast
                                              : security::password_hasher::strength::interactive);
        }
        // Built with new because the constructor is private and std::make_shared could not call
        // it.
        std::shared_ptr<service_context> context{
            new service_context{options, std::move(now), std::move(*db), *key, std::move(hashing)}};
        // Left by a process that ended half way through an upload; no request can finish them now.
        context->uploads().remove_stale_temporaries();
        if (options.seed_demo) {
            seed_demo_world(*context);
        }
        return context;
    } catch (const store::database_error& error) {
        return std::unexpected{error.what()};
    }
}

service_context::service_context(service_options options, clock now, store::database db,
                                 const security::signing_key& key,
                                 std::shared_ptr<const security::password_hashing> hashing)
    : options_(std::move(options)),
      now_(std::move(now)),
      db_(std::move(db)),
      uploads_(options_.data_dir / "uploads"),
      tokens_(key),
      refresh_successors_(key),
      passwords_(std::make_shared<security::password_checker>(std::move(hashing))),
      events_(std::make_shared<no_realtime_events>())
{
}

std::int64_t service_context::access_token_ms() const
{
    // With the default of 900 seconds this gives 900,000 ms.
    return options_.access_token_seconds * ms_per_second;
}

std::int64_t service_context::refresh_token_ms() const
{
    // With the default of 30 days this gives 30 × 86,400,000 = 2,592,000,000 ms, which needs the
    // 64-bit type.
    return options_.refresh_token_days * ms_per_day;
}

}  // namespace cloverhub
