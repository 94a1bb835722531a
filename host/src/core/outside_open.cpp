/*
 * Decides whether an address the web view asks for may go to the system's default handler, and
 * rewrites mailto: addresses so that only the header fields in kMailtoFields remain.
 * outside_address checks the address with the address-policy helpers and the request's frame and
 * gesture flags, then passes mailto: addresses through without_mailto_attachments.
 */
#include "core/outside_open.hpp"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "core/address_policy.hpp"

namespace cloverhub {

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Characters that are not hex digits give -1, which field_name treats as broken encoding.
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

/// The field name as a mail program would read it: percent-decoded, lower-cased; nullopt when
/// its encoding is broken.
std::optional<std::string> field_name(std::string_view encoded) {
    std::string name;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        char c = encoded[i];
        if (c == '%') {
            // Two characters must follow the '%', so "ab%4" fails.
            if (i + 2 >= encoded.size()) return std::nullopt;
            const int high = hex_value(encoded[i + 1]), low = hex_value(encoded[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            c = static_cast<char>(high * 16 + low);
            i += 2;
        }
        // Decoded bytes are lower-cased as well, so "%41ttach" reads as "attach" and is dropped.
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

bool is_kept_field(std::string_view field) {
    // Only the part before '=' is the name; a field without '=' is all name.
    const auto name = field_name(field.substr(0, field.find('=')));
    return name && std::ranges::find(kMailtoFields, std::string_view(*name)) != std::end(kMailtoFields);
}

}  // namespace

std::string without_mailto_attachments(std::string_view address) {
    const auto question = address.find('?');
    std::string kept(address.substr(0, question));
    if (question == std::string_view::npos) return kept;
    char separator = '?';
    // start may reach size, so a trailing '&' yields an empty field that is skipped; start then
    // passes size and the loop ends.
    for (std::size_t start = question + 1; start <= address.size();) {
        const auto end = std::min(address.find('&', start), address.size());
        const auto field = address.substr(start, end - start);
        start = end + 1;
        if (field.empty() || !is_kept_field(field)) continue;
        // The first kept field gets '?' and later ones '&': "mailto:a@b?Subject=x;y&attach=f&CC=c"
        // becomes "mailto:a@b?Subject=x%3By&CC=c", and kept names keep their original spelling.
        kept += std::exchange(separator, '&');
        for (const char c : field) {
            if (c == ';')
                kept += "%3B";
            else
                kept += c;
        }
    }
    return kept;
}

std::expected<std::string, std::string> outside_address(const OutsideOpenRequest& request) {
    const auto origin = parse_uri_origin(request.address);
    if (!origin || !is_external_address(request.address)) {
        return std::unexpected(std::string("only http, https, mailto and tel addresses can be opened"));
    }
    // A frame of another origin (an embed in a message) may show what it likes inside itself,
    // but it may not start programs unless the user clicked.
    if (!request.main_frame && !request.user_gesture) {
        return std::unexpected(std::string("a frame asked to open it without the user's click"));
    }
    if (origin->scheme == "mailto") return without_mailto_attachments(request.address);
    return std::string(request.address);
}

}  // namespace cloverhub
