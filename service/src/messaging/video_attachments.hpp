#pragma once

#include "api_message.hpp"
#include "service_context.hpp"
#include "video/video_host.hpp"

#include <string>
#include <string_view>

// Videos attached to messages of rooms and direct conversations, hosted by the service's video host.
namespace cloverhub::api {

/// The kind under which the video host knows messages' videos.
inline constexpr std::string_view message_video_kind = "message";

/// Keeps a message's video state in step with the video host and announces the changed message
/// ("ReceiveMessage") to its room or conversation; a deleted message stays as it is.
void message_video_changed(service_context& context, const store::video_record& video);

/// Reads the text of a video message: the body's optional `content`, or the attachments-only
/// marker when there is none; throws 400 when the text is too long.
[[nodiscard]] std::string read_video_caption(const api_request& request);

/// The answer to a video upload: where to PUT the video, and the message that carries it.
[[nodiscard]] api_response video_upload_answer(const video::opened_upload& upload, std::string_view message_id);

}  // namespace cloverhub::api
