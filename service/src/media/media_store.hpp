#pragma once

#include "store/database.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// File folders, photo albums and the video and podcast categories of a community, which are all
// containers of items that are free or sold alike; their files, photos, videos and episodes.
namespace cloverhub::store {

/// What a container holds; stored by name.
enum class media_kind { folder, album, video, podcast };

/// Returns the stored name of a kind.
[[nodiscard]] std::string_view media_kind_name(media_kind kind);

/// A container's own fields, as its editor writes them.
struct media_container_fields {
    std::string name;
    std::optional<std::string> description;
    bool is_free = true;
    std::vector<std::string> plan_ids;
    std::optional<std::int64_t> price_cents;
    /// The kind's own switches and texts (video switches, podcast author and language).
    nlohmann::json settings = nlohmann::json::object();
};

/// A container as stored.
struct media_container {
    std::string id;
    std::string community_id;
    media_kind kind = media_kind::folder;
    media_container_fields fields;
    std::optional<std::string> cover_image_url;
    std::int64_t created_at = 0;
};

/// A file, photo, video or episode as stored. Which fields are used depends on the kind.
struct media_item {
    std::string id;
    std::string container_id;
    std::optional<std::string> uploaded_by;
    std::string title;
    std::optional<std::string> description;
    /// The name the uploader's file had: shown and offered on download, never used as a path.
    std::optional<std::string> file_name;
    /// The uploads store's own name of the file.
    std::optional<std::string> stored_name;
    std::optional<std::string> content_type;
    std::int64_t file_size = 0;
    /// The photo itself, a video's thumbnail or an episode's cover.
    std::optional<std::string> image_url;
    std::optional<std::string> video_id;
    /// The video state of a library video, or the audio state of an episode (0 none, 3 ready).
    std::int64_t media_status = 0;
    std::optional<std::string> playback_id;
    std::optional<std::int64_t> duration_ms;
    std::optional<std::int64_t> published_at;
    std::optional<std::int64_t> season_number;
    std::optional<std::int64_t> episode_number;
    std::optional<std::string> episode_type;
    std::int64_t view_count = 0;
    std::int64_t position = 0;
    std::int64_t created_at = 0;
};

/// Containers and their items.
class media_store {
public:
    /// Works on the given database, which must outlive the store.
    explicit media_store(database& db) : db_(db) {}

    /// Stores a new container after the community's others of its kind and returns it.
    media_container create(std::string_view community_id, media_kind kind, media_container_fields fields,
                           std::int64_t now_ms);
    /// Replaces a container's fields and plans.
    void update(std::string_view id, const media_container_fields& fields);
    /// Sets or clears a container's cover image.
    void set_cover(std::string_view id, const std::optional<std::string>& url);
    /// Deletes a container with its items.
    void remove(std::string_view id);
    /// Finds a container by id.
    [[nodiscard]] std::optional<media_container> find(std::string_view id);
    /// Returns the community's containers of a kind in their order.
    [[nodiscard]] std::vector<media_container> containers(std::string_view community_id, media_kind kind);

    /// Stores a new item at the end of its container; one without an id gets a new GUID.
    media_item add_item(media_item item, std::int64_t now_ms);
    /// Writes the item's fields back.
    void update_item(const media_item& item);
    /// Deletes an item.
    void remove_item(std::string_view id);
    /// Finds an item by id.
    [[nodiscard]] std::optional<media_item> find_item(std::string_view id);
    /// Returns a container's items in their order.
    [[nodiscard]] std::vector<media_item> items(std::string_view container_id);
    /// Returns how many items a container holds.
    [[nodiscard]] std::int64_t item_count(std::string_view container_id);
    /// Gives the items the positions of their order in the list.
    void reorder(std::string_view container_id, const std::vector<std::string>& item_ids);
    /// Counts one more view of an item.
    void add_view(std::string_view id);

private:
    void set_plans(std::string_view id, const std::vector<std::string>& plan_ids);
    [[nodiscard]] std::vector<media_container> query_containers(const std::string& sql,
                                                                const std::vector<std::string>& values);
    [[nodiscard]] std::vector<media_item> query_items(const std::string& where, std::string_view value);

    database& db_;
};

}  // namespace cloverhub::store
