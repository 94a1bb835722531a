/*
 * Serves the welcome-page editing endpoints of a community, each open only to its administrators,
 * and follows the videos uploaded for those pages. Handlers first check the caller's role, then
 * load the page named in the address through managed_page, which hides pages of other communities,
 * and read or write it through welcome_page_store. Uploading gets an address from the video host
 * and records the new video on the page as uploading; later changes the host reports reach
 * welcome_video_changed, registered together with the routes, which stores the state and, once
 * ready, the playback id.
 */
#include "commerce/billing_plan_store.hpp"
#include "common/api_error.hpp"
#include "common/json_input.hpp"
#include "common/request_info.hpp"
#include "community/community_access.hpp"
#include "community/routes.hpp"
#include "community/welcome_page_store.hpp"
#include "posts/post_limits.hpp"
#include "video/video_host.hpp"

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;
using store::community_role;

constexpr std::string_view admins_only = "Only the community's administrators can edit its welcome pages.";
// The kind under which the video host knows welcome pages' videos.
constexpr std::string_view welcome_video_kind = "welcome-page";

nlohmann::json welcome_page_json(const store::welcome_page_record& page)
{
    return {{"id", page.id},
            {"communityId", page.community_id},
            {"planId", page.plan_id ? nlohmann::json(*page.plan_id) : nlohmann::json(nullptr)},
            {"content", page.content},
            {"isEnabled", page.is_enabled},
            {"updatedAt", page.updated_at},
            {"videoStatus", page.video_status},
            {"muxPlaybackId", page.playback_id ? nlohmann::json(*page.playback_id) : nlohmann::json(nullptr)}};
}

// The page named in the address, which must belong to the community the caller administers.
store::welcome_page_record managed_page(service_context& context, const route_context& route,
                                        const community_access& access)
{
    // An id that does not decode, one with no page and a page of another community all give the
    // same 404, so callers cannot tell them apart.
    const auto key = decode_segment(route.params.at("welcomePageId"));
    const auto page = key ? store::welcome_page_store{context.db()}.find(*key) : std::nullopt;
    if (!page || page->community_id != access.community.id) {
        throw api_error{404, "Welcome page not found."};
    }
    return *page;
}

api_response list_pages(service_context& context, const route_context& route)
{
    const auto access = require_community_role(context, route, community_role::admin, admins_only);
    auto pages = nlohmann::json::array();
    for (const auto& page : store::welcome_page_store{context.db()}.all(access.community.id)) {
        pages.push_back(welcome_page_json(page));
    }
    return json_response(200, {{"success", true}, {"welcomePages", std::move(pages)}});
}

// The page of a plan, or without planId the one for visitors and free members.
api_response get_or_create(service_context& context, const route_context& route)
{
    const auto access = require_community_role(context, route, community_role::admin, admins_only);
    auto plan_id = query_parameter(route.request, "planId");
    // An empty planId means the same as none: the page for visitors and free members.
    if (plan_id && plan_id->empty()) plan_id.reset();
    if (plan_id) {
        const auto plan = store::billing_plan_store{context.db()}.find(*plan_id);
        // A plan of another community is refused with 404 just like an unknown one.
        if (!plan || plan->community_id != access.community.id) {
            throw api_error{404, "Plan not found."};
        }
    }
    const auto page =
        store::welcome_page_store{context.db()}.get_or_create(access.community.id, plan_id, context.now_ms());
    return json_response(200, {{"success", true}, {"welcomePage", welcome_page_json(page)}});
}

api_response update_page(service_context& context, const route_context& route)
{
    const auto access = require_community_role(context, route, community_role::admin, admins_only);
    const auto page = managed_page(context, route, access);
    store::welcome_page_store pages{context.db()};
    const json_input body{route.request};
    // Fields left out of the body keep the page's current values, so a request may change the
    // content alone or the enabled flag alone.
    const auto content = body.optional_string("content").value_or(page.content);
    if (content.size() > posts::limits::max_content_bytes) {
        throw api_error{413, "The welcome page is too long."};
    }
    const auto enabled = body.optional_bool("isEnabled").value_or(page.is_enabled);
    pages.update(page.id, content, enabled, context.now_ms());
    // The page is read back after the update so the response shows the stored updatedAt.
    return json_response(200, {{"success", true}, {"welcomePage", welcome_page_json(*pages.find(page.id))}});
}

// A new address replaces any video the page had: the old one is gone from the page at once.
api_response video_upload_url(service_context& context, const route_context& route)
{
    const auto access = require_community_role(context, route, community_role::admin, admins_only);
    const auto page = managed_page(context, route, access);
    // Opening the upload and recording it on the page happen inside one transaction, committed
    // only once both have returned.
    store::transaction work{context.db()};
    const auto upload = video::open_upload(context, access.caller.user_id, welcome_video_kind, page.id);
    // The new video id replaces the old one and the playback id is cleared, so the page shows no
    // video until the host reports this upload ready.
    store::welcome_page_store{context.db()}.set_video(
        page.id, upload.video_id, static_cast<std::int64_t>(store::video_state::uploading), std::nullopt);
    work.commit();
    return json_response(200, {{"success", true}, {"uploadUrl", upload.upload_url}});
}

// The video host learns of the upload itself, so the client's word that it finished changes nothing.
api_response video_upload_complete(service_context& context, const route_context& route)
{
    const auto access = require_community_role(context, route, community_role::admin, admins_only);
    (void)managed_page(context, route, access);
    return json_response(200, {{"success", true}});
}

api_response reset_video(service_context& context, const route_context& route)
{
    const auto access = require_community_role(context, route, community_role::admin, admins_only);
    const auto page = managed_page(context, route, access);
    store::welcome_page_store{context.db()}.set_video(page.id, std::nullopt, 0, std::nullopt);
    return json_response(200, {{"success", true}, {"message", "Video removed."}});
}

// Only the page's current upload counts: one that was reset or replaced and finishes late changes nothing.
void welcome_video_changed(service_context& context, const store::video_record& video)
{
    store::welcome_page_store pages{context.db()};
    const auto page = pages.find(video.subject_id);
    // Comparing the video id drops reports for uploads that are no longer the page's own;
    // subject_id is the page id given to open_upload.
    if (!page || page->video_id != video.id) return;
    const bool ready = video.state == store::video_state::ready;
    // The playback id is kept only in the ready state; any other state clears it.
    pages.set_video(page->id, video.id, static_cast<std::int64_t>(video.state),
                    ready ? video.playback_id : std::nullopt);
}

}  // namespace

void add_welcome_page_routes(router& routes, const context_ptr& context)
{
    const auto bind = context_binder(context);
    const std::string base = "/api/community/{communityId}/welcome-pages";
    routes.add("GET", base, bind(list_pages));
    routes.add("GET", base + "/edit", bind(get_or_create));
    // The body may be up to four times the content limit, so an overlong content still reaches
    // update_page and gets its 413 there.
    routes.add("PUT", base + "/{welcomePageId}", bind(update_page), 4 * posts::limits::max_content_bytes);
    routes.add("POST", base + "/{welcomePageId}/upload-url", bind(video_upload_url));
    routes.add("POST", base + "/{welcomePageId}/upload-complete", bind(video_upload_complete));
    routes.add("POST", base + "/{welcomePageId}/reset-video", bind(reset_video));
    // Videos of kind welcome-page are routed to welcome_video_changed whenever their state
    // changes.
    video::on_state_change(welcome_video_kind, welcome_video_changed);
}

}  // namespace cloverhub::api
