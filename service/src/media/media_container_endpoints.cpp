/*
 * Registers the administrators' list, create, update and delete routes for folders, albums, video
 * categories and podcast categories from one table. Each route binds a row of the families table
 * to a shared handler, so the four kinds share code and differ only in path, id parameter and
 * response key names. Every handler requires an administrator before it reads the body. The
 * answers use the editors' view with nothing shown locked.
 */
#include "common/json_input.hpp"
#include "media/media_access.hpp"
#include "media/media_input.hpp"
#include "media/media_views.hpp"
#include "media/routes.hpp"

#include <array>

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;

/// Where the administrators manage one kind of container, and what its answers call it.
struct container_family {
    store::media_kind kind;
    std::string_view collection;
    std::string_view id_parameter;
    std::string_view list_name;
    std::string_view single_name;
};

// The video and podcast rows share the categoryId parameter and the categories key; only their
// collection paths keep their routes apart.
constexpr std::array<container_family, 4> families{{
    {store::media_kind::folder, "/files/folders", "folderId", "folders", "folder"},
    {store::media_kind::album, "/photo-albums", "albumId", "albums", "album"},
    {store::media_kind::video, "/video-library", "categoryId", "categories", "category"},
    {store::media_kind::podcast, "/podcast-library", "categoryId", "categories", "category"},
}};

api_response list(service_context& context, const route_context& route, const container_family& family)
{
    const auto admin = require_media_admin(context, route);
    auto out = nlohmann::json::array();
    // Every container is passed as not locked, since only administrators reach this list.
    for (const auto& container : store::media_store{context.db()}.containers(admin.community.id, family.kind)) {
        out.push_back(container_json(context, container, false, media_audience::editors));
    }
    return json_response(200, {{"success", true}, {std::string{family.list_name}, out}});
}

api_response create(service_context& context, const route_context& route, const container_family& family)
{
    const auto admin = require_media_admin(context, route);
    const json_input body{route.request};
    // No current container is given, so read_container requires a name and starts from default
    // fields.
    auto fields = read_container(context, body, admin.community.id, family.kind, std::nullopt);
    store::transaction work{context.db()};
    const auto container =
        store::media_store{context.db()}.create(admin.community.id, family.kind, std::move(fields), context.now_ms());
    work.commit();
    return json_response(
        200, {{"success", true},
              {"message", "Created."},
              {std::string{family.single_name}, container_json(context, container, false, media_audience::editors)}});
}

api_response update(service_context& context, const route_context& route, const container_family& family)
{
    const auto admin = require_media_admin(context, route);
    const auto current = path_container(context, route, admin, family.kind, family.id_parameter);
    const json_input body{route.request};
    // Passing the stored container lets fields that the body leaves out keep their values.
    const auto fields = read_container(context, body, admin.community.id, family.kind, current);
    store::transaction work{context.db()};
    store::media_store{context.db()}.update(current.id, fields);
    work.commit();
    return json_response(200, {{"success", true}, {"message", "Saved."}});
}

api_response remove(service_context& context, const route_context& route, const container_family& family)
{
    const auto admin = require_media_admin(context, route);
    const auto container = path_container(context, route, admin, family.kind, family.id_parameter);
    store::media_store{context.db()}.remove(container.id);
    return json_response(200, {{"success", true}, {"message", "Deleted."}});
}

}  // namespace

void add_media_container_routes(router& routes, const context_ptr& context)
{
    for (const auto& family : families) {
        const auto bind = [&](auto handler) -> route_handler {
            // The lambda holds family by reference, which stays valid because it points into the
            // static families array. It also shares the context pointer, so the context lives as
            // long as the routes.
            return [context, &family, handler](const route_context& route) { return handler(*context, route, family); };
        };
        // For the album row this gives /api/community/{communityId}/photo-albums and, with the id
        // appended below, /api/community/{communityId}/photo-albums/{albumId}.
        const auto base = "/api/community/{communityId}" + std::string{family.collection};
        const auto one = base + "/{" + std::string{family.id_parameter} + "}";
        routes.add("GET", base, bind(list));
        routes.add("POST", base, bind(create));
        routes.add("PUT", one, bind(update));
        routes.add("DELETE", one, bind(remove));
    }
}

}  // namespace cloverhub::api
