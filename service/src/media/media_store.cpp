/*
 * Keeps a community's media containers and their items in the database through prepared
 * statements, storing each kind by its name. A new container goes after the community's last one
 * of its kind, and its plan list lives in its own table that is rewritten on every create and
 * update. A new item likewise goes after the last one in its container, and reorder renumbers
 * items from a given list. Reads go through query_containers and query_items, which map rows to
 * structs by fixed column orders; settings text that does not parse as a JSON object comes back as
 * an empty object.
 */
#include "media/media_store.hpp"

#include "security/random.hpp"

#include <array>
#include <stdexcept>

namespace cloverhub::store {

namespace {

// Entries must stay in the order of media_kind's enumerators, since a kind and its index are cast
// to each other: media_kind::video is 2, giving "video".
constexpr std::array<std::string_view, 4> kind_names{"folder", "album", "video", "podcast"};

media_kind kind_of(std::string_view name)
{
    for (std::size_t index = 0; index < kind_names.size(); ++index) {
        if (kind_names[index] == name) return static_cast<media_kind>(index);
    }
    // An unknown stored name is an error rather than a default kind.
    throw std::runtime_error("unknown media kind in the database: " + std::string{name});
}

// query_containers reads these by index, 0 to 9, so any change here must change the reads too.
constexpr std::string_view container_columns =
    "id, community_id, kind, name, description, is_free, price_cents, settings, cover_image_url, created_at";

// read_item reads these by index, 0 to 20, in this exact order.
constexpr std::string_view item_columns =
    "id, container_id, uploaded_by, title, description, file_name, stored_name, content_type, file_size, "
    "image_url, video_id, media_status, playback_id, duration_ms, published_at, season_number, "
    "episode_number, episode_type, view_count, position, created_at";

std::optional<std::int64_t> optional_integer(const statement& row, int column)
{
    // A NULL column becomes nullopt instead of 0.
    return row.is_null(column) ? std::nullopt : std::optional{row.integer(column)};
}

void bind_optional(statement& query, int index, std::optional<std::int64_t> value)
{
    if (value) {
        query.bind(index, *value);
    } else {
        query.bind_null(index);
    }
}

media_item read_item(const statement& row)
{
    media_item item;
    item.id = row.text(0);
    item.container_id = row.text(1);
    item.uploaded_by = row.optional_text(2);
    item.title = row.text(3);
    item.description = row.optional_text(4);
    item.file_name = row.optional_text(5);
    item.stored_name = row.optional_text(6);
    item.content_type = row.optional_text(7);
    item.file_size = row.integer(8);
    item.image_url = row.optional_text(9);
    item.video_id = row.optional_text(10);
    item.media_status = row.integer(11);
    item.playback_id = row.optional_text(12);
    item.duration_ms = optional_integer(row, 13);
    item.published_at = optional_integer(row, 14);
    item.season_number = optional_integer(row, 15);
    item.episode_number = optional_integer(row, 16);
    item.episode_type = row.optional_text(17);
    item.view_count = row.integer(18);
    item.position = row.integer(19);
    item.created_at = row.integer(20);
    return item;
}

// Binds every column after the id and container, starting at the given index.
int bind_item_fields(statement& query, int index, const media_item& item)
{
    // Binds 17 fields and returns the next free index: starting at 3 it returns 20, starting at 1
    // it returns 18. Position and created_at are left to the caller's statement.
    query.bind(index++, item.uploaded_by).bind(index++, item.title).bind(index++, item.description);
    query.bind(index++, item.file_name).bind(index++, item.stored_name).bind(index++, item.content_type);
    query.bind(index++, item.file_size).bind(index++, item.image_url).bind(index++, item.video_id);
    query.bind(index++, item.media_status).bind(index++, item.playback_id);
    bind_optional(query, index++, item.duration_ms);
    bind_optional(query, index++, item.published_at);
    bind_optional(query, index++, item.season_number);
    bind_optional(query, index++, item.episode_number);
    query.bind(index++, item.episode_type).bind(index++, item.view_count);
    return index;
}

}  // namespace

std::string_view media_kind_name(media_kind kind)
{
    return kind_names[static_cast<std::size_t>(kind)];
}

media_container media_store::create(std::string_view community_id, media_kind kind, media_container_fields fields,
                                    std::int64_t now_ms)
{
    // A new container has no cover; set_cover adds it later.
    media_container container{
        security::new_guid(), std::string{community_id}, kind, std::move(fields), std::nullopt, now_ms};
    auto insert = db_.prepare(
        "INSERT INTO media_containers (id, community_id, kind, name, description, is_free, price_cents, settings, "
        "position, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
        "(SELECT COALESCE(MAX(position), 0) + 1 FROM media_containers WHERE community_id = ?2 AND kind = ?3), ?)");
    insert.bind(1, container.id).bind(2, container.community_id).bind(3, media_kind_name(kind));
    insert.bind(4, container.fields.name).bind(5, container.fields.description);
    // Stored as the integer 1 or 0; query_containers reads any nonzero value as true.
    insert.bind(6, std::int64_t{container.fields.is_free ? 1 : 0});
    bind_optional(insert, 7, container.fields.price_cents);
    insert.bind(8, container.fields.settings.dump()).bind(9, now_ms);
    insert.run();
    // Runs after the insert so plan rows refer to a container that now exists.
    set_plans(container.id, container.fields.plan_ids);
    return container;
}

void media_store::update(std::string_view id, const media_container_fields& fields)
{
    auto change = db_.prepare(
        "UPDATE media_containers SET name = ?, description = ?, is_free = ?, price_cents = ?, settings = ? WHERE id = "
        "?");
    change.bind(1, fields.name).bind(2, fields.description).bind(3, std::int64_t{fields.is_free ? 1 : 0});
    bind_optional(change, 4, fields.price_cents);
    change.bind(5, fields.settings.dump()).bind(6, id);
    change.run();
    // Position, cover and kind are not touched by an update.
    set_plans(id, fields.plan_ids);
}

void media_store::set_cover(std::string_view id, const std::optional<std::string>& url)
{
    db_.prepare("UPDATE media_containers SET cover_image_url = ? WHERE id = ?").bind(1, url).bind(2, id).run();
}

void media_store::remove(std::string_view id)
{
    db_.prepare("DELETE FROM media_containers WHERE id = ?").bind(1, id).run();
}

void media_store::set_plans(std::string_view id, const std::vector<std::string>& plan_ids)
{
    // Deletes every plan row and writes the list again, so an empty list leaves the container with
    // none. OR IGNORE skips a row that breaks a uniqueness constraint, such as a duplicate id in
    // the list, instead of failing.
    db_.prepare("DELETE FROM media_container_plans WHERE container_id = ?").bind(1, id).run();
    for (const auto& plan : plan_ids) {
        db_.prepare("INSERT OR IGNORE INTO media_container_plans (container_id, plan_id) VALUES (?, ?)")
            .bind(1, id)
            .bind(2, plan)
            .run();
    }
}

std::vector<media_container> media_store::query_containers(const std::string& sql,
                                                           const std::vector<std::string>& values)
{
    auto query = db_.prepare(sql);
    for (std::size_t index = 0; index < values.size(); ++index) {
        // Values are bound as text to parameters 1, 2 and so on, in their order.
        query.bind(static_cast<int>(index + 1), values[index]);
    }
    std::vector<media_container> found;
    while (query.step()) {
        media_container container;
        container.id = query.text(0);
        container.community_id = query.text(1);
        container.kind = kind_of(query.text(2));
        container.fields.name = query.text(3);
        container.fields.description = query.optional_text(4);
        container.fields.is_free = query.integer(5) != 0;
        container.fields.price_cents = optional_integer(query, 6);
        // Parsing without exceptions turns bad text into a discarded value, which fails is_object
        // and is replaced by an empty object, as is valid JSON that is not an object, such as an
        // array.
        container.fields.settings = nlohmann::json::parse(query.text(7), nullptr, false);
        if (!container.fields.settings.is_object()) container.fields.settings = nlohmann::json::object();
        container.cover_image_url = query.optional_text(8);
        container.created_at = query.integer(9);
        found.push_back(std::move(container));
    }
    // Plans are read in a second pass, after the container query has been stepped to its end. They
    // come back sorted by plan_id, not in the order they were saved.
    for (auto& container : found) {
        auto plans = db_.prepare("SELECT plan_id FROM media_container_plans WHERE container_id = ? ORDER BY plan_id");
        plans.bind(1, container.id);
        while (plans.step()) container.fields.plan_ids.push_back(plans.text(0));
    }
    return found;
}

std::optional<media_container> media_store::find(std::string_view id)
{
    auto found = query_containers("SELECT " + std::string{container_columns} + " FROM media_containers WHERE id = ?",
                                  {std::string{id}});
    // The id is the lookup key, so at most the first row is used.
    return found.empty() ? std::nullopt : std::optional{std::move(found.front())};
}

std::vector<media_container> media_store::containers(std::string_view community_id, media_kind kind)
{
    return query_containers("SELECT " + std::string{container_columns} +
                                " FROM media_containers WHERE community_id = ? AND kind = ? ORDER BY position",
                            {std::string{community_id}, std::string{media_kind_name(kind)}});
}

media_item media_store::add_item(media_item item, std::int64_t now_ms)
{
    // A caller-supplied id is kept.
    if (item.id.empty()) item.id = security::new_guid();
    // Any created_at the caller set is replaced by the time given.
    item.created_at = now_ms;
    auto insert = db_.prepare(
        "INSERT INTO media_items (id, container_id, uploaded_by, title, description, file_name, stored_name, "
        "content_type, file_size, image_url, video_id, media_status, playback_id, duration_ms, published_at, "
        "season_number, episode_number, episode_type, view_count, position, created_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "(SELECT COALESCE(MAX(position), 0) + 1 FROM media_items WHERE container_id = ?2), ?)");
    // Parameters 3 to 19 are the fields; position comes from the subquery over container 2, and
    // the last bare '?' becomes 20, which is where created_at is bound.
    insert.bind(1, item.id).bind(2, item.container_id);
    const auto next = bind_item_fields(insert, 3, item);
    insert.bind(next, now_ms);
    insert.run();
    // Read back so the caller sees the position the database chose.
    return *find_item(item.id);
}

void media_store::update_item(const media_item& item)
{
    auto change = db_.prepare(
        "UPDATE media_items SET uploaded_by = ?, title = ?, description = ?, file_name = ?, stored_name = ?, "
        "content_type = ?, file_size = ?, image_url = ?, video_id = ?, media_status = ?, playback_id = ?, "
        "duration_ms = ?, published_at = ?, season_number = ?, episode_number = ?, episode_type = ?, view_count = ? "
        "WHERE id = ?");
    // Fields take parameters 1 to 17 and the id takes 18. Container, position and created_at are
    // never changed here; positions change only through reorder.
    const auto next = bind_item_fields(change, 1, item);
    change.bind(next, item.id);
    change.run();
}

void media_store::remove_item(std::string_view id)
{
    db_.prepare("DELETE FROM media_items WHERE id = ?").bind(1, id).run();
}

std::vector<media_item> media_store::query_items(const std::string& where, std::string_view value)
{
    // The where text must hold exactly one '?' placeholder, which gets the value.
    auto query = db_.prepare("SELECT " + std::string{item_columns} + " FROM media_items WHERE " + where);
    query.bind(1, value);
    std::vector<media_item> found;
    while (query.step()) found.push_back(read_item(query));
    return found;
}

std::optional<media_item> media_store::find_item(std::string_view id)
{
    auto found = query_items("id = ?", id);
    return found.empty() ? std::nullopt : std::optional{std::move(found.front())};
}

std::vector<media_item> media_store::items(std::string_view container_id)
{
    // Items with equal positions fall back to creation order.
    return query_items("container_id = ? ORDER BY position, created_at", container_id);
}

std::int64_t media_store::item_count(std::string_view container_id)
{
    auto query = db_.prepare("SELECT COUNT(*) FROM media_items WHERE container_id = ?");
    query.bind(1, container_id);
    // COUNT always yields one row, so an empty container gives 0.
    query.step();
    return query.integer(0);
}

void media_store::reorder(std::string_view container_id, const std::vector<std::string>& item_ids)
{
    // Positions start at 1 and follow the list. An id that is not in this container matches no row
    // but still takes a number: with ["x", "b"] and x foreign, b gets 2. Items left out of the
    // list keep their old positions.
    std::int64_t position = 0;
    for (const auto& id : item_ids) {
        db_.prepare("UPDATE media_items SET position = ? WHERE id = ? AND container_id = ?")
            .bind(1, ++position)
            .bind(2, id)
            .bind(3, container_id)
            .run();
    }
}

void media_store::add_view(std::string_view id)
{
    // The increment happens inside the database in one statement, with no read and write back
    // here.
    db_.prepare("UPDATE media_items SET view_count = view_count + 1 WHERE id = ?").bind(1, id).run();
}

}  // namespace cloverhub::store
