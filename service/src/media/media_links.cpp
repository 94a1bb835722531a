/*
 * Derives each member's media key from a random seed stored per community and member, and resolves
 * a key back to its owner through a digest of the key. media_key_for recomputes the key from the
 * stored seed, or stores a first one; regenerate_media_key always stores a fresh seed over the old
 * row, so the old key's digest no longer matches. media_key_owner_of checks a key's shape before
 * looking up its digest, and the address builders place the key as a path segment under the public
 * URL.
 */
#include "media/media_links.hpp"

#include "security/random.hpp"

#include <algorithm>
#include <cctype>

namespace cloverhub::api {

namespace {

// Keys are shown again on every visit, yet only digests of secrets rest in the database: the row
// keeps a random seed, and the key is a keyed hash of it under the service's secret, so the
// database alone gives no key away. The label keeps these hashes apart from refresh successors,
// whose inputs are URL-safe base64 and never hold a colon.
constexpr std::string_view key_label = "media-key:";
// Length of unpadded base64 text for token_bytes bytes; for example 32 bytes would give (128 + 2)
// / 3 = 43 characters. Keys of any other length are refused before the database is asked.
constexpr std::size_t key_characters = (security::token_bytes * 4 + 2) / 3;

// The same seed always gives the same key under the same service secret, so the key itself is
// never stored.
std::string key_of_seed(const service_context& context, std::string_view seed)
{
    return context.refresh_successors().of(std::string{key_label} + std::string{seed});
}

// Upserts the one row per community and member: a conflict replaces seed, digest and time, so any
// key made from the earlier seed stops resolving. The caller gets the key, while the row keeps
// only the seed and the key's digest.
std::string store_new_key(service_context& context, std::string_view community_id, std::string_view user_id)
{
    const auto seed = security::new_token();
    const auto key = key_of_seed(context, seed);
    context.db()
        .prepare(
            "INSERT INTO media_feed_keys (community_id, user_id, seed, token_digest, created_at) "
            "VALUES (?, ?, ?, ?, ?) ON CONFLICT (community_id, user_id) DO UPDATE SET seed = excluded.seed, "
            "token_digest = excluded.token_digest, created_at = excluded.created_at")
        .bind(1, community_id)
        .bind(2, user_id)
        .bind(3, seed)
        .bind(4, security::token_digest(key))
        .bind(5, context.now_ms())
        .run();
    return key;
}

// Key and rest are appended as they are, with no encoding.
std::string address(const service_context& context, std::string_view key, std::string_view rest)
{
    return context.public_url() + "/media/" + std::string{key} + std::string{rest};
}

}  // namespace

std::string media_key_for(service_context& context, std::string_view community_id, std::string_view user_id)
{
    auto query = context.db().prepare("SELECT seed FROM media_feed_keys WHERE community_id = ? AND user_id = ?");
    query.bind(1, community_id).bind(2, user_id);
    // A stored seed is turned back into the same key. Without a row, the first call writes one, so
    // this lookup can change the database.
    if (query.step()) return key_of_seed(context, query.text(0));
    return store_new_key(context, community_id, user_id);
}

std::string regenerate_media_key(service_context& context, std::string_view community_id, std::string_view user_id)
{
    return store_new_key(context, community_id, user_id);
}

std::optional<media_key_owner> media_key_owner_of(service_context& context, std::string_view key)
{
    // Only the length and the URL-safe alphabet are checked here, so text with '/' or '+' or the
    // wrong length is refused without a query.
    const bool well_formed = key.size() == key_characters && std::ranges::all_of(key, [](unsigned char c) {
                                 return std::isalnum(c) != 0 || c == '-' || c == '_';
                             });
    if (!well_formed) return std::nullopt;
    auto query = context.db().prepare("SELECT community_id, user_id FROM media_feed_keys WHERE token_digest = ?");
    // Looked up by digest because only the digest of a key is stored; a replaced key's digest is
    // gone, so it finds nothing.
    query.bind(1, security::token_digest(key));
    if (!query.step()) return std::nullopt;
    return media_key_owner{query.text(0), query.text(1)};
}

std::string file_download_url(const service_context& context, std::string_view key, std::string_view file_id)
{
    return address(context, key, "/files/" + std::string{file_id});
}

std::string episode_audio_url(const service_context& context, std::string_view key, std::string_view episode_id)
{
    return address(context, key, "/episodes/" + std::string{episode_id} + "/audio");
}

std::string percent_encoded(std::string_view text)
{
    // Each byte outside the unreserved set becomes '%' and two upper-case hex digits, high nibble
    // first: a space (0x20) gives "%20", and UTF-8 "é" (0xC3 0xA9) gives "%C3%A9".
    constexpr std::string_view hex = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

std::string podcast_feed_url(const service_context& context, std::string_view key, std::string_view category_id)
{
    return address(context, key, "/podcasts/" + std::string{category_id} + "/feed.xml");
}

}  // namespace cloverhub::api
