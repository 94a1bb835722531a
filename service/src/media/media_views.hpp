#pragma once

#include "media/media_engagement_store.hpp"
#include "media/media_store.hpp"
#include "service_context.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

// The JSON forms of containers and their items.
namespace cloverhub::api {

/// Who a container's answer is for: the editors count every item, members only those they can play.
enum class media_audience { members, editors };

/// A container with its access fields, the kind's switches or texts and its item count. A locked
/// one keeps its name and count only, and says so in `isLocked`.
[[nodiscard]] nlohmann::json container_json(service_context& context, const store::media_container& container,
                                            bool locked, media_audience audience = media_audience::members);

/// Returns true when members can play the item: any file or photo, a ready video, and an episode
/// whose audio is in and whose publication time has come.
[[nodiscard]] bool is_playable(const service_context& context, store::media_kind kind, const store::media_item& item);

/// A file of a folder; the address downloads it with the viewer's media key.
[[nodiscard]] nlohmann::json file_json(service_context& context, const store::media_item& file,
                                       const std::string& media_key);

/// A photo of an album, at the service's current address.
[[nodiscard]] nlohmann::json photo_json(const service_context& context, const store::media_item& photo);

/// A library video as its editor and lists read it.
[[nodiscard]] nlohmann::json video_json(const store::media_item& video);

/// A podcast episode; the audio address plays it with the viewer's media key.
[[nodiscard]] nlohmann::json episode_json(service_context& context, const store::media_item& episode,
                                          const std::string& media_key);

/// A `Comment` on a library video.
[[nodiscard]] nlohmann::json media_comment_json(service_context& context, const store::media_comment& comment);

/// Seconds of a stored length in milliseconds, or null.
[[nodiscard]] nlohmann::json seconds_or_null(const std::optional<std::int64_t>& ms);

}  // namespace cloverhub::api
