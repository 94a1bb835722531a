#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cloverhub::store {

class statement;

/// Optional texts of a record keyed by their JSON member name; a missing key means no value.
using text_values = std::map<std::string, std::string, std::less<>>;

/// An optional text member of a record: its JSON name and the column that holds it.
///
/// Column names only ever come from these constant tables, never from input, so
/// building an UPDATE from them cannot change what the SQL does.
struct text_field {
    /// Camel-case member name in JSON.
    std::string_view json_name;
    /// Column name in the table.
    std::string_view column;
};

/// The social links shared by user profiles and communities.
inline constexpr std::array social_fields{
    text_field{"twitterHandle", "twitter_handle"},     text_field{"gitHubHandle", "github_handle"},
    text_field{"linkedInUrl", "linkedin_url"},         text_field{"youTubeUrl", "youtube_url"},
    text_field{"instagramHandle", "instagram_handle"}, text_field{"tikTokHandle", "tiktok_handle"},
    text_field{"facebookUrl", "facebook_url"},         text_field{"discordUrl", "discord_url"},
    text_field{"twitchHandle", "twitch_handle"},       text_field{"threadsHandle", "threads_handle"},
    text_field{"blueskyHandle", "bluesky_handle"},
};

/// Optional profile texts a user edits directly, besides the social links.
inline constexpr std::array user_text_fields{
    text_field{"username", "username"},
    text_field{"displayName", "display_name"},
    text_field{"bio", "bio"},
    text_field{"location", "location"},
    text_field{"website", "website"},
    text_field{"profileImageUrl", "profile_image_url"},
    text_field{"heroImageUrl", "hero_image_url"},
};

/// Optional community texts besides the social links.
inline constexpr std::array community_text_fields{
    text_field{"iconUrl", "icon_url"},           text_field{"bannerUrl", "banner_url"},
    text_field{"bannerColor", "banner_color"},   text_field{"customDomain", "custom_domain"},
    text_field{"defaultTheme", "default_theme"}, text_field{"supportInboxLabel", "support_inbox_label"},
};

/// Appends ", " and the prefixed column of each of the record's own text fields, then of the social links.
void append_text_columns(std::string& columns, std::string_view prefix, std::span<const text_field> own);

/// Reads the columns that append_text_columns listed, from first_column on; a null leaves its member out.
void read_text_columns(const statement& row, int first_column, std::span<const text_field> own, text_values& values);

/// The column of a JSON member among the record's own text fields and the social links.
[[nodiscard]] std::optional<std::string_view> text_column_for(std::span<const text_field> own,
                                                              std::string_view json_name);

}  // namespace cloverhub::store
