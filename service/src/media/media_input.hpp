#pragma once

#include "common/json_input.hpp"
#include "media/media_store.hpp"
#include "service_context.hpp"

#include <optional>
#include <string>
#include <string_view>

// Reading the editors' bodies of containers and items; every refusal is a 400 naming the field.
namespace cloverhub::api {

/// Reads a container body over the current fields (none when creating): `name` (required),
/// `description`, the access fields and the kind's own switches or texts.
[[nodiscard]] store::media_container_fields read_container(service_context& context, const json_input& body,
                                                           std::string_view community_id, store::media_kind kind,
                                                           const std::optional<store::media_container>& current);

/// How an item's `title` is read.
enum class title_rule {
    /// Must be given and not blank, as when creating a video or an episode.
    required,
    /// May be left out to keep it, but not cleared.
    kept,
    /// May be left out, or cleared with a blank, as a photo's.
    optional,
};

/// Applies `title` by the rule and the optional `description` to an item.
void read_title_and_description(const json_input& body, store::media_item& item, title_rule rule);

/// Applies an episode's `publishedAt`, `seasonNumber`, `episodeNumber` and `episodeType`.
void read_episode_details(const json_input& body, store::media_item& item);

}  // namespace cloverhub::api
