/*
 * Serves the administrators' podcast endpoints and the members' podcast and episode views. Each
 * handler first checks the caller's role with require_media_admin or require_media_member, then
 * resolves the category or episode from the path for that community and the podcast kind, and only
 * then reads or writes the media store. Uploads are staged first; keep is called only after the
 * store is updated and the answer is built. Episode answers carry the caller's media key so their
 * audio addresses play for that caller.
 */
#include "common/api_error.hpp"
#include "common/json_input.hpp"
#include "media/media_access.hpp"
#include "media/media_input.hpp"
#include "media/media_limits.hpp"
#include "media/media_links.hpp"
#include "media/media_types.hpp"
#include "media/media_uploads.hpp"
#include "media/media_views.hpp"
#include "media/routes.hpp"
#include "posts/post_views.hpp"

#include <set>

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;
namespace limits = media::limits;
using store::media_kind;

// An episode's audio state: none yet, or stored and ready to play.
constexpr std::int64_t audio_none = 0;
// Written by upload_audio; is_playable compares media_status with the video host's ready state, so
// episodes become playable through that check, not through this name.
constexpr std::int64_t audio_ready = 3;

store::media_item managed_episode(service_context& context, const route_context& route, const media_member& admin)
{
    // Resolves the episodeId path segment within the admin's community and the podcast kind, and
    // takes the item out of the result.
    return std::move(*path_item(context, route, admin, media_kind::podcast, "episodeId").item);
}

api_response cover_image(service_context& context, const route_context& route)
{
    const auto admin = require_media_admin(context, route);
    const auto category = path_container(context, route, admin, media_kind::podcast, "categoryId");
    // The image is staged before any store change. An oversized file is refused with the given
    // message and nothing is written.
    auto image = stage_named_image(context, route.request, admin.caller.user_id, limits::max_cover_bytes,
                                   "Image must be less than 10MB");
    store::media_store media{context.db()};
    // The category is read again after set_cover, so the answer shows the new cover and the
    // editors' full count.
    media.set_cover(category.id, image.upload.url());
    auto answer = json_response(
        200, {{"success", true},
              {"message", "Cover image uploaded."},
              {"category", container_json(context, *media.find(category.id), false, media_audience::editors)}});
    // keep is reached only after the store update and the answer both succeed; a throw before this
    // line leaves the upload unkept.
    image.upload.keep();
    return answer;
}

api_response list_episodes(service_context& context, const route_context& route)
{
    const auto admin = require_media_admin(context, route);
    const auto category = path_container(context, route, admin, media_kind::podcast, "categoryId");
    const auto key = media_key_for(context, admin.community.id, admin.caller.user_id);
    // Admins see every episode, drafts and unready audio included, unlike category_view for
    // members.
    auto episodes = nlohmann::json::array();
    for (const auto& episode : store::media_store{context.db()}.items(category.id)) {
        episodes.push_back(episode_json(context, episode, key));
    }
    return json_response(200, {{"success", true}, {"episodes", episodes}});
}

api_response create_episode(service_context& context, const route_context& route)
{
    const auto admin = require_media_admin(context, route);
    const auto category = path_container(context, route, admin, media_kind::podcast, "categoryId");
    const json_input body{route.request};
    store::media_item episode;
    episode.container_id = category.id;
    episode.uploaded_by = admin.caller.user_id;
    // A new episode must carry a title; on update the old one is kept when none is sent.
    read_title_and_description(body, episode, title_rule::required);
    read_episode_details(body, episode);
    // The store assigns the id and creation time, and the stored copy is what is returned.
    const auto stored = store::media_store{context.db()}.add_item(std::move(episode), context.now_ms());
    const auto key = media_key_for(context, admin.community.id, admin.caller.user_id);
    return json_response(
        200, {{"success", true}, {"message", "Episode created."}, {"episode", episode_json(context, stored, key)}});
}

api_response update_episode(service_context& context, const route_context& route)
{
    const auto admin = require_media_admin(context, route);
    const auto category = path_container(context, route, admin, media_kind::podcast, "categoryId");
    auto episode = managed_episode(context, route, admin);
    // The episode was found by id alone, so this makes sure it belongs to the category named in
    // the path; an episode from another podcast gets a 404.
    if (episode.container_id != category.id) {
        throw api_error{404, "Episode not found"};
    }
    const json_input body{route.request};
    read_title_and_description(body, episode, title_rule::kept);
    read_episode_details(body, episode);
    store::media_store{context.db()}.update_item(episode);
    return json_response(200, {{"success", true}, {"message", "Episode saved."}});
}

api_response delete_episode(service_context& context, const route_context& route)
{
    const auto admin = require_media_admin(context, route);
    // Deletion needs no category in the path; the episode is found by id within the admin's
    // community.
    store::media_store{context.db()}.remove_item(managed_episode(context, route, admin).id);
    return json_response(200, {{"success", true}, {"message", "Episode deleted."}});
}

api_response episode_cover(service_context& context, const route_context& route)
{
    const auto admin = require_media_admin(context, route);
    auto episode = managed_episode(context, route, admin);
    auto image = stage_named_image(context, route.request, admin.caller.user_id, limits::max_cover_bytes,
                                   "Image must be less than 10MB");
    // The cover is set on the loaded copy and saved whole with update_item, so other fields keep
    // their loaded values.
    episode.image_url = image.upload.url();
    store::media_store{context.db()}.update_item(episode);
    const auto key = media_key_for(context, admin.community.id, admin.caller.user_id);
    auto answer = json_response(
        200,
        {{"success", true}, {"message", "Cover image uploaded."}, {"episode", episode_json(context, episode, key)}});
    image.upload.keep();
    return answer;
}

api_response upload_audio(service_context& context, const route_context& route)
{
    const auto admin = require_media_admin(context, route);
    auto episode = managed_episode(context, route, admin);
    auto audio = stage_uploaded_file(context, route.request, admin.caller.user_id, limits::max_audio_bytes,
                                     "Audio file must be under 100MB");
    // The type is checked after staging. A refused file throws before keep, so it is never kept.
    if (!media::is_allowed_audio_type(audio.content_type)) {
        throw api_error{400, "\"" + audio.name + "\" is not an audio file podcast players can play."};
    }
    episode.file_name = audio.name;
    episode.stored_name = stored_name_of(audio.upload);
    episode.content_type = media::essence_of(audio.content_type);
    episode.file_size = audio.size;
    // Marks the audio ready at once. duration_ms is not set here and keeps whatever it held.
    episode.media_status = audio_ready;
    store::media_store{context.db()}.update_item(episode);
    auto answer = json_response(200, {{"success", true}, {"message", "Audio uploaded."}});
    audio.upload.keep();
    return answer;
}

api_response reset_audio(service_context& context, const route_context& route)
{
    const auto admin = require_media_admin(context, route);
    auto episode = managed_episode(context, route, admin);
    // Every audio field is cleared and the status returned to none, so episode_json gives no audio
    // address and is_playable no longer accepts the episode.
    episode.file_name.reset();
    episode.stored_name.reset();
    episode.content_type.reset();
    episode.file_size = 0;
    episode.duration_ms.reset();
    episode.media_status = audio_none;
    store::media_store{context.db()}.update_item(episode);
    return json_response(200, {{"success", true}, {"message", "Audio removed."}});
}

// The list must name every episode of the podcast once, so no episode is lost or counted twice.
api_response reorder(service_context& context, const route_context& route)
{
    const auto admin = require_media_admin(context, route);
    const auto category = path_container(context, route, admin, media_kind::podcast, "categoryId");
    const json_input body{route.request};
    // A missing field becomes JSON null, which the array check below turns into a 400.
    const auto& list = body.object().contains("episodeIds") ? body.object()["episodeIds"] : nlohmann::json{};
    store::media_store media{context.db()};
    std::set<std::string> current;
    for (const auto& episode : media.items(category.id)) current.insert(episode.id);
    std::vector<std::string> ids;
    std::set<std::string> seen;
    // A list longer than max_reorder_ids is not read at all, so ids stays empty and fails the
    // check below unless the podcast has no episodes.
    if (list.is_array() && list.size() <= limits::max_reorder_ids) {
        for (const auto& id : list) {
            // The walk stops at the first entry that is not a string, not an episode of this
            // podcast, or already seen, so ids holds only the valid prefix.
            if (!id.is_string() || !current.contains(id.get<std::string>()) ||
                !seen.insert(id.get<std::string>()).second) {
                break;
            }
            ids.push_back(id.get<std::string>());
        }
    }
    // All three checks are needed. For example, with episodes {a,b} the list ["a","b","x"] stops
    // at x with 2 ids, matching the 2 episodes, but the list length 3 differs, so it is refused.
    // The list ["b","a"] passes, and an empty array passes only for a podcast with no episodes.
    if (ids.size() != current.size() || !list.is_array() || list.size() != ids.size()) {
        throw api_error{400, "The field 'episodeIds' must list every episode of the podcast once."};
    }
    // The new positions are written inside one transaction, so a failure part way leaves the old
    // order intact.
    store::transaction work{context.db()};
    media.reorder(category.id, ids);
    work.commit();
    return json_response(200, {{"success", true}, {"message", "Episodes reordered."}});
}

api_response category_view(service_context& context, const route_context& route)
{
    const auto member = require_media_member(context, route);
    const auto category = path_container(context, route, member, media_kind::podcast, "categoryId");
    // A locked podcast is refused before any episode is read.
    require_unlocked(context, category, member);
    const auto key = media_key_for(context, member.community.id, member.caller.user_id);
    auto episodes = nlohmann::json::array();
    for (const auto& episode : store::media_store{context.db()}.items(category.id)) {
        // Members see only playable episodes, while admins also see drafts here. The count below
        // still uses the members' rule, so for an admin it can be smaller than the list.
        if (is_playable(context, media_kind::podcast, episode) || member.is_admin()) {
            episodes.push_back(episode_json(context, episode, key));
        }
    }
    // The category is built with the members' audience and locked set to false, since
    // require_unlocked has already passed.
    auto out = container_json(context, category, false);
    out["episodes"] = std::move(episodes);
    return json_response(200, {{"success", true}, {"category", out}});
}

api_response episode_view(service_context& context, const route_context& route)
{
    const auto member = require_media_member(context, route);
    const auto target = path_item(context, route, member, media_kind::podcast, "episodeId");
    require_unlocked(context, target.container, member);
    // An unplayable episode answers with the same 404 as an unknown one for non-admins, so drafts
    // cannot be detected.
    if (!is_playable(context, media_kind::podcast, *target.item) && !member.is_admin()) {
        throw api_error{404, "Episode not found"};
    }
    const auto key = media_key_for(context, member.community.id, member.caller.user_id);
    auto out = episode_json(context, *target.item, key);
    out["categoryName"] = target.container.fields.name;
    out["categoryCoverImageUrl"] = text_or_null(target.container.cover_image_url);
    return json_response(200, {{"success", true}, {"episode", out}});
}

}  // namespace

void add_podcast_routes(router& routes, const context_ptr& context)
{
    const auto bind = context_binder(context);
    const std::string base = "/api/community/{communityId}/podcast-library";
    // Upload routes get a body limit of the file cap plus room for the multipart form wrapping.
    const auto image_limit = limits::max_cover_bytes + limits::form_overhead;
    routes.add("POST", base + "/{categoryId}/cover-image", bind(cover_image), image_limit);
    routes.add("GET", base + "/{categoryId}/episodes", bind(list_episodes));
    routes.add("POST", base + "/{categoryId}/episodes", bind(create_episode));
    routes.add("PUT", base + "/{categoryId}/episodes/{episodeId}", bind(update_episode));
    // Routes that act on one episode take only episodeId; the category is found from the episode.
    routes.add("DELETE", base + "/episodes/{episodeId}", bind(delete_episode));
    routes.add("POST", base + "/episodes/{episodeId}/cover-image", bind(episode_cover), image_limit);
    routes.add("POST", base + "/episodes/{episodeId}/upload-audio", bind(upload_audio),
               limits::max_audio_bytes + limits::form_overhead);
    routes.add("POST", base + "/episodes/{episodeId}/reset-audio", bind(reset_audio));
    routes.add("PUT", base + "/{categoryId}/reorder-episodes", bind(reorder));
    routes.add("GET", base + "/{categoryId}/view", bind(category_view));
    routes.add("GET", base + "/episodes/{episodeId}/view", bind(episode_view));
}

}  // namespace cloverhub::api
