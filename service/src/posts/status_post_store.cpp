/*
 * Stores status posts in the status_posts table. Rows are read by column position through
 * status_columns and read_status_post. A post's image addresses live in one encoded column that
 * holds NULL when there are none. Listing is paged by offset and limit and ordered newest first,
 * with count_by_author giving the total for paging.
 */
#include "posts/status_post_store.hpp"

#include "security/random.hpp"
#include "store/url_list.hpp"

namespace cloverhub::store {

namespace {

// read_status_post reads these columns by index, so their order here must match the indices 0 to 4
// there.
constexpr std::string_view status_columns = "id, author_id, content, image_urls, created_at";

status_post_record read_status_post(const statement& row)
{
    return {row.text(0), row.text(1), row.text(2), decode_url_list(row.text(3)), row.integer(4)};
}

}  // namespace

status_post_record status_post_store::create(std::string_view author_id, std::string content,
                                             std::vector<std::string> image_urls, std::int64_t now_ms)
{
    // The record is built with a fresh GUID before the insert and returned as built, so the caller
    // gets exactly what was written.
    status_post_record post{security::new_guid(), std::string{author_id}, std::move(content), std::move(image_urls),
                            now_ms};
    auto insert =
        db_.prepare("INSERT INTO status_posts (id, author_id, content, image_urls, created_at) VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, post.id).bind(2, post.author_id).bind(3, post.content);
    // An empty image list is stored as NULL rather than as an encoded empty list.
    if (post.image_urls.empty()) {
        insert.bind_null(4);
    } else {
        insert.bind(4, encode_url_list(post.image_urls));
    }
    insert.bind(5, now_ms).run();
    return post;
}

std::optional<status_post_record> status_post_store::find(std::string_view id)
{
    auto row = db_.prepare("SELECT " + std::string{status_columns} + " FROM status_posts WHERE id = ?");
    row.bind(1, id);
    if (!row.step()) return std::nullopt;
    return read_status_post(row);
}

void status_post_store::remove(std::string_view id)
{
    // Deleting an id with no row affects nothing and raises no error.
    auto erase = db_.prepare("DELETE FROM status_posts WHERE id = ?");
    erase.bind(1, id).run();
}

std::vector<status_post_record> status_post_store::by_author(std::string_view author_id, std::int64_t offset,
                                                             std::int64_t limit)
{
    // Posts created in the same millisecond are ordered by rowid, which keeps the order stable
    // across pages.
    auto rows = db_.prepare("SELECT " + std::string{status_columns} +
                            " FROM status_posts WHERE author_id = ? ORDER BY created_at DESC, rowid DESC "
                            "LIMIT ? OFFSET ?");
    rows.bind(1, author_id).bind(2, limit).bind(3, offset);
    std::vector<status_post_record> posts;
    while (rows.step()) posts.push_back(read_status_post(rows));
    return posts;
}

std::int64_t status_post_store::count_by_author(std::string_view author_id)
{
    auto row = db_.prepare("SELECT COUNT(*) FROM status_posts WHERE author_id = ?");
    row.bind(1, author_id);
    // COUNT(*) always yields one row, so the result of step is not checked.
    row.step();
    return row.integer(0);
}

}  // namespace cloverhub::store
