#pragma once

#include <cstddef>

/// Bounds of file folders, photo albums and the video and podcast libraries.
namespace cloverhub::media::limits {

/// Largest file in a folder and largest album photo; the pages refuse bigger files before sending.
inline constexpr std::size_t max_file_bytes = 50 * 1024 * 1024;

/// Largest podcast episode's audio. The HTTP layer holds a request body whole in memory, as for
/// the video host's uploads, so this bounds the memory of every upload in flight.
inline constexpr std::size_t max_audio_bytes = 100 * 1024 * 1024;

/// Largest podcast or episode cover image.
inline constexpr std::size_t max_cover_bytes = 10 * 1024 * 1024;

/// Room for the multipart framing around an uploaded file.
inline constexpr std::size_t form_overhead = 64 * 1024;

/// Longest name of a folder, album or category, and title of a photo, video or episode, in characters.
inline constexpr std::size_t max_name_characters = 200;

/// Longest description, in characters.
inline constexpr std::size_t max_description_characters = 5000;

/// Longest short text of a podcast (author, language, iTunes category, episode type), in characters.
inline constexpr std::size_t max_label_characters = 100;

/// Most episodes one reorder may name.
inline constexpr std::size_t max_reorder_ids = 1000;

/// Largest season or episode number.
inline constexpr long long max_episode_number = 100000;

/// Longest video or episode that progress may report, in seconds (a day).
inline constexpr double max_media_seconds = 24.0 * 60 * 60;

/// Comments on one page of a video's comments when the client names no size, and the most it may ask.
inline constexpr int comment_page_size = 20;
inline constexpr int max_comment_page_size = 100;

/// Videos offered under "Up Next" on a video page.
inline constexpr std::size_t related_videos = 8;

/// Items that the home payload lists per kind; the counts are always whole.
inline constexpr int home_list_size = 50;

}  // namespace cloverhub::media::limits
