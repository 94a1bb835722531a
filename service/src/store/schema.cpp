#include "store/schema.hpp"

#include "store/database_error.hpp"

#include <array>
#include <string>
#include <string_view>

namespace cloverhub::store {

namespace {

// Columns of the social links, in the order of social_fields.
#define CLOVERHUB_SOCIAL_COLUMNS                                                              \
    "twitter_handle TEXT, github_handle TEXT, linkedin_url TEXT, youtube_url TEXT, "          \
    "instagram_handle TEXT, tiktok_handle TEXT, facebook_url TEXT, discord_url TEXT, "        \
    "twitch_handle TEXT, threads_handle TEXT, bluesky_handle TEXT"

// Time stamps are milliseconds since 1970 in UTC. Never edit a step that has
// shipped: add a new one at the end instead.
constexpr std::array<std::string_view, 1> steps{
    R"(
    CREATE TABLE users (
        id TEXT PRIMARY KEY,
        email TEXT NOT NULL UNIQUE COLLATE NOCASE,
        password_hash TEXT NOT NULL,
        first_name TEXT NOT NULL,
        last_name TEXT NOT NULL,
        username TEXT UNIQUE COLLATE NOCASE,
        display_name TEXT, bio TEXT, location TEXT, website TEXT,
        profile_image_url TEXT, hero_image_url TEXT,
        profile_color TEXT NOT NULL DEFAULT '#5865f2',
        theme_preference TEXT NOT NULL DEFAULT 'dark',
        master_access INTEGER NOT NULL DEFAULT 0,
        email_confirmed INTEGER NOT NULL DEFAULT 0,
        )" CLOVERHUB_SOCIAL_COLUMNS R"(,
        created_at INTEGER NOT NULL
    );
    CREATE TABLE sessions (
        id TEXT PRIMARY KEY,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        browser TEXT, operating_system TEXT, ip_address TEXT,
        created_at INTEGER NOT NULL,
        last_used_at INTEGER NOT NULL,
        expires_at INTEGER NOT NULL,
        revoked_at INTEGER
    );
    CREATE INDEX sessions_by_user ON sessions(user_id);
    CREATE TABLE refresh_tokens (
        token_hash TEXT PRIMARY KEY,
        session_id TEXT NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,
        created_at INTEGER NOT NULL,
        replaced_at INTEGER
    );
    CREATE INDEX refresh_tokens_by_session ON refresh_tokens(session_id);
    CREATE TABLE email_tokens (
        token_hash TEXT PRIMARY KEY,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        purpose TEXT NOT NULL,
        expires_at INTEGER NOT NULL,
        used_at INTEGER
    );
    CREATE INDEX email_tokens_by_user ON email_tokens(user_id, purpose);
    CREATE TABLE outbox (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        recipient TEXT NOT NULL COLLATE NOCASE,
        purpose TEXT NOT NULL,
        subject TEXT NOT NULL,
        body TEXT NOT NULL,
        link TEXT,
        created_at INTEGER NOT NULL
    );
    CREATE INDEX outbox_by_recipient ON outbox(recipient, id);
    CREATE TABLE communities (
        id TEXT PRIMARY KEY,
        slug TEXT NOT NULL UNIQUE COLLATE NOCASE,
        name TEXT NOT NULL,
        description TEXT NOT NULL,
        category TEXT NOT NULL,
        owner_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        icon_url TEXT, banner_url TEXT, banner_color TEXT,
        comments_enabled INTEGER NOT NULL DEFAULT 1,
        custom_domain TEXT UNIQUE COLLATE NOCASE,
        custom_domain_verified INTEGER NOT NULL DEFAULT 0,
        default_theme TEXT,
        support_inbox_enabled INTEGER NOT NULL DEFAULT 1,
        support_inbox_label TEXT,
        )" CLOVERHUB_SOCIAL_COLUMNS R"(,
        created_at INTEGER NOT NULL
    );
    CREATE INDEX communities_by_owner ON communities(owner_id);
    CREATE TABLE community_members (
        community_id TEXT NOT NULL REFERENCES communities(id) ON DELETE CASCADE,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        role INTEGER NOT NULL,
        referral_code TEXT,
        joined_at INTEGER NOT NULL,
        PRIMARY KEY (community_id, user_id)
    );
    CREATE INDEX community_members_by_user ON community_members(user_id);
    )",
};

#undef CLOVERHUB_SOCIAL_COLUMNS

}  // namespace

int migrate(database& db)
{
    const int current = db.user_version();
    const int newest = static_cast<int>(steps.size());
    if (current > newest) {
        throw database_error{"the database has schema version " + std::to_string(current) +
                             " but this program only knows up to " + std::to_string(newest)};
    }
    for (int version = current; version < newest; ++version) {
        transaction step{db};
        db.exec(steps[static_cast<std::size_t>(version)]);
        // PRAGMA takes no parameters; the value is our own integer.
        db.exec("PRAGMA user_version = " + std::to_string(version + 1));
        step.commit();
    }
    return newest;
}

}  // namespace cloverhub::store
