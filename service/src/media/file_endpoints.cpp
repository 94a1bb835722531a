/*
 * Handles file folders: admins list, upload and delete files, members list folders and the files
 * of unlocked ones, and a browser downloads a file through a media-key address. List handlers
 * build file JSON with media_key_for, the caller's key in that community. The download route
 * resolves that key back to the member through media_key_owner_of. On each download it checks
 * membership, folder kind, community and lock again, then sends the stored bytes as an attachment.
 */
#include "common/api_error.hpp"
#include "common/request_info.hpp"
#include "media/media_access.hpp"
#include "media/media_limits.hpp"
#include "media/media_links.hpp"
#include "media/media_types.hpp"
#include "media/media_uploads.hpp"
#include "media/media_views.hpp"
#include "media/routes.hpp"

#include <cctype>

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;
namespace limits = media::limits;
using store::media_kind;

api_response folder_files(service_context& context, const route_context& route)
{
    const auto admin = require_media_admin(context, route);
    const auto folder = path_container(context, route, admin, media_kind::folder, "folderId");
    // The key is fetched once and reused for every file in the list.
    const auto key = media_key_for(context, admin.community.id, admin.caller.user_id);
    auto files = nlohmann::json::array();
    for (const auto& file : store::media_store{context.db()}.items(folder.id)) {
        files.push_back(file_json(context, file, key));
    }
    return json_response(200, {{"success", true}, {"files", files}});
}

api_response upload(service_context& context, const route_context& route)
{
    const auto admin = require_media_admin(context, route);
    const auto folder = path_container(context, route, admin, media_kind::folder, "folderId");
    // The file is staged before its type is checked; a rejected type throws before keep() is
    // called on the upload.
    auto file = stage_uploaded_file(context, route.request, admin.caller.user_id, limits::max_file_bytes,
                                    "File exceeds the 50MB size limit");
    if (!media::is_allowed_file_type(file.content_type)) {
        throw api_error{400, "Files of type " + file.content_type + " cannot be shared in folders."};
    }
    store::media_item item;
    item.container_id = folder.id;
    item.uploaded_by = admin.caller.user_id;
    item.title = file.name;
    item.file_name = file.name;
    item.stored_name = stored_name_of(file.upload);
    // Only what essence_of returns is stored, not the full content type given with the upload.
    item.content_type = media::essence_of(file.content_type);
    item.file_size = file.size;
    const auto stored = store::media_store{context.db()}.add_item(std::move(item), context.now_ms());
    auto answer = json_response(
        200, {{"success", true},
              {"message", "File uploaded."},
              {"file", file_json(context, stored, media_key_for(context, admin.community.id, admin.caller.user_id))}});
    // keep() comes after the stored row and the built response, so a failure in either skips it.
    file.upload.keep();
    return answer;
}

api_response delete_file(service_context& context, const route_context& route)
{
    const auto admin = require_media_admin(context, route);
    const auto target = path_item(context, route, admin, media_kind::folder, "fileId");
    store::media_store{context.db()}.remove_item(target.item->id);
    return json_response(200, {{"success", true}, {"message", "File deleted."}});
}

api_response member_folders(service_context& context, const route_context& route)
{
    const auto member = require_media_member(context, route);
    auto folders = nlohmann::json::array();
    for (const auto& folder : store::media_store{context.db()}.containers(member.community.id, media_kind::folder)) {
        // Every folder is listed, locked ones too, each with the is_locked result for this member.
        folders.push_back(
            container_json(context, folder, is_locked(context, folder, member.caller.user_id, member.role)));
    }
    return json_response(200, {{"success", true}, {"folders", folders}});
}

api_response member_folder_files(service_context& context, const route_context& route)
{
    const auto member = require_media_member(context, route);
    const auto folder = path_container(context, route, member, media_kind::folder, "folderId");
    // A locked folder ends the request in require_unlocked before any file is listed.
    require_unlocked(context, folder, member);
    const auto key = media_key_for(context, member.community.id, member.caller.user_id);
    auto files = nlohmann::json::array();
    for (const auto& file : store::media_store{context.db()}.items(folder.id)) {
        files.push_back(file_json(context, file, key));
    }
    return json_response(200, {{"success", true}, {"files", files}});
}

// Keeps the name readable for old clients (ASCII, no quotes or separators) and gives the exact
// name in the encoded form that current ones prefer.
std::string attachment_disposition(std::string_view name)
{
    std::string plain;
    // Each byte is tested with isalnum on its unsigned value; anything outside letters, digits,
    // dot, dash, underscore and space becomes an underscore, e.g. Q3 "final".pdf gives the plain
    // name Q3 _final_.pdf.
    for (const unsigned char c : name) {
        const bool kept = std::isalnum(c) != 0 || c == '.' || c == '-' || c == '_' || c == ' ';
        plain += kept ? static_cast<char>(c) : '_';
    }
    return "attachment; filename=\"" + plain + "\"; filename*=UTF-8''" + percent_encoded(name);
}

// Opened by the web browser, which has no bearer token: the media key in the address stands for
// the member, who must still belong to the community and may open the folder.
api_response download(service_context& context, const route_context& route)
{
    // Each lookup runs only when the one before succeeded, so a bad key, an unknown owner, a
    // caller who is no longer a member or an unknown file leaves the rest empty and ends in the
    // 404 below.
    const auto key = decode_segment(route.params.at("key"));
    const auto owner = key ? media_key_owner_of(context, *key) : std::nullopt;
    const auto role =
        owner ? store::community_store{context.db()}.role_of(owner->community_id, owner->user_id) : std::nullopt;
    const auto file_id = decode_segment(route.params.at("fileId"));
    store::media_store media{context.db()};
    const auto file = file_id && role ? media.find_item(*file_id) : std::nullopt;
    const auto folder = file ? media.find(file->container_id) : std::nullopt;
    // folder is set only when file, role and owner are, so owner is dereferenced only when
    // present. A file of another community, an item of an album or podcast, or one without stored
    // bytes all answer 404.
    if (!folder || folder->community_id != owner->community_id || folder->kind != media_kind::folder ||
        !file->stored_name) {
        throw api_error{404, "File not found"};
    }
    // The lock is checked with the member's current role, so access is judged at request time, not
    // when the link was made.
    if (is_locked(context, *folder, owner->user_id, role)) {
        throw api_error{403, "You do not have access to this folder"};
    }
    // Stored bytes that can no longer be read also answer 404.
    auto bytes = context.uploads().read(*file->stored_name);
    if (!bytes) {
        throw api_error{404, "File not found"};
    }
    api_response response;
    // The bytes are always sent as a generic binary attachment with nosniff, whatever the stored
    // content type, so the browser saves them rather than rendering them.
    response.set_header("Content-Type", "application/octet-stream");
    // A file with no stored name is offered as "file".
    response.set_header("Content-Disposition", attachment_disposition(file->file_name.value_or("file")));
    response.set_header("X-Content-Type-Options", "nosniff");
    // Nothing is cached, since the key in the address grants the access.
    response.set_header("Cache-Control", "private, no-store");
    response.body = std::move(*bytes);
    return response;
}

}  // namespace

void add_file_routes(router& routes, const context_ptr& context)
{
    const auto bind = context_binder(context);
    const std::string base = "/api/community/{communityId}/files";
    routes.add("GET", base + "/folders/{folderId}/files", bind(folder_files));
    routes.add("POST", base + "/folders/{folderId}/upload", bind(upload),
               limits::max_file_bytes + limits::form_overhead);
    routes.add("DELETE", base + "/{fileId}", bind(delete_file));
    routes.add("GET", base + "/member/folders", bind(member_folders));
    routes.add("GET", base + "/member/folders/{folderId}/files", bind(member_folder_files));
    // The download route sits outside /api and has no communityId; the community comes from the
    // key's owner.
    routes.add("GET", "/media/{key}/files/{fileId}", bind(download));
}

}  // namespace cloverhub::api
