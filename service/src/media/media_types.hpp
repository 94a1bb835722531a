#pragma once

#include <string>
#include <string_view>

// Which uploaded files the folders and podcasts take, by the type the uploader's browser declared.
// The declared type only sorts files: downloads are always served as attachments, never shown
// inside the service's origin, and audio is served as the type it was accepted as.
namespace cloverhub::media {

/// Returns true for documents, spreadsheets, presentations, archives, text, images, audio and
/// video; false for anything else, such as programs, scripts and pages that a browser would run.
[[nodiscard]] bool is_allowed_file_type(std::string_view content_type);

/// Returns true for the audio formats that podcast players take.
[[nodiscard]] bool is_allowed_audio_type(std::string_view content_type);

/// Returns the type in lower case, without parameters such as "; charset=utf-8".
[[nodiscard]] std::string essence_of(std::string_view content_type);

}  // namespace cloverhub::media
