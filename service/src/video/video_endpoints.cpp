#include "common/api_error.hpp"
#include "common/request_info.hpp"
#include "security/random.hpp"
#include "uploads/upload_store.hpp"
#include "video/byte_range.hpp"
#include "video/routes.hpp"
#include "video/video_host.hpp"
#include "video/video_limits.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;

// Random bytes in a playback id; as an address needs nothing else to play, it must not be guessable.
constexpr std::size_t playback_id_bytes = 24;
// Length of a playback id and of an upload token as URL-safe base64 text.
constexpr std::size_t playback_id_characters = playback_id_bytes * 4 / 3;
constexpr std::size_t upload_token_characters = (security::token_bytes * 4 + 2) / 3;
constexpr std::string_view playback_suffix = ".mp4";

bool is_base64url_of_length(std::string_view text, std::size_t length)
{
    return text.size() == length &&
           std::ranges::all_of(text, [](unsigned char c) { return std::isalnum(c) != 0 || c == '-' || c == '_'; });
}

bool is_video_type(std::optional<std::string_view> content_type)
{
    constexpr std::string_view prefix = "video/";
    return content_type && content_type->size() > prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), content_type->begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// The address itself is the credential, so every refusal before the upload is accepted says only
// what is wrong with the address.
store::video_record waiting_video(service_context& context, const route_context& route)
{
    const auto token = decode_segment(route.params.at("token"));
    if (!token || !is_base64url_of_length(*token, upload_token_characters)) {
        throw api_error{404, "Unknown upload address."};
    }
    auto video = store::video_store{context.db()}.find_by_token_digest(security::token_digest(*token));
    if (!video) {
        throw api_error{404, "Unknown upload address."};
    }
    if (video->state != store::video_state::uploading) {
        throw api_error{410, "This upload address has been used already."};
    }
    if (context.now_ms() > video->upload_expires_at) {
        throw api_error{410, "This upload address has expired."};
    }
    return std::move(*video);
}

api_response receive_upload(service_context& context, const route_context& route)
{
    auto video = waiting_video(context, route);
    // Some uploaders send the bare file without naming its type; a named type must be a video's.
    if (const auto type = route.request.header("Content-Type"); type && !is_video_type(type)) {
        throw api_error{415, "Send the video with a video/* Content-Type."};
    }
    if (route.request.body.empty()) {
        throw api_error{400, "The upload is empty."};
    }
    auto staged = uploads::upload_store{video::video_folder(context)}.stage(route.request.body, "mp4");
    if (!staged) {
        throw api_error{500, "The video could not be stored."};
    }
    if (const auto placed = staged->place(); !placed) {
        throw api_error{500, "The video could not be stored."};
    }
    const auto playback_id = security::new_token(playback_id_bytes);
    try {
        store::video_store{context.db()}.mark_processing(video.id, staged->name(), playback_id,
                                                         static_cast<std::int64_t>(route.request.body.size()));
    } catch (...) {
        staged->withdraw();
        throw;
    }
    video.state = store::video_state::processing;
    video.file_name = staged->name();
    video.playback_id = playback_id;
    video::begin_processing(context, video);
    return json_response(200, {{"success", true}, {"message", "Video received."}});
}

std::string read_bytes(const std::filesystem::path& path, std::uint64_t first, std::uint64_t count)
{
    std::ifstream in{path, std::ios::binary};
    std::string bytes(count, '\0');
    in.seekg(static_cast<std::streamoff>(first));
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    if (!in) {
        throw api_error{500, "The video could not be read."};
    }
    return bytes;
}

// Playback needs no sign-in, as at an outside host: the playback id is the unguessable part.
api_response play(service_context& context, const route_context& route)
{
    const auto file = decode_segment(route.params.at("file"));
    if (!file || !file->ends_with(playback_suffix)) {
        throw api_error{404, "Not found"};
    }
    const auto id = std::string_view{*file}.substr(0, file->size() - playback_suffix.size());
    // Only the pattern of a playback id is ever looked up, and the file name comes from the
    // database, so no address reaches outside the video folder.
    const auto video = is_base64url_of_length(id, playback_id_characters)
                           ? store::video_store{context.db()}.find_ready(id)
                           : std::nullopt;
    std::error_code error;
    const auto path = video ? video::video_folder(context) / *video->file_name : std::filesystem::path{};
    const auto size = video ? std::filesystem::file_size(path, error) : 0;
    if (!video || error) {
        throw api_error{404, "Not found"};
    }
    const auto range = video::read_range(route.request.header("Range"), size);
    if (std::holds_alternative<video::unsatisfiable>(range)) {
        auto refusal = error_response(416, "The requested range is outside the video.");
        refusal.set_header("Content-Range", "bytes */" + std::to_string(size));
        return refusal;
    }
    api_response response;
    response.set_header("Content-Type", "video/mp4");
    response.set_header("Accept-Ranges", "bytes");
    response.set_header("X-Content-Type-Options", "nosniff");
    if (const auto* span = std::get_if<video::byte_span>(&range)) {
        response.status = 206;
        response.set_header("Content-Range", "bytes " + std::to_string(span->first) + "-" + std::to_string(span->last) +
                                                 "/" + std::to_string(size));
        response.body = read_bytes(path, span->first, span->last - span->first + 1);
    } else {
        response.body = read_bytes(path, 0, size);
    }
    return response;
}

}  // namespace

void add_video_routes(router& routes, const context_ptr& context)
{
    const auto bind = context_binder(context);
    routes.add("PUT", "/video-uploads/{token}", bind(receive_upload), video::limits::max_video_bytes);
    routes.add("GET", "/videos/{file}", bind(play));
}

}  // namespace cloverhub::api
