#include "common/api_error.hpp"
#include "common/authentication.hpp"
#include "common/request_info.hpp"
#include "common/views.hpp"
#include "uploads/multipart.hpp"
#include "uploads/routes.hpp"
#include "uploads/upload_helpers.hpp"

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;

constexpr std::size_t mebibyte = 1024 * 1024;
// Room for the multipart framing around the file itself.
constexpr std::size_t form_overhead = 64 * 1024;
// Uploaded names are never reused, so browsers may keep them for good.
constexpr std::string_view immutable_cache = "public, max-age=31536000, immutable";

/// What one upload endpoint accepts.
struct image_rule {
    std::size_t max_bytes;
    std::string_view too_large;
};

constexpr image_rule avatar_rule{5 * mebibyte, "File size exceeds 5MB limit."};
constexpr image_rule cover_rule{10 * mebibyte, "File size exceeds 10MB limit."};

// Every image form is read up to the largest image size, so that a file over
// its own endpoint's limit still gets that endpoint's message rather than a
// bare refusal of the connection.
constexpr std::size_t image_form_limit = 10 * mebibyte + form_overhead;

// Called after the record that points at the new image is written, in the upload's transaction,
// so that the record and the file are kept together or not at all.
api_response kept_image_answer(pending_upload& upload)
{
    auto answer = json_response(200, {{"success", true}, {"message", "Image uploaded."}, {"url", upload.url()}});
    upload.keep();
    return answer;
}

api_response user_image(service_context& context, const route_context& route, const image_rule& rule,
                        std::string_view field)
{
    const auto caller = require_identity(context, route.request);
    auto upload = stage_uploaded_image(context, route.request, caller.user_id, rule.max_bytes, rule.too_large);
    store::profile_update update;
    update.texts.emplace(std::string{field}, upload.url());
    store::user_store{context.db()}.update_profile(caller.user_id, update);
    return kept_image_answer(upload);
}

store::community_record administered(service_context& context, const route_context& route, const identity& caller)
{
    const auto key = decode_segment(route.params.at("communityId"));
    auto community = key ? store::community_store{context.db()}.find(*key) : std::nullopt;
    if (!community) {
        throw api_error{404, "Community not found."};
    }
    const auto role = store::community_store{context.db()}.role_of(community->id, caller.user_id);
    if (!role || *role < store::community_role::admin) {
        throw api_error{403, "Only the community's administrators can change its images."};
    }
    return std::move(*community);
}

api_response community_image(service_context& context, const route_context& route, const image_rule& rule,
                             std::string_view field)
{
    const auto caller = require_identity(context, route.request);
    const auto community = administered(context, route, caller);
    auto upload = stage_uploaded_image(context, route.request, caller.user_id, rule.max_bytes, rule.too_large);
    store::community_update update;
    update.texts.emplace(std::string{field}, upload.url());
    store::community_store{context.db()}.update(community.id, update);
    return kept_image_answer(upload);
}

api_response remove_banner(service_context& context, const route_context& route)
{
    const auto community = administered(context, route, require_identity(context, route.request));
    store::community_update update;
    update.texts.emplace("bannerUrl", std::nullopt);
    store::community_store{context.db()}.update(community.id, update);
    return json_response(200, {{"success", true}, {"message", "Banner removed."}});
}

api_response serve_upload(service_context& context, const route_context& route)
{
    const auto& name = route.params.at("name");
    auto bytes = context.uploads().read(name);
    if (!bytes) {
        throw api_error{404, "Not found"};
    }
    api_response response;
    response.set_header("Content-Type", std::string{uploads::upload_store::content_type_of(name)});
    response.set_header("X-Content-Type-Options", "nosniff");
    if (!uploads::upload_store::is_image_name(name)) {
        // Attached files of any type are downloaded, never shown inside the service's origin.
        response.set_header("Content-Disposition", "attachment");
    }
    response.set_header("Cache-Control", std::string{immutable_cache});
    response.body = std::move(*bytes);
    return response;
}

}  // namespace

void add_upload_routes(router& routes, const context_ptr& context)
{
    const auto upload = [&](std::string_view pattern, const image_rule& rule, std::string_view field, auto handler) {
        routes.add(
            "POST", pattern,
            [context, rule, field, handler](const route_context& route) {
                return handler(*context, route, rule, field);
            },
            image_form_limit);
    };
    upload("/api/user/profile-image", avatar_rule, "profileImageUrl", user_image);
    upload("/api/user/hero-image", cover_rule, "heroImageUrl", user_image);
    upload("/api/community/{communityId}/icon", avatar_rule, "iconUrl", community_image);
    upload("/api/community/{communityId}/banner", cover_rule, "bannerUrl", community_image);
    routes.add("DELETE", "/api/community/{communityId}/banner",
               [context](const route_context& route) { return remove_banner(*context, route); });
    routes.add("GET", "/uploads/{name}",
               [context](const route_context& route) { return serve_upload(*context, route); });
}

}  // namespace cloverhub::api
