/*
 * Builds the JSON shapes that the media endpoints return for containers (folders, albums, video
 * and podcast libraries) and their items, and decides which items count as playable for members.
 * container_json merges a container's stored settings into its base fields, then adds an item
 * count and a cover address; the count depends on the audience, so editors see every item and
 * members only those that is_playable accepts. The item builders read stored fields straight into
 * JSON, and fill defaults or nulls where a field is missing. Download and audio addresses take the
 * caller's media key.
 */
#include "media/media_views.hpp"

#include "commerce/billing_plan_views.hpp"
#include "common/views.hpp"
#include "media/media_links.hpp"
#include "posts/post_views.hpp"
#include "video/video_store.hpp"

#include <array>

namespace cloverhub::api {

namespace {

// The name under which each kind's lists and the home payload count a container's items.
constexpr std::array<std::string_view, 4> count_names{"fileCount", "photoCount", "videoCount", "episodeCount"};

nlohmann::json integer_or_null(const std::optional<std::int64_t>& value)
{
    // An empty optional becomes JSON null, not 0, so clients can tell a missing season or episode
    // number from a real zero.
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

nlohmann::json time_or_null(const std::optional<std::int64_t>& ms)
{
    // Stored times are epoch milliseconds; only a present value is turned into ISO text.
    return ms ? nlohmann::json(iso_time(*ms)) : nlohmann::json(nullptr);
}

// Photos are kept by their stored name, so their addresses follow the service wherever it runs.
std::optional<std::string> photo_url(const service_context& context, const store::media_item& photo)
{
    // Without a stored name the saved image_url is returned as it is, which may itself be empty.
    // With a stored name the address is rebuilt from the current public URL on every call.
    if (!photo.stored_name) return photo.image_url;
    return context.public_url() + "/uploads/" + *photo.stored_name;
}

// An album shows its own cover, else its first photo.
std::optional<std::string> album_cover(service_context& context, const store::media_container& album)
{
    // A set cover always wins. Otherwise the album's items are loaded only to read the first one,
    // so an empty album gives null.
    if (album.cover_image_url) return album.cover_image_url;
    const auto photos = store::media_store{context.db()}.items(album.id);
    return photos.empty() ? std::nullopt : photo_url(context, photos.front());
}

}  // namespace

nlohmann::json seconds_or_null(const std::optional<std::int64_t>& ms)
{
    // Divides as double so fractions survive; for example 90500 ms becomes 90.5 and 0 ms becomes
    // 0.0.
    return ms ? nlohmann::json(static_cast<double>(*ms) / 1000.0) : nlohmann::json(nullptr);
}

bool is_playable(const service_context& context, store::media_kind kind, const store::media_item& item)
{
    switch (kind) {
        // Videos compare their numeric status with the host's ready state, so any earlier or
        // failed state hides them.
        case store::media_kind::video: return item.media_status == static_cast<std::int64_t>(store::video_state::ready);
        case store::media_kind::podcast:
            // Episodes must be ready and already published. A missing published_at counts as 0,
            // which makes it published at once when the audio is ready.
            return item.media_status == static_cast<std::int64_t>(store::video_state::ready) &&
                   item.published_at.value_or(0) <= context.now_ms();
        // Every other kind, such as files and photos, is always playable.
        default: return true;
    }
}

nlohmann::json container_json(service_context& context, const store::media_container& container, bool locked,
                              media_audience audience)
{
    const auto& fields = container.fields;
    nlohmann::json out{
        {"id", container.id},
        {"communityId", container.community_id},
        {"name", fields.name},
        {"description", locked ? nlohmann::json(nullptr) : text_or_null(fields.description)},
        {"isFree", fields.is_free},
        {"isLocked", locked},
        {"planIds", fields.plan_ids},
        {"oneTimePurchasePrice",
         fields.price_cents ? nlohmann::json(dollars(*fields.price_cents)) : nlohmann::json(nullptr)},
        {"createdAt", iso_time(container.created_at)},
    };
    // update overwrites keys already in out, so a stored setting with the same name as a base
    // field replaces it. The count and the cover set below are written afterwards and so win over
    // any setting.
    out.update(fields.settings);
    // The kind's numeric value indexes count_names, so the order of that array has to follow the
    // order of media_kind's values.
    const auto kind = static_cast<std::size_t>(container.kind);
    store::media_store media{context.db()};
    std::int64_t count = 0;
    if (audience == media_audience::editors) {
        // Editors get the stored count without loading any items.
        count = media.item_count(container.id);
    } else {
        // Members get a count built from every item checked by is_playable, so drafts and unready
        // media are left out.
        for (const auto& item : media.items(container.id)) count += is_playable(context, container.kind, item) ? 1 : 0;
    }
    out[std::string{count_names[kind]}] = count;
    if (container.kind == store::media_kind::album) {
        // Only albums hide their cover when locked; the other kinds below report coverImageUrl
        // whether locked or not.
        out["coverPhotoUrl"] = locked ? nlohmann::json(nullptr) : text_or_null(album_cover(context, container));
    } else {
        out["coverImageUrl"] = text_or_null(container.cover_image_url);
    }
    return out;
}

nlohmann::json file_json(service_context& context, const store::media_item& file, const std::string& media_key)
{
    // The uploader is looked up only when one is recorded; a null name otherwise.
    const auto uploader = file.uploaded_by ? std::optional{writer_of(context, *file.uploaded_by)} : std::nullopt;
    return {
        {"id", file.id},
        {"folderId", file.container_id},
        {"fileName", file.file_name.value_or("File")},
        {"fileUrl", file_download_url(context, media_key, file.id)},
        {"fileSize", file.file_size},
        {"contentType", file.content_type.value_or("application/octet-stream")},
        {"createdAt", iso_time(file.created_at)},
        {"uploadedByName", uploader ? nlohmann::json(uploader->name) : nlohmann::json(nullptr)},
    };
}

nlohmann::json photo_json(const service_context& context, const store::media_item& photo)
{
    return {
        {"id", photo.id},
        {"albumId", photo.container_id},
        {"fileUrl", text_or_null(photo_url(context, photo))},
        {"fileName", photo.file_name.value_or("Photo")},
        {"fileSize", photo.file_size},
        {"title", text_or_null(photo.title.empty() ? std::nullopt : std::optional{photo.title})},
        {"description", text_or_null(photo.description)},
        {"createdAt", iso_time(photo.created_at)},
    };
}

nlohmann::json video_json(const store::media_item& video)
{
    // The playback id is exposed only in the ready state, so players never get an id for a video
    // still processing.
    const bool ready = video.media_status == static_cast<std::int64_t>(store::video_state::ready);
    return {
        {"id", video.id},
        {"categoryId", video.container_id},
        {"title", video.title},
        {"description", text_or_null(video.description)},
        {"videoStatus", video.media_status},
        {"muxPlaybackId", ready ? text_or_null(video.playback_id) : nlohmann::json(nullptr)},
        {"videoDuration", seconds_or_null(video.duration_ms)},
        {"videoThumbnailUrl", text_or_null(video.image_url)},
        {"thumbnailUrl", text_or_null(video.image_url)},
        {"viewCount", video.view_count},
        {"position", video.position},
        {"createdAt", iso_time(video.created_at)},
    };
}

nlohmann::json episode_json(service_context& context, const store::media_item& episode, const std::string& media_key)
{
    // The audio address exists only once a file has been stored, whatever audioStatus says.
    const bool has_audio = episode.stored_name.has_value();
    return {
        {"id", episode.id},
        {"categoryId", episode.container_id},
        {"title", episode.title},
        {"description", text_or_null(episode.description)},
        {"publishedAt", time_or_null(episode.published_at)},
        {"seasonNumber", integer_or_null(episode.season_number)},
        {"episodeNumber", integer_or_null(episode.episode_number)},
        {"episodeType", text_or_null(episode.episode_type)},
        {"coverImageUrl", text_or_null(episode.image_url)},
        {"audioStatus", episode.media_status},
        {"audioUrl",
         has_audio ? nlohmann::json(episode_audio_url(context, media_key, episode.id)) : nlohmann::json(nullptr)},
        {"audioContentType", text_or_null(episode.content_type)},
        {"audioFileSize", episode.file_size},
        {"audioDuration", seconds_or_null(episode.duration_ms)},
        {"muxPlaybackId", nullptr},
        {"position", episode.position},
        {"createdAt", iso_time(episode.created_at)},
    };
}

// The media comment is copied into a comment_record marked as a post subject, with the item id in
// the subject's place, so post_comment_json can render it.
nlohmann::json media_comment_json(service_context& context, const store::media_comment& comment)
{
    // Shown exactly like a post's comment, so the pages share one comment list.
    return post_comment_json(
        context, store::comment_record{comment.id, store::engagement_subject::post, comment.item_id, comment.author_id,
                                       comment.content, comment.created_at});
}

}  // namespace cloverhub::api
