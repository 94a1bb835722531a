/*
 * Stores message image lists as JSON array text and converts lists kept in an older line-joined
 * form. Decoding treats anything that is not an array of strings as no addresses. The conversion
 * keeps only entries shaped like this service's upload addresses and writes NULL where none
 * survive.
 */
#include "store/url_list.hpp"

#include "security/random.hpp"
#include "common/text_checks.hpp"
#include "uploads/upload_store.hpp"

#include <nlohmann/json.hpp>

#include <utility>

namespace cloverhub::store {

namespace {

// Whether an entry of an old joined list can be an address that the service handed out for an
// upload: http(s)://HOST/uploads/GUID.EXTENSION with nothing else in it.
bool looks_like_upload_address(std::string_view url)
{
    if (has_control_characters(url)) return false;
    std::string_view rest;
    for (const std::string_view scheme : {"http://", "https://"}) {
        if (url.starts_with(scheme)) rest = url.substr(scheme.size());
    }
    const auto path = rest.find('/');
    // Without an http or https scheme, rest stays empty. A slash at 0 means there is no host, and
    // no slash means there is no path.
    if (rest.empty() || path == 0 || path == std::string_view::npos) return false;
    constexpr std::string_view uploads_path = "/uploads/";
    if (rest.substr(path, uploads_path.size()) != uploads_path) return false;
    const auto name = rest.substr(path + uploads_path.size());
    const auto dot = name.find('.');
    // The text before the first dot must be a GUID, and the upload store must know a content type
    // for the whole name. No slash may follow, so a deeper path is refused.
    return dot != std::string_view::npos && security::is_guid(name.substr(0, dot)) &&
           !uploads::upload_store::content_type_of(name).empty() && name.find('/') == std::string_view::npos;
}

}  // namespace

std::string encode_url_list(const std::vector<std::string>& urls)
{
    return nlohmann::json(urls).dump();
}

std::vector<std::string> decode_url_list(std::string_view stored)
{
    std::vector<std::string> urls;
    // With exceptions off, malformed text parses to a discarded value. That value is not an array,
    // so it yields an empty list.
    const auto parsed = nlohmann::json::parse(stored, nullptr, false);
    if (!parsed.is_array()) return urls;
    for (const auto& entry : parsed) {
        if (entry.is_string()) urls.push_back(entry.get<std::string>());
    }
    return urls;
}

void convert_joined_image_lists(database& db)
{
    std::vector<std::pair<std::string, std::string>> joined;
    {
        // All rows are collected, and this statement released, before any UPDATE runs on the same
        // table.
        auto rows = db.prepare("SELECT id, image_urls FROM messages WHERE image_urls IS NOT NULL");
        while (rows.step()) joined.emplace_back(rows.text(0), rows.text(1));
    }
    for (const auto& [id, text] : joined) {
        std::vector<std::string> kept;
        std::string_view rest = text;
        while (!rest.empty()) {
            const auto end = rest.find('\n');
            if (const auto entry = rest.substr(0, end); looks_like_upload_address(entry)) {
                kept.emplace_back(entry);
            }
            // A trailing line break leaves rest empty and ends the loop. Empty entries never pass
            // the shape check.
            if (end == std::string_view::npos) break;
            rest.remove_prefix(end + 1);
        }
        auto change = db.prepare("UPDATE messages SET image_urls = ? WHERE id = ?");
        if (kept.empty()) {
            change.bind_null(1);
        } else {
            change.bind(1, encode_url_list(kept));
        }
        change.bind(2, id).run();
    }
}

}  // namespace cloverhub::store
