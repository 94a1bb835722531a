/*
 * Builds the community home's media sections for one viewer. For each of the four container kinds
 * it writes a short list of containers under one key and the full number under another. Each
 * listed container's lock state comes from is_locked for this viewer.
 */
#include "media/media_home.hpp"

#include "media/media_access.hpp"
#include "media/media_limits.hpp"
#include "media/media_views.hpp"

#include <array>

namespace cloverhub::media {

namespace {

/// The home payload's list and count of one kind.
struct home_section {
    store::media_kind kind;
    const char* list;
    const char* count;
};

constexpr std::array<home_section, 4> sections{{
    {store::media_kind::folder, "fileFolders", "fileFolderCount"},
    {store::media_kind::album, "photoAlbums", "photoAlbumCount"},
    {store::media_kind::video, "videoCategories", "videoCategoryCount"},
    {store::media_kind::podcast, "podcastCategories", "podcastCategoryCount"},
}};

}  // namespace

void add_home_content(nlohmann::json& home, service_context& context, const store::community_record& community,
                      std::optional<store::community_role> role, const std::optional<api::identity>& caller)
{
    const auto user_id = caller ? std::optional{caller->user_id} : std::nullopt;
    store::media_store media{context.db()};
    for (const auto& section : sections) {
        const auto containers = media.containers(community.id, section.kind);
        auto list = nlohmann::json::array();
        for (const auto& container : containers) {
            // The list stops at limits::home_list_size while the count below reports every
            // container. With more containers than the limit, the count is larger than the list.
            if (list.size() == static_cast<std::size_t>(limits::home_list_size)) break;
            list.push_back(api::container_json(context, container, api::is_locked(context, container, user_id, role)));
        }
        home[section.list] = std::move(list);
        home[section.count] = containers.size();
    }
}

}  // namespace cloverhub::media
