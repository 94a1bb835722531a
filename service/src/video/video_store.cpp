/*
 * Maps rows of the videos table to video_record through one private query helper, which appends a
 * fixed WHERE fragment and binds at most one value. The finders return the first matching row or
 * nothing. open inserts a row in state uploading with the token digest and expiry. mark_processing
 * moves the row to 2 with its file name, playback id and size, and mark_ready moves it to 3. These
 * numbers in the SQL are the video_state values.
 */
#include "video/video_store.hpp"

#include "security/random.hpp"

namespace cloverhub::store {

// The where text is pasted into the SQL, so only fixed fragments from this class belong there;
// outside values go through the single ? placeholder.
std::vector<video_record> video_store::query(std::string_view where, std::optional<std::string_view> value)
{
    // The column order here must match the indices read below: 0 is id and 7 is playback_id.
    auto rows = db_.prepare(
        "SELECT id, owner_id, subject_kind, subject_id, upload_expires_at, status, file_name, playback_id "
        "FROM videos WHERE " +
        std::string{where});
    // With no value nothing is bound, so the fragment must then have no placeholder, as in
    // processing().
    if (value) rows.bind(1, *value);
    std::vector<video_record> videos;
    while (rows.step()) {
        videos.push_back({rows.text(0), rows.text(1), rows.text(2), rows.text(3), rows.integer(4),
                          static_cast<video_state>(rows.integer(5)), rows.optional_text(6), rows.optional_text(7)});
    }
    return videos;
}

video_record video_store::open(std::string_view owner_id, std::string_view subject_kind, std::string_view subject_id,
                               std::string_view token_digest, std::int64_t expires_at, std::int64_t now_ms)
{
    // The record is built in memory and returned without being read back; file_name and
    // playback_id start empty.
    video_record video{security::new_guid(),
                       std::string{owner_id},
                       std::string{subject_kind},
                       std::string{subject_id},
                       expires_at,
                       video_state::uploading,
                       std::nullopt,
                       std::nullopt};
    // created_at is written here but is not part of video_record or of the query columns.
    auto insert = db_.prepare(
        "INSERT INTO videos (id, owner_id, subject_kind, subject_id, upload_token_digest, upload_expires_at, status, "
        "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, video.id)
        .bind(2, video.owner_id)
        .bind(3, video.subject_kind)
        .bind(4, video.subject_id)
        .bind(5, token_digest)
        .bind(6, expires_at)
        .bind(7, static_cast<std::int64_t>(video_state::uploading))
        .bind(8, now_ms)
        .run();
    return video;
}

std::optional<video_record> video_store::find_by_token_digest(std::string_view digest)
{
    auto found = query("upload_token_digest = ?", digest);
    // There is no ORDER BY, so when several rows match, which one comes first is up to the
    // database.
    return found.empty() ? std::nullopt : std::optional{std::move(found.front())};
}

std::optional<video_record> video_store::find_ready(std::string_view playback_id)
{
    // Status 3 is ready, so a video that is still processing is not found by its playback id.
    auto found = query("playback_id = ? AND status = 3", playback_id);
    return found.empty() ? std::nullopt : std::optional{std::move(found.front())};
}

std::optional<video_record> video_store::find(std::string_view id)
{
    auto found = query("id = ?", id);
    return found.empty() ? std::nullopt : std::optional{std::move(found.front())};
}

std::vector<video_record> video_store::processing()
{
    // Status 2 is processing, the state that mark_processing sets.
    return query("status = 2", std::nullopt);
}

void video_store::mark_processing(std::string_view id, std::string_view file_name, std::string_view playback_id,
                                  std::int64_t size)
{
    // size is stored but is not read back by query.
    auto change = db_.prepare("UPDATE videos SET status = 2, file_name = ?, playback_id = ?, size = ? WHERE id = ?");
    change.bind(1, file_name).bind(2, playback_id).bind(3, size).bind(4, id).run();
}

void video_store::mark_ready(std::string_view id)
{
    auto change = db_.prepare("UPDATE videos SET status = 3 WHERE id = ?");
    change.bind(1, id).run();
}

}  // namespace cloverhub::store
