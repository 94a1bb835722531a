#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cloverhub::store {

/// Where a hosted video is in its life; the numbers are what clients read as `videoStatus`.
enum class video_state : std::int64_t { uploading = 1, processing = 2, ready = 3 };

/// A video of the service's own video host and the thing it belongs to, such as a message.
struct video_record {
    std::string id;
    std::string owner_id;
    /// What the video belongs to: a kind that a domain registered ("message") and that thing's id.
    std::string subject_kind;
    std::string subject_id;
    std::int64_t upload_expires_at = 0;
    video_state state = video_state::uploading;
    /// The stored file's name once the upload arrived.
    std::optional<std::string> file_name;
    /// Set once the upload arrived; announced only when the video is ready.
    std::optional<std::string> playback_id;
};

/// Videos of the service's own video host. Upload addresses are stored only as digests.
class video_store {
public:
    /// Works on the given database, which must outlive the store.
    explicit video_store(database& db) : db_(db) {}

    /// Records a video waiting for its upload under the digest of its upload token.
    video_record open(std::string_view owner_id, std::string_view subject_kind, std::string_view subject_id,
                      std::string_view token_digest, std::int64_t expires_at, std::int64_t now_ms);
    /// Finds the video whose upload token has this digest.
    [[nodiscard]] std::optional<video_record> find_by_token_digest(std::string_view digest);
    /// Finds a ready video by its playback id.
    [[nodiscard]] std::optional<video_record> find_ready(std::string_view playback_id);
    /// Records the arrived upload: the video is processing, with its file and playback id.
    void mark_processing(std::string_view id, std::string_view file_name, std::string_view playback_id,
                         std::int64_t size);
    /// Marks the video ready to play.
    void mark_ready(std::string_view id);
    /// Returns every video still processing, such as those a stopped service left behind.
    [[nodiscard]] std::vector<video_record> processing();
    /// Finds a video by id.
    [[nodiscard]] std::optional<video_record> find(std::string_view id);

private:
    [[nodiscard]] std::vector<video_record> query(std::string_view where, std::optional<std::string_view> value);

    database& db_;
};

}  // namespace cloverhub::store
