/*
 * Checks the schema migration that gives each community membership its own id. The test builds a
 * database file at the schema version before membership ids and inserts memberships without ids.
 * It then migrates to the latest schema and expects the two existing rows, plus one joined
 * afterwards, to hold distinct GUIDs while roles stay unchanged.
 */
#include "community/community_store.hpp"
#include "security/random.hpp"
#include "store/database.hpp"
#include "store/schema.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

namespace cloverhub::store {
namespace {

// The version before memberships had ids of their own.
constexpr int unnamed_memberships_version = 5;

TEST(member_store_file, memberships_made_before_ids_existed_get_one_each)
{
    // The process id keeps concurrent runs from sharing a file.
    const auto file =
        std::filesystem::temp_directory_path() / ("cloverhub-member-store-test-" + std::to_string(::getpid()) + ".db");
    // The remover also deletes the -wal and -shm files beside the database, and it runs before and
    // after the test.
    const auto remove_file = [&] {
        for (const auto* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
    };
    remove_file();
    {
        auto db = database::open(file);
        ASSERT_TRUE(db.has_value()) << db.error();
        // Given a target, migrate stops at that version and returns the version it reached.
        ASSERT_EQ(migrate(*db, unnamed_memberships_version), unnamed_memberships_version);
        db->exec(
            "INSERT INTO users (id, email, password_hash, first_name, last_name, created_at) VALUES "
            "('u1', 'a@example.com', 'x', 'A', 'A', 0), ('u2', 'b@example.com', 'x', 'B', 'B', 0), "
            "('u3', 'c@example.com', 'x', 'C', 'C', 0);"
            "INSERT INTO communities (id, slug, name, description, category, owner_id, created_at) "
            "VALUES ('c1', 'one', 'One', 'd', 'Tech', 'u1', 0);"
            "INSERT INTO community_members (community_id, user_id, role, joined_at) VALUES "
            "('c1', 'u1', 3, 0), ('c1', 'u2', 0, 0);");

        // With no target, migrate runs to the latest schema, which must give ids to the two
        // existing rows.
        migrate(*db);
        community_store{*db}.join("c1", "u3", std::nullopt, 1);
        std::set<std::string> ids;
        auto rows = db->prepare("SELECT id FROM community_members");
        while (rows.step()) {
            EXPECT_TRUE(security::is_guid(rows.text(0))) << rows.text(0);
            ids.insert(rows.text(0));
        }
        EXPECT_EQ(ids.size(), 3u) << "each membership its own id, the new one too";
        // Role 3, inserted before the migration, still reads as owner.
        EXPECT_EQ(community_store{*db}.role_of("c1", "u1"), community_role::owner) << "nothing else changed";
    }
    remove_file();
}

}  // namespace
}  // namespace cloverhub::store
