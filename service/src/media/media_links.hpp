#pragma once

#include "service_context.hpp"

#include <optional>
#include <string>
#include <string_view>

// Addresses that open a member's media outside the signed-in client: podcast players fetch the
// private feed and its audio, and the desktop hands file downloads to the web browser. Neither
// carries the member's bearer token, so the address holds a media key of its own: one per member
// and community, replaced on request, which makes every older address stop working.
namespace cloverhub::api {

/// Whose key an address carries.
struct media_key_owner {
    std::string community_id;
    std::string user_id;
};

/// Returns the member's media key in the community, making one on first use.
[[nodiscard]] std::string media_key_for(service_context& context, std::string_view community_id,
                                        std::string_view user_id);

/// Replaces the member's media key and returns the new one.
[[nodiscard]] std::string regenerate_media_key(service_context& context, std::string_view community_id,
                                               std::string_view user_id);

/// Returns whose key this is; nothing for a key that is malformed, unknown or replaced.
[[nodiscard]] std::optional<media_key_owner> media_key_owner_of(service_context& context, std::string_view key);

/// Address that downloads a file of a folder.
[[nodiscard]] std::string file_download_url(const service_context& context, std::string_view key,
                                            std::string_view file_id);

/// Address of an episode's audio.
[[nodiscard]] std::string episode_audio_url(const service_context& context, std::string_view key,
                                            std::string_view episode_id);

/// Address of a podcast category's private RSS feed.
[[nodiscard]] std::string podcast_feed_url(const service_context& context, std::string_view key,
                                           std::string_view category_id);

/// Percent-encodes every byte but letters, digits, "-", "_", "." and "~", for a query value or an
/// encoded header parameter.
[[nodiscard]] std::string percent_encoded(std::string_view text);

}  // namespace cloverhub::api
