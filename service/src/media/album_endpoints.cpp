/*
 * Handles photo albums: admins list, upload, edit and delete photos, and members view an unlocked
 * album with its photos. Each handler starts with require_media_admin or require_media_member.
 * path_container then checks that albumId names an album of that community before any photo is
 * touched. photos_of turns the album's stored items into JSON through photo_json, and
 * add_album_routes registers the handlers, giving uploads a larger body limit.
 */
#include "common/api_error.hpp"
#include "common/json_input.hpp"
#include "media/media_access.hpp"
#include "media/media_input.hpp"
#include "media/media_limits.hpp"
#include "media/media_uploads.hpp"
#include "media/media_views.hpp"
#include "media/routes.hpp"
#include "posts/post_views.hpp"

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;
namespace limits = media::limits;
using store::media_kind;

// Lists every stored item of the container in the order the store returns them; an empty album
// gives an empty array.
nlohmann::json photos_of(service_context& context, const store::media_container& album)
{
    auto photos = nlohmann::json::array();
    for (const auto& photo : store::media_store{context.db()}.items(album.id))
        photos.push_back(photo_json(context, photo));
    return photos;
}

api_response album_photos(service_context& context, const route_context& route)
{
    const auto admin = require_media_admin(context, route);
    const auto album = path_container(context, route, admin, media_kind::album, "albumId");
    return json_response(200, {{"success", true}, {"photos", photos_of(context, album)}});
}

api_response upload(service_context& context, const route_context& route)
{
    const auto admin = require_media_admin(context, route);
    const auto album = path_container(context, route, admin, media_kind::album, "albumId");
    // The image is read from the request under the same per-file byte limit that the route's body
    // limit is built from, and is staged for this admin.
    auto file = stage_named_image(context, route.request, admin.caller.user_id, limits::max_file_bytes,
                                  "File exceeds the 50MB size limit");
    store::media_item photo;
    photo.container_id = album.id;
    photo.uploaded_by = admin.caller.user_id;
    photo.file_name = file.name;
    // The row takes the stored name of the staged file, so the photo points at the bytes just
    // staged.
    photo.stored_name = stored_name_of(file.upload);
    photo.content_type = file.content_type;
    photo.file_size = file.size;
    const auto stored = store::media_store{context.db()}.add_item(std::move(photo), context.now_ms());
    auto answer =
        json_response(200, {{"success", true}, {"message", "Photo uploaded."}, {"photo", photo_json(context, stored)}});
    // keep() runs only after the row is stored and the response built; if either step throws
    // first, keep() is never called on the staged upload.
    file.upload.keep();
    return answer;
}

api_response update_photo(service_context& context, const route_context& route)
{
    const auto admin = require_media_admin(context, route);
    const auto album = path_container(context, route, admin, media_kind::album, "albumId");
    auto target = path_item(context, route, admin, media_kind::album, "photoId");
    // path_item finds the photo by its own id, so this check rejects a photo that exists but
    // belongs to another album of the community.
    if (target.container.id != album.id) {
        throw api_error{404, "Photo not found"};
    }
    auto photo = std::move(*target.item);
    const json_input body{route.request};
    // The title may be left out for a photo; the moved-out item is updated in place and then
    // written back whole.
    read_title_and_description(body, photo, title_rule::optional);
    store::media_store{context.db()}.update_item(photo);
    return json_response(200, {{"success", true}, {"message", "Photo saved."}});
}

api_response delete_photo(service_context& context, const route_context& route)
{
    const auto admin = require_media_admin(context, route);
    const auto target = path_item(context, route, admin, media_kind::album, "photoId");
    store::media_store{context.db()}.remove_item(target.item->id);
    return json_response(200, {{"success", true}, {"message", "Photo deleted."}});
}

api_response album_view(service_context& context, const route_context& route)
{
    const auto member = require_media_member(context, route);
    const auto album = path_container(context, route, member, media_kind::album, "albumId");
    // Members get the album only when it is not locked for them; admins list photos through
    // album_photos instead.
    require_unlocked(context, album, member);
    return json_response(200, {{"success", true},
                               {"album",
                                {{"id", album.id},
                                 {"name", album.fields.name},
                                 {"description", text_or_null(album.fields.description)},
                                 {"photos", photos_of(context, album)}}}});
}

}  // namespace

void add_album_routes(router& routes, const context_ptr& context)
{
    const auto bind = context_binder(context);
    const std::string base = "/api/community/{communityId}/photo-albums";
    routes.add("GET", base + "/{albumId}/photos", bind(album_photos));
    // The body limit allows the largest file plus form_overhead for the multipart framing around
    // it.
    routes.add("POST", base + "/{albumId}/upload", bind(upload), limits::max_file_bytes + limits::form_overhead);
    routes.add("PUT", base + "/{albumId}/photos/{photoId}", bind(update_photo));
    routes.add("DELETE", base + "/photos/{photoId}", bind(delete_photo));
    routes.add("GET", base + "/{albumId}/view", bind(album_view));
}

}  // namespace cloverhub::api
