#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cloverhub::store {

/// A post's status as clients send and read it. A published post whose publication time lies
/// ahead is scheduled.
enum class post_status : std::int64_t { draft = 0, published = 1, archived = 2 };

/// What the editor writes of a post.
struct post_fields {
    std::string title;
    std::string excerpt;
    /// Rich text, stored as given: making it safe to show is the renderer's job.
    std::string content;
    std::optional<std::string> hero_image_url;
    std::optional<std::string> hero_video_url;
    bool is_free = true;
    /// Plans that unlock a post that is not free.
    std::vector<std::string> plan_ids;
    std::optional<std::int64_t> price_cents;
    post_status status = post_status::draft;
    std::optional<std::int64_t> published_at;
    bool comments_enabled = true;
};

/// A community post as stored.
struct post_record {
    std::string id;
    std::string community_id;
    std::string author_id;
    /// Unique within the community, made from the title.
    std::string slug;
    post_fields fields;
    /// The post's current upload at the video host, if any.
    std::optional<std::string> video_id;
    /// 0 none, 1 uploading, 2 processing, 3 ready.
    std::int64_t video_status = 0;
    /// Set once the video is ready.
    std::optional<std::string> mux_playback_id;
    std::int64_t view_count = 0;
    std::int64_t created_at = 0;
    std::int64_t updated_at = 0;

    /// Returns true when members may see it at the given time: published, and not ahead of it.
    [[nodiscard]] bool is_live(std::int64_t now_ms) const
    {
        return fields.status == post_status::published && fields.published_at && *fields.published_at <= now_ms;
    }
};

/// Which posts one page of the administrators' list shows.
struct post_filter {
    /// Matched literally against the title, ignoring case.
    std::string search;
    std::optional<post_status> status;
    std::int64_t offset = 0;
    std::int64_t limit = 20;
};

/// One page of posts and how many match in all.
struct post_page {
    std::vector<post_record> posts;
    std::int64_t total_count = 0;
};

/// Community posts with the plans that unlock them.
class post_store {
public:
    /// Works on the given database, which must outlive the store.
    explicit post_store(database& db) : db_(db) {}

    /// Stores a new post with a slug of its own made from the title.
    post_record create(std::string_view community_id, std::string_view author_id, const post_fields& fields,
                       std::int64_t now_ms);
    /// Replaces what the editor writes. A post never published yet takes a new slug from a new title;
    /// after that its address stays.
    post_record update(const post_record& current, const post_fields& fields, std::int64_t now_ms);
    /// Deletes a post with its comments and reactions.
    void remove(std::string_view id);

    /// Finds a post by id.
    [[nodiscard]] std::optional<post_record> find(std::string_view id);
    /// Finds a community's post by slug, ignoring case.
    [[nodiscard]] std::optional<post_record> find_by_slug(std::string_view community_id, std::string_view slug);

    /// Returns live posts, newest publication first.
    [[nodiscard]] std::vector<post_record> live(std::string_view community_id, std::int64_t now_ms, std::int64_t offset,
                                                std::int64_t limit);
    /// Returns how many posts are live.
    [[nodiscard]] std::int64_t live_count(std::string_view community_id, std::int64_t now_ms);
    /// Returns one page of every post of the community, newest first.
    [[nodiscard]] post_page list(std::string_view community_id, const post_filter& filter);

    /// Counts one more view.
    void add_view(std::string_view id);
    /// Sets the post's video: its upload at the video host, its state and, once ready, its playback id.
    void set_video(std::string_view id, const std::optional<std::string>& video_id, std::int64_t status,
                   const std::optional<std::string>& playback_id);

private:
    [[nodiscard]] std::vector<post_record> query(const std::string& where_and_order,
                                                 const std::vector<std::variant<std::string, std::int64_t>>& values);
    [[nodiscard]] std::string unique_slug(std::string_view community_id, std::string_view title,
                                          std::string_view except_id);
    void write_plans(std::string_view post_id, const post_fields& fields);

    database& db_;
};

}  // namespace cloverhub::store
