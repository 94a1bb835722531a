#pragma once

#include "service_context.hpp"
#include "video/video_store.hpp"

#include <filesystem>
#include <string>
#include <string_view>

// The service's own stand-in of an outside video host. A domain that attaches videos opens an
// upload for one of its things (a message, say), hands the client the one-time upload address,
// and hears through its listener when the video is processing and when it is ready to play.
namespace cloverhub::video {

/// Told when a video of its kind changes state: processing once the upload arrived, then ready
/// with its playback id. Runs on the service's thread; it may update its own rows and announce.
using state_listener = void (*)(service_context& context, const store::video_record& video);

/// Registers the listener of a subject kind, such as "message"; a domain that attaches videos
/// calls this when its routes are registered. Registering the same pair again changes nothing.
void on_state_change(std::string_view subject_kind, state_listener listener);

/// An upload waiting for its video.
struct opened_upload {
    std::string video_id;
    /// The one-time address the client PUTs the video to; it needs no other credential.
    std::string upload_url;
};

/// Opens an upload of the owner's video for a subject; joins the caller's transaction, if any.
[[nodiscard]] opened_upload open_upload(service_context& context, std::string_view owner_id,
                                        std::string_view subject_kind, std::string_view subject_id);

/// Returns the folder that holds the hosted videos' files.
[[nodiscard]] std::filesystem::path video_folder(const service_context& context);

/// Returns the address at which a ready video plays.
[[nodiscard]] std::string playback_url(const service_context& context, std::string_view playback_id);

/// Starts processing a video whose upload arrived: its listener hears "processing" now and
/// "ready" after the processing delay.
void begin_processing(service_context& context, const store::video_record& video);

/// Makes ready at once the videos that a stopped service left processing, since their files are
/// complete; call at start, after every domain registered its listener.
void finish_interrupted(service_context& context);

}  // namespace cloverhub::video
