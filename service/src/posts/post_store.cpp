/*
 * Moves posts between the posts table, its post_plans rows and post_record. Every read goes
 * through query, which puts the shared column list in front of a caller's WHERE/ORDER fragment,
 * binds positional values and then loads each post's plan ids with a separate statement. create
 * and update each run inside one transaction that writes the posts row, rewrites the plan rows
 * with write_plans and commits, then reread the post with find so the caller gets what was stored.
 * Slugs come from unique_slug, which counts upward from the title's slug until no other post of
 * the community holds it.
 */
#include "posts/post_store.hpp"

#include "common/slugs.hpp"
#include "security/random.hpp"

namespace cloverhub::store {

namespace {

using sql_value = std::variant<std::string, std::int64_t>;

// Long enough for a readable address, short enough for a URL bar.
constexpr std::size_t slug_max_length = 80;

// read_post reads these by position, so this order is the contract: index 0 is id and index 19 is
// updated_at. A new column must go into both places at the same index. Plan ids are not a column;
// query loads them from post_plans.
constexpr std::string_view post_columns =
    "id, community_id, author_id, slug, title, excerpt, content, hero_image_url, hero_video_url, is_free, "
    "price_cents, status, published_at, comments_enabled, video_id, video_status, mux_playback_id, view_count, "
    "created_at, updated_at";

// A NULL column becomes nullopt. This is how an absent price_cents or published_at, stored as NULL
// by bind_optional, reads back as absent.
std::optional<std::int64_t> optional_integer(const statement& row, int column)
{
    return row.is_null(column) ? std::nullopt : std::optional{row.integer(column)};
}

post_record read_post(const statement& row)
{
    post_record post;
    post.id = row.text(0);
    post.community_id = row.text(1);
    post.author_id = row.text(2);
    post.slug = row.text(3);
    auto& fields = post.fields;
    fields.title = row.text(4);
    fields.excerpt = row.text(5);
    fields.content = row.text(6);
    fields.hero_image_url = row.optional_text(7);
    fields.hero_video_url = row.optional_text(8);
    fields.is_free = row.integer(9) != 0;
    fields.price_cents = optional_integer(row, 10);
    // The stored integer is cast without a check, so the column must hold post_status numbers: 0
    // draft, 1 published, 2 archived.
    fields.status = static_cast<post_status>(row.integer(11));
    fields.published_at = optional_integer(row, 12);
    fields.comments_enabled = row.integer(13) != 0;
    post.video_id = row.optional_text(14);
    post.video_status = row.integer(15);
    post.mux_playback_id = row.optional_text(16);
    post.view_count = row.integer(17);
    post.created_at = row.integer(18);
    post.updated_at = row.integer(19);
    return post;
}

// When slug_words gives nothing for a title, the base is "post", so no slug is ever empty. Repeats
// then become "post-2", "post-3" through unique_slug.
std::string slug_base(std::string_view title)
{
    auto slug = slug_words(title, slug_max_length);
    return slug.empty() ? "post" : slug;
}

void bind_optional(statement& query, int index, const std::optional<std::int64_t>& value)
{
    if (value) {
        query.bind(index, *value);
    } else {
        query.bind_null(index);
    }
}

// Binds the editor's fields to parameters first .. first + 10 in the order of post_columns.
void bind_fields(statement& query, int first, const post_fields& fields)
{
    // create passes first = 5 and update passes first = 1, which puts these ten values at
    // placeholders 5..14 and 1..10 of their statements. Both bools are stored as 0 or 1. plan_ids
    // is not bound here; write_plans handles it.
    query.bind(first, fields.title)
        .bind(first + 1, fields.excerpt)
        .bind(first + 2, fields.content)
        .bind(first + 3, fields.hero_image_url)
        .bind(first + 4, fields.hero_video_url)
        .bind(first + 5, std::int64_t{fields.is_free});
    bind_optional(query, first + 6, fields.price_cents);
    query.bind(first + 7, static_cast<std::int64_t>(fields.status));
    bind_optional(query, first + 8, fields.published_at);
    query.bind(first + 9, std::int64_t{fields.comments_enabled});
}

}  // namespace

// The caller's fragment must hold exactly as many placeholders as values. They are bound from 1 in
// order, and each variant alternative picks the matching bind overload. The posts statement is
// stepped to the end before any plan lookup starts.
std::vector<post_record> post_store::query(const std::string& where_and_order, const std::vector<sql_value>& values)
{
    auto rows = db_.prepare("SELECT " + std::string{post_columns} + " FROM posts " + where_and_order);
    int index = 1;
    for (const auto& value : values) {
        std::visit([&](const auto& each) { rows.bind(index++, each); }, value);
    }
    std::vector<post_record> posts;
    while (rows.step()) posts.push_back(read_post(rows));
    for (auto& post : posts) {
        // Plan ids come back sorted by plan_id, not in the order the editor sent them. This costs
        // one extra statement per post returned.
        auto plans = db_.prepare("SELECT plan_id FROM post_plans WHERE post_id = ? ORDER BY plan_id");
        plans.bind(1, post.id);
        while (plans.step()) post.fields.plan_ids.push_back(plans.text(0));
    }
    return posts;
}

// Tries base, then base-2, base-3 and so on, with no upper bound. Example: if base B and B-2 are
// taken, the third query finds no row and B-3 is returned. except_id excludes the post being
// updated, so its own current slug does not count as taken.
std::string post_store::unique_slug(std::string_view community_id, std::string_view title, std::string_view except_id)
{
    const auto base = slug_base(title);
    auto candidate = base;
    for (int suffix = 2;; ++suffix) {
        auto taken = db_.prepare("SELECT 1 FROM posts WHERE community_id = ? AND slug = ? AND id <> ?");
        taken.bind(1, community_id).bind(2, candidate).bind(3, except_id);
        if (!taken.step()) return candidate;
        candidate = base;
        candidate += '-';
        candidate += std::to_string(suffix);
    }
}

// Deletes every plan row of the post and then reinserts them. A free post therefore ends with no
// plans, even when plan_ids is not empty. OR IGNORE skips a row the table rejects by a constraint
// instead of failing the whole write.
void post_store::write_plans(std::string_view post_id, const post_fields& fields)
{
    auto clear = db_.prepare("DELETE FROM post_plans WHERE post_id = ?");
    clear.bind(1, post_id).run();
    if (fields.is_free) return;
    for (const auto& plan : fields.plan_ids) {
        auto insert = db_.prepare("INSERT OR IGNORE INTO post_plans (post_id, plan_id) VALUES (?, ?)");
        insert.bind(1, post_id).bind(2, plan).run();
    }
}

// The slug check, the insert and the plan rows all run inside one transaction, so the post and its
// plans commit together. Placeholders 1..4 are keys and the slug, 5..14 are the fields, and 15 and
// 16 set created_at and updated_at to the same now_ms.
post_record post_store::create(std::string_view community_id, std::string_view author_id, const post_fields& fields,
                               std::int64_t now_ms)
{
    transaction work{db_};
    const auto id = security::new_guid();
    auto insert = db_.prepare(
        "INSERT INTO posts (id, community_id, author_id, slug, title, excerpt, content, hero_image_url, "
        "hero_video_url, is_free, price_cents, status, published_at, comments_enabled, created_at, updated_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, id).bind(2, community_id).bind(3, author_id).bind(4, unique_slug(community_id, fields.title, ""));
    bind_fields(insert, 5, fields);
    insert.bind(15, now_ms).bind(16, now_ms).run();
    write_plans(id, fields);
    work.commit();
    // find runs after the commit and reads back the row just written.
    return *find(id);
}

post_record post_store::update(const post_record& current, const post_fields& fields, std::int64_t now_ms)
{
    transaction work{db_};
    // A new slug is made only when the title changed and published_at is unset. Any post with a
    // published_at value, even a future one or one whose status is draft, keeps its slug.
    const bool renamed = fields.title != current.fields.title && !current.fields.published_at;
    auto change = db_.prepare(
        "UPDATE posts SET title = ?, excerpt = ?, content = ?, hero_image_url = ?, hero_video_url = ?, is_free = ?, "
        "price_cents = ?, status = ?, published_at = ?, comments_enabled = ?, slug = ?, updated_at = ? "
        "WHERE id = ?");
    bind_fields(change, 1, fields);
    // Placeholder 11 is the slug, 12 is updated_at and 13 is the id. created_at, community,
    // author, video columns and view_count are left as they are.
    change.bind(11, renamed ? unique_slug(current.community_id, fields.title, current.id) : current.slug)
        .bind(12, now_ms)
        .bind(13, current.id)
        .run();
    write_plans(current.id, fields);
    work.commit();
    return *find(current.id);
}

void post_store::remove(std::string_view id)
{
    // This statement deletes only the posts row. post_plans rows are not touched here.
    auto erase = db_.prepare("DELETE FROM posts WHERE id = ?");
    erase.bind(1, id).run();
}

std::optional<post_record> post_store::find(std::string_view id)
{
    auto found = query("WHERE id = ?", {std::string{id}});
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

std::optional<post_record> post_store::find_by_slug(std::string_view community_id, std::string_view slug)
{
    auto found = query("WHERE community_id = ? AND slug = ?", {std::string{community_id}, std::string{slug}});
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

// The values follow the placeholders: community, now, LIMIT, OFFSET. Note that limit is bound
// before offset even though the parameters come in the other order. status = 1 is
// post_status::published, and a NULL published_at fails the <= test. rowid breaks ties between
// equal publication times so that pages do not overlap.
std::vector<post_record> post_store::live(std::string_view community_id, std::int64_t now_ms, std::int64_t offset,
                                          std::int64_t limit)
{
    return query(
        "WHERE community_id = ? AND status = 1 AND published_at <= ? "
        "ORDER BY published_at DESC, rowid DESC LIMIT ? OFFSET ?",
        {std::string{community_id}, now_ms, limit, offset});
}

std::int64_t post_store::live_count(std::string_view community_id, std::int64_t now_ms)
{
    // These are the same conditions as live without paging, so the count matches what live pages
    // through. COUNT(*) always yields one row, so a single step is enough.
    auto row = db_.prepare("SELECT COUNT(*) FROM posts WHERE community_id = ? AND status = 1 AND published_at <= ?");
    row.bind(1, community_id).bind(2, now_ms);
    row.step();
    return row.integer(0);
}

post_page post_store::list(std::string_view community_id, const post_filter& filter)
{
    // The where text and the values grow together so that the placeholders stay aligned. The
    // search is wrapped in % so it matches anywhere in the title, and escape_like's output is read
    // with backslash as the escape character.
    std::string where = "WHERE community_id = ?";
    std::vector<sql_value> values{std::string{community_id}};
    if (!filter.search.empty()) {
        where += " AND title LIKE ? ESCAPE '\\'";
        std::string pattern{"%"};
        pattern += escape_like(filter.search);
        pattern += '%';
        values.emplace_back(std::move(pattern));
    }
    if (filter.status) {
        where += " AND status = ?";
        values.emplace_back(static_cast<std::int64_t>(*filter.status));
    }
    // The count binds only the filter values. LIMIT and OFFSET are appended afterwards, so total
    // counts every matching post, not just one page.
    auto count = db_.prepare("SELECT COUNT(*) FROM posts " + where);
    int index = 1;
    for (const auto& value : values) {
        std::visit([&](const auto& each) { count.bind(index++, each); }, value);
    }
    count.step();
    const auto total = count.integer(0);
    values.emplace_back(filter.limit);
    values.emplace_back(filter.offset);
    return {query(where + " ORDER BY created_at DESC, rowid DESC LIMIT ? OFFSET ?", values), total};
}

void post_store::add_view(std::string_view id)
{
    // The increment happens in SQL rather than by reading the count and writing it back.
    auto bump = db_.prepare("UPDATE posts SET view_count = view_count + 1 WHERE id = ?");
    bump.bind(1, id).run();
}

void post_store::set_video(std::string_view id, const std::optional<std::string>& video_id, std::int64_t status,
                           const std::optional<std::string>& playback_id)
{
    // Only the three video columns change. updated_at and the editor's fields stay as they were.
    auto change = db_.prepare("UPDATE posts SET video_id = ?, video_status = ?, mux_playback_id = ? WHERE id = ?");
    change.bind(1, video_id).bind(2, status).bind(3, playback_id).bind(4, id).run();
}

}  // namespace cloverhub::store
