/*
 * Brings a database file's schema up to date through an ordered array of fourteen steps, each made
 * of some SQL and an optional conversion of existing rows. The file's user_version counts the
 * steps already applied, so steps[N] is what takes a file from version N to N+1, and a new step
 * only ever goes at the end. migrate reads that count. For each missing step it opens a
 * transaction, runs the SQL, runs the conversion, writes the new count and commits. A conversion
 * is a plain function given the same database, called after its step's SQL so it can use what that
 * SQL added.
 */
#include "store/schema.hpp"

#include "security/random.hpp"
#include "store/database_error.hpp"
#include "store/url_list.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cloverhub::store {

namespace {

// Columns of the social links, in the order of social_fields.
#define CLOVERHUB_SOCIAL_COLUMNS                                                       \
    "twitter_handle TEXT, github_handle TEXT, linkedin_url TEXT, youtube_url TEXT, "   \
    "instagram_handle TEXT, tiktok_handle TEXT, facebook_url TEXT, discord_url TEXT, " \
    "twitch_handle TEXT, threads_handle TEXT, bluesky_handle TEXT"

// Gives every membership made before memberships had ids one of its own.
void assign_membership_ids(database& db)
{
    // Rowids of the memberships that still have no id. The step's ALTER TABLE gave every existing
    // row a NULL id, so on a file with memberships this list holds all of them. On an empty table
    // it stays empty and nothing is written. community_members has a composite primary key and is
    // an ordinary rowid table, so a rowid names exactly one row even though the table declares no
    // integer key.
    std::vector<std::int64_t> rows;
    {
        // The inner scope ends this SELECT statement before any UPDATE is prepared. No update runs
        // while the query is still stepping over community_members, and every rowid is collected
        // before the first row changes.
        auto unnamed = db.prepare("SELECT rowid FROM community_members WHERE id IS NULL");
        while (unnamed.step()) rows.push_back(unnamed.integer(0));
    }
    // This runs inside migrate's transaction for the membership step. If any update throws, all
    // ids written here are rolled back together with the step's new columns, index and tables, and
    // the file keeps its earlier version.
    for (const auto row : rows) {
        // prepare gets the same SQL text on every round, so the database's cache, keyed by that
        // text, is asked for one statement each time. The statement object ends with each round,
        // before the next prepare.
        auto name = db.prepare("UPDATE community_members SET id = ? WHERE rowid = ?");
        // Each membership gets a fresh guid. The unique index community_members_by_id, made in the
        // same step, rejects a repeated id, which would fail the step and roll it back. Rows still
        // waiting with a NULL id do not clash with each other, because a SQLite unique index
        // allows any number of NULLs. For example, three old memberships leave this loop with
        // three different ids.
        name.bind(1, security::new_guid()).bind(2, row).run();
    }
}

// One step of the schema: SQL, then optionally a conversion of the rows it affects.
struct schema_step {
    // One or more statements separated by semicolons, handed whole to database::exec, so they take
    // no parameters. The first step splices the social link columns into users and communities by
    // string literal concatenation with CLOVERHUB_SOCIAL_COLUMNS, which is undefined again after
    // the array. A step that adds a NOT NULL column with ALTER TABLE must give it a default,
    // because SQLite needs a value for the existing rows. The steps here do so, for example
    // video_status DEFAULT 0 on welcome_pages and status DEFAULT 'paid' on payments.
    std::string_view sql;
    // The conversion of existing rows runs after sql in the same transaction, and nullptr means
    // the step is SQL only. Of the fourteen steps, only the third, with
    // convert_joined_image_lists, and the sixth, with assign_membership_ids, set one.
    void (*convert)(database&) = nullptr;
};

// Time stamps are milliseconds since 1970 in UTC. Never edit a step that has
// shipped: add a new one at the end instead.
constexpr std::array<schema_step, 14> steps{{
    {R"(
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
    )"},
    {R"(
    CREATE TABLE chat_room_groups (
        id TEXT PRIMARY KEY,
        community_id TEXT NOT NULL REFERENCES communities(id) ON DELETE CASCADE,
        name TEXT NOT NULL,
        is_active INTEGER NOT NULL DEFAULT 1,
        sort_order INTEGER NOT NULL,
        created_at INTEGER NOT NULL
    );
    CREATE INDEX chat_room_groups_by_community ON chat_room_groups(community_id, sort_order);
    CREATE TABLE chat_rooms (
        id TEXT PRIMARY KEY,
        community_id TEXT NOT NULL REFERENCES communities(id) ON DELETE CASCADE,
        group_id TEXT REFERENCES chat_room_groups(id) ON DELETE SET NULL,
        name TEXT NOT NULL,
        description TEXT,
        is_active INTEGER NOT NULL DEFAULT 1,
        is_admin_only INTEGER NOT NULL DEFAULT 0,
        is_free INTEGER NOT NULL DEFAULT 1,
        sort_order INTEGER NOT NULL,
        created_at INTEGER NOT NULL
    );
    CREATE INDEX chat_rooms_by_community ON chat_rooms(community_id, sort_order);
    CREATE TABLE chat_room_plans (
        room_id TEXT NOT NULL REFERENCES chat_rooms(id) ON DELETE CASCADE,
        plan_id TEXT NOT NULL,
        PRIMARY KEY (room_id, plan_id)
    );
    CREATE TABLE chat_room_reads (
        room_id TEXT NOT NULL REFERENCES chat_rooms(id) ON DELETE CASCADE,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        last_read_at INTEGER NOT NULL,
        PRIMARY KEY (room_id, user_id)
    );
    CREATE TABLE chat_room_mutes (
        room_id TEXT NOT NULL REFERENCES chat_rooms(id) ON DELETE CASCADE,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        PRIMARY KEY (room_id, user_id)
    );
    CREATE TABLE dm_conversations (
        id TEXT PRIMARY KEY,
        first_user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        second_user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        created_at INTEGER NOT NULL,
        UNIQUE (first_user_id, second_user_id)
    );
    CREATE INDEX dm_conversations_by_second ON dm_conversations(second_user_id);
    CREATE TABLE dm_reads (
        conversation_id TEXT NOT NULL REFERENCES dm_conversations(id) ON DELETE CASCADE,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        last_read_at INTEGER NOT NULL,
        PRIMARY KEY (conversation_id, user_id)
    );
    CREATE TABLE messages (
        id TEXT PRIMARY KEY,
        channel_kind TEXT NOT NULL,
        channel_id TEXT NOT NULL,
        author_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        content TEXT NOT NULL,
        reply_to_message_id TEXT,
        image_urls TEXT,
        file_url TEXT, file_name TEXT, file_size INTEGER, file_content_type TEXT,
        video_status INTEGER, mux_playback_id TEXT,
        created_at INTEGER NOT NULL,
        edited_at INTEGER,
        deleted_at INTEGER
    );
    CREATE INDEX messages_by_channel ON messages(channel_kind, channel_id, created_at);
    -- Messages name their room or conversation by kind and id rather than by a foreign key, so
    -- these triggers take them along when a room or conversation goes, however it goes.
    CREATE TRIGGER chat_room_messages_go_with_room AFTER DELETE ON chat_rooms BEGIN
        DELETE FROM messages WHERE channel_kind = 'room' AND channel_id = OLD.id;
    END;
    CREATE TRIGGER dm_messages_go_with_conversation AFTER DELETE ON dm_conversations BEGIN
        DELETE FROM messages WHERE channel_kind = 'dm' AND channel_id = OLD.id;
    END;
    CREATE TABLE message_reactions (
        message_id TEXT NOT NULL REFERENCES messages(id) ON DELETE CASCADE,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        emoji TEXT NOT NULL,
        created_at INTEGER NOT NULL,
        PRIMARY KEY (message_id, emoji, user_id)
    );
    CREATE TABLE message_mentions (
        message_id TEXT NOT NULL REFERENCES messages(id) ON DELETE CASCADE,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        PRIMARY KEY (message_id, user_id)
    );
    CREATE TABLE notifications (
        id TEXT PRIMARY KEY,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        type TEXT NOT NULL,
        title TEXT NOT NULL,
        message TEXT,
        avatar_url TEXT, avatar_color TEXT, avatar_initials TEXT,
        room_id TEXT, community_id TEXT, message_id TEXT,
        created_at INTEGER NOT NULL,
        is_read INTEGER NOT NULL DEFAULT 0
    );
    CREATE INDEX notifications_by_user ON notifications(user_id, created_at);
    CREATE TABLE inbox_threads (
        id TEXT PRIMARY KEY,
        community_id TEXT NOT NULL REFERENCES communities(id) ON DELETE CASCADE,
        member_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        is_read_by_admin INTEGER NOT NULL DEFAULT 1,
        is_read_by_member INTEGER NOT NULL DEFAULT 1,
        last_message_at INTEGER,
        last_message_snippet TEXT,
        created_at INTEGER NOT NULL,
        UNIQUE (community_id, member_id)
    );
    CREATE TABLE inbox_messages (
        id TEXT PRIMARY KEY,
        thread_id TEXT NOT NULL REFERENCES inbox_threads(id) ON DELETE CASCADE,
        author_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        content TEXT NOT NULL,
        is_broadcast INTEGER NOT NULL DEFAULT 0,
        created_at INTEGER NOT NULL
    );
    CREATE INDEX inbox_messages_by_thread ON inbox_messages(thread_id, created_at);
    CREATE TABLE follows (
        follower_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        followed_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        created_at INTEGER NOT NULL,
        PRIMARY KEY (follower_id, followed_id)
    );
    CREATE INDEX follows_by_followed ON follows(followed_id);
    CREATE TABLE blocks (
        blocker_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        blocked_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        created_at INTEGER NOT NULL,
        PRIMARY KEY (blocker_id, blocked_id)
    );
    CREATE TABLE reports (
        id TEXT PRIMARY KEY,
        reporter_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        content_type TEXT NOT NULL,
        content_id TEXT NOT NULL,
        reason TEXT NOT NULL,
        details TEXT,
        community_id TEXT,
        created_at INTEGER NOT NULL
    );
    CREATE TABLE email_preferences (
        community_id TEXT NOT NULL REFERENCES communities(id) ON DELETE CASCADE,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        post_emails INTEGER NOT NULL,
        event_emails INTEGER NOT NULL,
        PRIMARY KEY (community_id, user_id)
    );
    )"},
    // Who uploaded each file, so that a message can only attach the sender's own uploads; and
    // message image lists as JSON arrays instead of text joined by line breaks.
    {R"(
    CREATE TABLE uploads (
        name TEXT PRIMARY KEY,
        owner_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        size INTEGER NOT NULL,
        created_at INTEGER NOT NULL
    );
    CREATE INDEX uploads_by_owner ON uploads(owner_id);
    )",
     convert_joined_image_lists},
    // The plans a community offers. Prices are whole cents; features a JSON list of strings.
    {R"(
    CREATE TABLE billing_plans (
        id TEXT PRIMARY KEY,
        community_id TEXT NOT NULL REFERENCES communities(id) ON DELETE CASCADE,
        name TEXT NOT NULL,
        description TEXT NOT NULL DEFAULT '',
        is_free INTEGER NOT NULL DEFAULT 0,
        price_monthly_cents INTEGER NOT NULL DEFAULT 0,
        price_yearly_cents INTEGER,
        features TEXT NOT NULL DEFAULT '[]',
        badge_label TEXT,
        trial_days INTEGER NOT NULL DEFAULT 0,
        is_active INTEGER NOT NULL DEFAULT 1,
        sort_order INTEGER NOT NULL DEFAULT 0,
        created_at INTEGER NOT NULL
    );
    CREATE INDEX billing_plans_by_community ON billing_plans(community_id, sort_order);
    )"},
    // Videos of the service's own video host. What a video belongs to is named by kind and id,
    // like messages name their channel; the upload token is kept only as a digest.
    {R"(
    CREATE TABLE videos (
        id TEXT PRIMARY KEY,
        owner_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        subject_kind TEXT NOT NULL,
        subject_id TEXT NOT NULL,
        upload_token_digest TEXT NOT NULL UNIQUE,
        upload_expires_at INTEGER NOT NULL,
        status INTEGER NOT NULL,
        file_name TEXT,
        size INTEGER,
        playback_id TEXT UNIQUE,
        created_at INTEGER NOT NULL
    );
    CREATE INDEX videos_by_status ON videos(status);
    )"},
    // Memberships get an id of their own, by which administrators address a member, and a block
    // mark: a blocked member keeps the row, so that joining again is refused. Subscriptions and
    // payments are filled by the commerce side; amounts are whole cents, intervals "month" or
    // "year", and a payment's kind is "subscription" or "purchase".
    {R"(
    ALTER TABLE community_members ADD COLUMN id TEXT;
    ALTER TABLE community_members ADD COLUMN blocked_at INTEGER;
    CREATE UNIQUE INDEX community_members_by_id ON community_members(id);
    CREATE TABLE subscriptions (
        id TEXT PRIMARY KEY,
        community_id TEXT NOT NULL REFERENCES communities(id) ON DELETE CASCADE,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        plan_id TEXT REFERENCES billing_plans(id) ON DELETE SET NULL,
        amount_cents INTEGER NOT NULL,
        billing_interval TEXT NOT NULL,
        status TEXT NOT NULL,
        cancel_at_period_end INTEGER NOT NULL DEFAULT 0,
        current_period_end INTEGER,
        created_at INTEGER NOT NULL,
        canceled_at INTEGER
    );
    CREATE INDEX subscriptions_by_member ON subscriptions(community_id, user_id, created_at);
    CREATE TABLE payments (
        id TEXT PRIMARY KEY,
        community_id TEXT NOT NULL REFERENCES communities(id) ON DELETE CASCADE,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        subscription_id TEXT REFERENCES subscriptions(id) ON DELETE SET NULL,
        kind TEXT NOT NULL,
        description TEXT NOT NULL,
        amount_cents INTEGER NOT NULL,
        paid_at INTEGER NOT NULL
    );
    CREATE INDEX payments_by_member ON payments(community_id, user_id, paid_at);
    )",
     assign_membership_ids},
    // Community posts and status posts. A post's status is 0 draft, 1 published, 2 archived; a
    // published one whose published_at lies ahead is scheduled. video_id names the post's current
    // upload at the video host, so that a replaced or reset upload that finishes late changes
    // nothing. Comments and reactions serve both kinds of post, named by kind and id.
    {R"(
    CREATE TABLE posts (
        id TEXT PRIMARY KEY,
        community_id TEXT NOT NULL REFERENCES communities(id) ON DELETE CASCADE,
        author_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        slug TEXT NOT NULL COLLATE NOCASE,
        title TEXT NOT NULL,
        excerpt TEXT NOT NULL DEFAULT '',
        content TEXT NOT NULL DEFAULT '',
        hero_image_url TEXT, hero_video_url TEXT,
        is_free INTEGER NOT NULL,
        price_cents INTEGER,
        status INTEGER NOT NULL,
        published_at INTEGER,
        comments_enabled INTEGER NOT NULL DEFAULT 1,
        video_id TEXT,
        video_status INTEGER NOT NULL DEFAULT 0,
        mux_playback_id TEXT,
        view_count INTEGER NOT NULL DEFAULT 0,
        created_at INTEGER NOT NULL,
        updated_at INTEGER NOT NULL,
        UNIQUE (community_id, slug)
    );
    CREATE INDEX posts_by_community ON posts(community_id, published_at);
    CREATE TABLE post_plans (
        post_id TEXT NOT NULL REFERENCES posts(id) ON DELETE CASCADE,
        plan_id TEXT NOT NULL REFERENCES billing_plans(id) ON DELETE CASCADE,
        PRIMARY KEY (post_id, plan_id)
    );
    CREATE TABLE status_posts (
        id TEXT PRIMARY KEY,
        author_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        content TEXT NOT NULL,
        image_urls TEXT,
        created_at INTEGER NOT NULL
    );
    CREATE INDEX status_posts_by_author ON status_posts(author_id, created_at);
    CREATE TABLE content_comments (
        id TEXT PRIMARY KEY,
        subject_kind TEXT NOT NULL,
        subject_id TEXT NOT NULL,
        author_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        content TEXT NOT NULL,
        created_at INTEGER NOT NULL
    );
    CREATE INDEX content_comments_by_subject ON content_comments(subject_kind, subject_id, created_at);
    CREATE TABLE content_reactions (
        subject_kind TEXT NOT NULL,
        subject_id TEXT NOT NULL,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        emoji TEXT NOT NULL,
        created_at INTEGER NOT NULL,
        PRIMARY KEY (subject_kind, subject_id, user_id)
    );
    CREATE TRIGGER post_engagement_goes_with_post AFTER DELETE ON posts BEGIN
        DELETE FROM content_comments WHERE subject_kind = 'post' AND subject_id = OLD.id;
        DELETE FROM content_reactions WHERE subject_kind = 'post' AND subject_id = OLD.id;
    END;
    CREATE TRIGGER status_engagement_goes_with_status_post AFTER DELETE ON status_posts BEGIN
        DELETE FROM content_comments WHERE subject_kind = 'status' AND subject_id = OLD.id;
        DELETE FROM content_reactions WHERE subject_kind = 'status' AND subject_id = OLD.id;
    END;
    )"},
    // When a member first dismissed the community's welcome page; it is shown until then.
    {R"(
    ALTER TABLE community_members ADD COLUMN welcome_seen_at INTEGER;
    )"},
    // A community's public page of links; links holds the JSON list the editor saved.
    {R"(
    CREATE TABLE link_pages (
        community_id TEXT PRIMARY KEY REFERENCES communities(id) ON DELETE CASCADE,
        background_color TEXT,
        is_enabled INTEGER NOT NULL DEFAULT 0,
        community_link_text TEXT,
        links TEXT NOT NULL DEFAULT '[]',
        updated_at INTEGER NOT NULL
    );
    )"},
    // Welcome pages: one per plan of a community, and one (plan_id NULL) for visitors and free members.
    {R"(
    CREATE TABLE welcome_pages (
        id TEXT PRIMARY KEY,
        community_id TEXT NOT NULL REFERENCES communities(id) ON DELETE CASCADE,
        plan_id TEXT REFERENCES billing_plans(id) ON DELETE CASCADE,
        content TEXT NOT NULL DEFAULT '',
        is_enabled INTEGER NOT NULL DEFAULT 0,
        created_at INTEGER NOT NULL,
        updated_at INTEGER NOT NULL
    );
    CREATE UNIQUE INDEX welcome_pages_by_plan ON welcome_pages(community_id, COALESCE(plan_id, ''));
    )"},
    // A welcome page may open with a video of the video host, tracked like a post's cover video.
    {R"(
    ALTER TABLE welcome_pages ADD COLUMN video_id TEXT;
    ALTER TABLE welcome_pages ADD COLUMN video_status INTEGER NOT NULL DEFAULT 0;
    ALTER TABLE welcome_pages ADD COLUMN playback_id TEXT;
    )"},
    // Courses with their sections, lessons, downloads and members' progress; events, where each
    // occurrence of a repeating event is a row of its series.
    {R"(
    CREATE TABLE courses (
        id TEXT PRIMARY KEY,
        community_id TEXT NOT NULL REFERENCES communities(id) ON DELETE CASCADE,
        created_by TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        title TEXT NOT NULL,
        description TEXT NOT NULL DEFAULT '',
        thumbnail_url TEXT,
        hero_color TEXT NOT NULL DEFAULT '#5865f2',
        is_free INTEGER NOT NULL,
        price_cents INTEGER,
        status INTEGER NOT NULL,
        instructor_id TEXT REFERENCES users(id) ON DELETE SET NULL,
        instructor_name TEXT,
        created_at INTEGER NOT NULL,
        updated_at INTEGER NOT NULL
    );
    CREATE INDEX courses_by_community ON courses(community_id, created_at);
    CREATE TABLE course_plans (
        course_id TEXT NOT NULL REFERENCES courses(id) ON DELETE CASCADE,
        plan_id TEXT NOT NULL REFERENCES billing_plans(id) ON DELETE CASCADE,
        PRIMARY KEY (course_id, plan_id)
    );
    CREATE TABLE lesson_groups (
        id TEXT PRIMARY KEY,
        course_id TEXT NOT NULL REFERENCES courses(id) ON DELETE CASCADE,
        title TEXT NOT NULL,
        sort_order INTEGER NOT NULL
    );
    CREATE INDEX lesson_groups_by_course ON lesson_groups(course_id, sort_order);
    CREATE TABLE lessons (
        id TEXT PRIMARY KEY,
        course_id TEXT NOT NULL REFERENCES courses(id) ON DELETE CASCADE,
        lesson_group_id TEXT REFERENCES lesson_groups(id) ON DELETE SET NULL,
        title TEXT NOT NULL,
        content TEXT NOT NULL DEFAULT '',
        status INTEGER NOT NULL,
        sort_order INTEGER NOT NULL,
        video_id TEXT,
        video_status INTEGER NOT NULL DEFAULT 0,
        playback_id TEXT,
        video_duration INTEGER,
        video_thumbnail_url TEXT,
        created_at INTEGER NOT NULL
    );
    CREATE INDEX lessons_by_course ON lessons(course_id, sort_order);
    CREATE TABLE course_resources (
        id TEXT PRIMARY KEY,
        course_id TEXT NOT NULL REFERENCES courses(id) ON DELETE CASCADE,
        lesson_id TEXT REFERENCES lessons(id) ON DELETE CASCADE,
        file_name TEXT NOT NULL,
        file_url TEXT NOT NULL,
        file_size INTEGER NOT NULL,
        content_type TEXT NOT NULL,
        created_at INTEGER NOT NULL
    );
    CREATE INDEX course_resources_by_course ON course_resources(course_id, lesson_id);
    CREATE TABLE lesson_completions (
        lesson_id TEXT NOT NULL REFERENCES lessons(id) ON DELETE CASCADE,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        completed_at INTEGER NOT NULL,
        PRIMARY KEY (lesson_id, user_id)
    );
    CREATE INDEX lesson_completions_by_user ON lesson_completions(user_id);
    CREATE TABLE events (
        id TEXT PRIMARY KEY,
        community_id TEXT NOT NULL REFERENCES communities(id) ON DELETE CASCADE,
        created_by TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        series_id TEXT NOT NULL,
        slug TEXT NOT NULL COLLATE NOCASE,
        title TEXT NOT NULL,
        description TEXT NOT NULL DEFAULT '',
        event_date INTEGER NOT NULL,
        is_free INTEGER NOT NULL,
        price_cents INTEGER,
        recurrence_type INTEGER NOT NULL DEFAULT 0,
        created_at INTEGER NOT NULL,
        updated_at INTEGER NOT NULL
    );
    CREATE INDEX events_by_community ON events(community_id, event_date);
    CREATE INDEX events_by_series ON events(series_id);
    CREATE UNIQUE INDEX events_by_slug ON events(community_id, slug);
    CREATE TABLE event_plans (
        event_id TEXT NOT NULL REFERENCES events(id) ON DELETE CASCADE,
        plan_id TEXT NOT NULL REFERENCES billing_plans(id) ON DELETE CASCADE,
        PRIMARY KEY (event_id, plan_id)
    );
    )"},
    // File folders, photo albums, video and podcast categories: containers that are free or sold
    // like posts. Their files, photos, videos and episodes are items; settings holds the JSON of a
    // kind's own switches and texts. Stored files are named by the uploads store, never by users.
    {R"(
    CREATE TABLE media_containers (
        id TEXT PRIMARY KEY,
        community_id TEXT NOT NULL REFERENCES communities(id) ON DELETE CASCADE,
        kind TEXT NOT NULL,
        name TEXT NOT NULL,
        description TEXT,
        is_free INTEGER NOT NULL DEFAULT 1,
        price_cents INTEGER,
        settings TEXT NOT NULL DEFAULT '{}',
        cover_image_url TEXT,
        position INTEGER NOT NULL,
        created_at INTEGER NOT NULL
    );
    CREATE INDEX media_containers_by_community ON media_containers(community_id, kind, position);
    CREATE TABLE media_container_plans (
        container_id TEXT NOT NULL REFERENCES media_containers(id) ON DELETE CASCADE,
        plan_id TEXT NOT NULL REFERENCES billing_plans(id) ON DELETE CASCADE,
        PRIMARY KEY (container_id, plan_id)
    );
    CREATE TABLE media_items (
        id TEXT PRIMARY KEY,
        container_id TEXT NOT NULL REFERENCES media_containers(id) ON DELETE CASCADE,
        uploaded_by TEXT REFERENCES users(id) ON DELETE SET NULL,
        title TEXT NOT NULL DEFAULT '',
        description TEXT,
        file_name TEXT,
        stored_name TEXT,
        content_type TEXT,
        file_size INTEGER NOT NULL DEFAULT 0,
        image_url TEXT,
        video_id TEXT,
        media_status INTEGER NOT NULL DEFAULT 0,
        playback_id TEXT,
        duration_ms INTEGER,
        published_at INTEGER,
        season_number INTEGER,
        episode_number INTEGER,
        episode_type TEXT,
        view_count INTEGER NOT NULL DEFAULT 0,
        position INTEGER NOT NULL,
        created_at INTEGER NOT NULL
    );
    CREATE INDEX media_items_by_container ON media_items(container_id, position);
    CREATE TABLE media_comments (
        id TEXT PRIMARY KEY,
        item_id TEXT NOT NULL REFERENCES media_items(id) ON DELETE CASCADE,
        author_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        content TEXT NOT NULL,
        created_at INTEGER NOT NULL
    );
    CREATE INDEX media_comments_by_item ON media_comments(item_id, created_at);
    CREATE TABLE media_marks (
        item_id TEXT NOT NULL REFERENCES media_items(id) ON DELETE CASCADE,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        kind TEXT NOT NULL,
        created_at INTEGER NOT NULL,
        PRIMARY KEY (item_id, user_id, kind)
    );
    CREATE INDEX media_marks_by_user ON media_marks(user_id, kind);
    CREATE TABLE media_progress (
        item_id TEXT NOT NULL REFERENCES media_items(id) ON DELETE CASCADE,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        progress_ms INTEGER NOT NULL,
        duration_ms INTEGER NOT NULL,
        updated_at INTEGER NOT NULL,
        PRIMARY KEY (item_id, user_id)
    );
    CREATE TABLE media_feed_keys (
        community_id TEXT NOT NULL REFERENCES communities(id) ON DELETE CASCADE,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        seed TEXT NOT NULL,
        token_digest TEXT NOT NULL UNIQUE,
        created_at INTEGER NOT NULL,
        PRIMARY KEY (community_id, user_id)
    );
    )"},
    // Checkout sessions of the payment stand-in and the provider events already handled, so a
    // replayed event records nothing twice. A payment names what it bought (item_kind "plan",
    // "product" or a content kind, and item_id) and the session that paid it; a subscription keeps
    // the end of its trial. Digital products; the affiliate programme, its members' codes,
    // commissions and payouts (percentages in basis points).
    {R"(
    ALTER TABLE subscriptions ADD COLUMN trial_end INTEGER;
    ALTER TABLE subscriptions ADD COLUMN referral_code TEXT;
    ALTER TABLE payments ADD COLUMN item_kind TEXT;
    ALTER TABLE payments ADD COLUMN item_id TEXT;
    ALTER TABLE payments ADD COLUMN status TEXT NOT NULL DEFAULT 'paid';
    ALTER TABLE payments ADD COLUMN checkout_session_id TEXT;
    CREATE UNIQUE INDEX payments_by_checkout ON payments(checkout_session_id);
    CREATE INDEX payments_by_item ON payments(user_id, item_kind, item_id);
    CREATE TABLE checkout_sessions (
        id TEXT PRIMARY KEY,
        community_id TEXT NOT NULL REFERENCES communities(id) ON DELETE CASCADE,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        item_kind TEXT NOT NULL,
        item_id TEXT NOT NULL,
        title TEXT NOT NULL,
        billing_interval TEXT,
        amount_cents INTEGER NOT NULL,
        trial_days INTEGER NOT NULL DEFAULT 0,
        referral_code TEXT,
        success_url TEXT NOT NULL,
        cancel_url TEXT NOT NULL,
        status TEXT NOT NULL,
        created_at INTEGER NOT NULL,
        expires_at INTEGER NOT NULL
    );
    CREATE INDEX checkout_sessions_by_user ON checkout_sessions(user_id, created_at);
    CREATE TABLE checkout_events (
        id TEXT PRIMARY KEY,
        session_id TEXT NOT NULL,
        handled_at INTEGER NOT NULL
    );
    CREATE TABLE digital_products (
        id TEXT PRIMARY KEY,
        community_id TEXT NOT NULL REFERENCES communities(id) ON DELETE CASCADE,
        title TEXT NOT NULL,
        description TEXT NOT NULL DEFAULT '',
        thumbnail_url TEXT,
        price_cents INTEGER NOT NULL DEFAULT 0,
        is_free INTEGER NOT NULL DEFAULT 0,
        delivery_type INTEGER NOT NULL DEFAULT 0,
        external_url TEXT,
        download_url TEXT,
        status INTEGER NOT NULL DEFAULT 1,
        created_at INTEGER NOT NULL,
        updated_at INTEGER NOT NULL
    );
    CREATE INDEX digital_products_by_community ON digital_products(community_id, created_at);
    CREATE TABLE affiliate_settings (
        community_id TEXT PRIMARY KEY REFERENCES communities(id) ON DELETE CASCADE,
        enabled INTEGER NOT NULL DEFAULT 0,
        commission_basis_points INTEGER NOT NULL,
        cookie_duration_days INTEGER NOT NULL,
        recurring INTEGER NOT NULL DEFAULT 0
    );
    CREATE TABLE affiliate_codes (
        community_id TEXT NOT NULL REFERENCES communities(id) ON DELETE CASCADE,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        code TEXT NOT NULL UNIQUE,
        created_at INTEGER NOT NULL,
        PRIMARY KEY (community_id, user_id)
    );
    CREATE TABLE affiliate_commissions (
        id TEXT PRIMARY KEY,
        community_id TEXT NOT NULL REFERENCES communities(id) ON DELETE CASCADE,
        affiliate_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        referred_user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        payment_id TEXT REFERENCES payments(id) ON DELETE SET NULL,
        payment_cents INTEGER NOT NULL,
        commission_basis_points INTEGER NOT NULL,
        commission_cents INTEGER NOT NULL,
        status TEXT NOT NULL,
        earned_at INTEGER NOT NULL
    );
    CREATE INDEX affiliate_commissions_by_affiliate ON affiliate_commissions(community_id, affiliate_id, earned_at);
    CREATE TABLE affiliate_payouts (
        id TEXT PRIMARY KEY,
        community_id TEXT NOT NULL REFERENCES communities(id) ON DELETE CASCADE,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        amount_cents INTEGER NOT NULL,
        status TEXT NOT NULL,
        notes TEXT,
        requested_at INTEGER NOT NULL,
        processed_at INTEGER
    );
    CREATE INDEX affiliate_payouts_by_community ON affiliate_payouts(community_id, requested_at);
    )"},
}};

#undef CLOVERHUB_SOCIAL_COLUMNS

}  // namespace

// Brings the schema to target, or to the newest step when target is empty, and returns the version
// the file has afterwards. It only moves forward: a target at or below the current version runs
// nothing, and no step is ever undone. Each step commits on its own, so a step that throws is
// rolled back while every earlier step of the same call stays applied.
int migrate(database& db, std::optional<int> target)
{
    // SQLite keeps user_version in the file header, and a newly created file reads 0. A fresh
    // database therefore runs every step from steps[0], which creates users, sessions, communities
    // and the other first tables.
    const int current = db.user_version();
    // This is the version of a fully migrated file: one per step, so 14 with the array above.
    // Adding a step at the end raises it by one.
    const int newest = static_cast<int>(steps.size());
    // A file at a version beyond newest has steps this array does not describe, so it is refused
    // before anything runs. A file exactly at newest passes, and the loop below does nothing. This
    // check also keeps current at most newest, which std::clamp below needs.
    if (current > newest) {
        // Both numbers go into the message for the operator's log. The file has not been touched
        // at this point.
        throw database_error{"the database has schema version " + std::to_string(current) +
                             " but this program only knows up to " + std::to_string(newest)};
    }
    // std::clamp keeps reach between current and newest. With current 3 and newest 14: no target
    // gives 14, target 10 gives 10, target 20 gives 14, and target 1 gives 3, so no step runs and
    // 3 is returned. std::clamp requires its lower bound to be no greater than its upper one,
    // which holds after the check above.
    const int reach = std::clamp(target.value_or(newest), current, newest);
    // version is both the file's version before a step and the index of the step to run. With
    // current 3 and reach 10, the loop runs steps[3] through steps[9] and leaves the file at
    // version 10.
    for (int version = current; version < reach; ++version) {
        // One transaction is opened per step, before any of its SQL. If exec, the conversion or
        // the version write throws, the destructor rolls the whole step back. SQLite schema
        // changes take part in transactions, so the step's tables and columns vanish with it. A
        // later call then starts again at this same step, since user_version still names it.
        transaction step{db};
        // version stays below reach, which is at most newest, so the index stays inside steps.
        const auto& next = steps[static_cast<std::size_t>(version)];
        // Statements within one step run in order, so later ones can use what earlier ones
        // created, such as an index or trigger on a table made a few lines before. Some of this
        // SQL adds triggers that delete messages, comments and reactions named by kind and id when
        // their room, conversation, post or status post is deleted. Those rows have no foreign key
        // to cascade through, so without the triggers they would stay behind.
        db.exec(next.sql);
        // The conversion sees the tables and columns this step just made. Its writes share the
        // step's transaction and commit or roll back with it.
        if (next.convert != nullptr) next.convert(db);
        // PRAGMA takes no parameters; the value is our own integer.
        db.exec("PRAGMA user_version = " + std::to_string(version + 1));
        // The commit comes only after the version is written, so each committed step carries its
        // matching user_version. A crash before this point leaves neither the step nor the new
        // version in the file.
        step.commit();
    }
    // reach is now the file's version, since every step below it committed. A caller that asked
    // for a target above newest gets newest back, and one that asked for less than current gets
    // current.
    return reach;
}

}  // namespace cloverhub::store
