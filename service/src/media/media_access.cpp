/*
 * Decides who reaches a community's media and which container or item a route names. A handler
 * first calls require_media_member or require_media_admin, which check the caller, then the
 * community, then the role. It then calls path_container or path_item to resolve ids inside that
 * community and kind, and require_unlocked when the content is opened. Error texts come from a
 * per-kind table.
 */
#include "media/media_access.hpp"

#include "common/api_error.hpp"
#include "common/content_gate.hpp"
#include "common/request_info.hpp"

#include <array>

namespace cloverhub::api {

namespace {

/// What a member is told about a container or an item of one kind.
struct kind_texts {
    std::string_view container_missing;
    std::string_view item_missing;
    /// The pages send a member to the upgrade page on a 403, so the text names the way out.
    std::string_view locked;
};

// Rows are read by the numeric value of media_kind, so they must stay in the order of that enum's
// values, and a new kind needs a new row here.
constexpr std::array<kind_texts, 4> texts{{
    {"Folder not found", "File not found", "You do not have access to this folder"},
    {"Album not found", "Photo not found", "Upgrade your membership to view this album."},
    {"Video category not found", "Video not found", "Upgrade your membership to access these videos."},
    {"Podcast not found", "Episode not found", "Upgrade your membership to listen to this podcast."},
}};

const kind_texts& texts_of(store::media_kind kind)
{
    return texts[static_cast<std::size_t>(kind)];
}

}  // namespace

media_member require_media_member(service_context& context, const route_context& route)
{
    // The identity check runs first, so a caller without an identity is refused before the
    // community is looked up.
    auto caller = require_identity(context, route.request);
    const auto key = decode_segment(route.params.at("communityId"));
    store::community_store communities{context.db()};
    // A segment that does not decode is treated like an unknown community and gets the same 404.
    auto community = key ? communities.find(*key) : std::nullopt;
    if (!community) {
        throw api_error{404, "Community not found."};
    }
    const auto role = communities.role_of(community->id, caller.user_id);
    if (!role) {
        throw api_error{403, "Join the community to see its files and media."};
    }
    return {std::move(caller), std::move(*community), *role};
}

media_member require_media_admin(service_context& context, const route_context& route)
{
    auto member = require_media_member(context, route);
    if (!member.is_admin()) {
        throw api_error{403, "Only the community's administrators can change its files and media."};
    }
    return member;
}

bool is_locked(service_context& context, const store::media_container& container,
               const std::optional<std::string>& user_id, std::optional<store::community_role> role)
{
    // The cases run in order. A free container opens for any member. A visitor or non-member is
    // locked even out of free ones. An administrator or higher opens everything. Anyone else needs
    // one of the container's plans. For example, a free album is locked to a visitor with no role
    // but open to a plain member.
    if (container.fields.is_free && role) return false;
    if (!user_id || !role) return true;
    if (*role >= store::community_role::admin) return false;
    return !holds_one_of(context, container.community_id, *user_id, container.fields.plan_ids);
}

store::media_container path_container(service_context& context, const route_context& route, const media_member& member,
                                      store::media_kind kind, std::string_view parameter)
{
    const auto key = decode_segment(route.params.at(std::string{parameter}));
    auto container = key ? store::media_store{context.db()}.find(*key) : std::nullopt;
    // A container of another community or another kind gets the same 404 as a missing one, so a
    // route of one kind cannot reach another kind's containers.
    if (!container || container->community_id != member.community.id || container->kind != kind) {
        throw api_error{404, std::string{texts_of(kind).container_missing}};
    }
    return std::move(*container);
}

media_target path_item(service_context& context, const route_context& route, const media_member& member,
                       store::media_kind kind, std::string_view parameter)
{
    const auto key = decode_segment(route.params.at(std::string{parameter}));
    store::media_store media{context.db()};
    auto item = key ? media.find_item(*key) : std::nullopt;
    // The item is found first and its own container is checked after, so the item id alone decides
    // which container is tested.
    auto container = item ? media.find(item->container_id) : std::nullopt;
    if (!container || container->community_id != member.community.id || container->kind != kind) {
        throw api_error{404, std::string{texts_of(kind).item_missing}};
    }
    return {std::move(*container), std::move(item)};
}

void require_unlocked(service_context& context, const store::media_container& container, const media_member& member)
{
    if (is_locked(context, container, member.caller.user_id, member.role)) {
        throw api_error{403, std::string{texts_of(container.kind).locked}};
    }
}

}  // namespace cloverhub::api
