/*
 * Tests how message_store keeps lists of image URLs, using a real database file for each test. The
 * fixture opens a fresh file named by process id and leaves migration to each test. add_author
 * inserts the one user that every message row names as its author. The second test writes rows in
 * the older joined format at schema version 2, then migrates to the latest version and reads them
 * back through message_store.
 */
#include "security/random.hpp"
#include "store/database.hpp"
#include "messaging/message_store.hpp"
#include "store/schema.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace cloverhub::store {
namespace {

// The version before image lists were stored as lists.
constexpr int joined_lists_version = 2;

class message_store_file : public ::testing::Test {
protected:
    void SetUp() override
    {
        file_ = std::filesystem::temp_directory_path() /
                ("cloverhub-message-store-test-" + std::to_string(::getpid()) + ".db");
        // Removes any files left by an earlier run with the same process id, so each test starts
        // from an empty database.
        TearDown();
        auto opened = database::open(file_);
        ASSERT_TRUE(opened.has_value()) << opened.error();
        db_.emplace(std::move(*opened));
    }

    void TearDown() override
    {
        // The connection is dropped before the files are deleted, including the -wal and -shm
        // companions.
        db_.reset();
        for (const auto* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file_.string() + suffix);
    }

    void add_author()
    {
        db_->exec(
            "INSERT INTO users (id, email, password_hash, first_name, last_name, created_at) "
            "VALUES ('author', 'a@example.com', 'x', 'A', 'B', 0)");
    }

    std::filesystem::path file_;
    std::optional<database> db_;
};

TEST_F(message_store_file, an_image_list_keeps_each_entry_whole)
{
    migrate(*db_);
    add_author();
    message_store messages{*db_};
    // The first entry contains a line break, so the list must come back as two entries and not be
    // split into three.
    const std::vector<std::string> urls{"http://h/uploads/a.png\nhttp://h/uploads/b.png", "http://h/uploads/c.png"};
    new_message message;
    message.channel_id = "room";
    message.author_id = "author";
    message.content = "x";
    message.image_urls = urls;
    const auto stored = messages.insert(message, 1);
    EXPECT_EQ(messages.find(stored.id)->image_urls, urls);
}

TEST_F(message_store_file, lists_joined_by_line_breaks_are_converted_and_smuggled_entries_dropped)
{
    // Migration stops at the joined-list version so that the rows below can be written in the old
    // format.
    ASSERT_EQ(migrate(*db_, joined_lists_version), joined_lists_version);
    add_author();
    const auto upload = [](std::string_view extension) {
        return "http://127.0.0.1:5080/uploads/" + security::new_guid() + "." + std::string{extension};
    };
    const auto first = upload("png"), second = upload("webp"), third = upload("jpg");
    // Each row pairs the stored joined text with the list expected after migration. Entries that
    // are not upload addresses, blank lines, and upload names that are not GUIDs are all dropped.
    const std::vector<std::pair<std::optional<std::string>, std::vector<std::string>>> rows{
        {first + "\n" + second, {first, second}},
        {third, {third}},
        {first + "\njavascript:alert(1)\n\nhttp://127.0.0.1:5080/uploads/not-a-guid.png\n" + second, {first, second}},
        {"javascript:alert(1)\nhttps://tracker.example/pixel.png", {}},
        {std::nullopt, {}},
    };
    std::vector<std::string> ids;
    for (const auto& [joined, _] : rows) {
        ids.push_back(security::new_guid());
        auto insert = db_->prepare(
            "INSERT INTO messages (id, channel_kind, channel_id, author_id, content, image_urls, "
            "created_at) VALUES (?, 'room', 'room', 'author', 'x', ?, ?)");
        insert.bind(1, ids.back()).bind(2, joined).bind(3, static_cast<std::int64_t>(ids.size())).run();
    }

    // Migrating to the latest version converts the old rows in place.
    migrate(*db_);
    message_store messages{*db_};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(messages.find(ids[i])->image_urls, rows[i].second) << rows[i].first.value_or("NULL");
    }
    auto emptied = db_->prepare("SELECT COUNT(*) FROM messages WHERE image_urls IS NULL");
    ASSERT_TRUE(emptied.step());
    // The two rows are the fourth, whose entries were all dropped, and the NULL row.
    EXPECT_EQ(emptied.integer(0), 2) << "a list left empty is stored as none";
}

}  // namespace
}  // namespace cloverhub::store
