#include "core/address_policy.hpp"

#include <algorithm>
#include <cctype>

#include "core/app_identity.hpp"

namespace cloverhub {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool is_scheme_char(unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; }

}  // namespace

std::optional<UriOrigin> parse_uri_origin(std::string_view uri) {
    // An address with spaces or control characters is never a real link; refusing it early
    // keeps a handler from seeing something the page did not show.
    if (std::ranges::any_of(uri, [](unsigned char c) { return c <= 0x20 || c == 0x7f; })) return std::nullopt;
    const auto colon = uri.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(uri[0]))) {
        return std::nullopt;
    }
    const auto scheme = uri.substr(0, colon);
    if (!std::ranges::all_of(scheme, is_scheme_char)) return std::nullopt;

    UriOrigin origin{lower(scheme), {}, false};
    auto rest = uri.substr(colon + 1);
    if (!rest.starts_with("//")) return origin;
    rest.remove_prefix(2);
    const auto authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) origin.has_port_or_user = true;
    auto host = authority.substr(authority.rfind('@') == std::string_view::npos ? 0 : authority.rfind('@') + 1);
    // A bracketed IPv6 literal holds colons of its own; only a colon after it starts a port.
    const auto port_colon = host.find(':', host.starts_with('[') ? host.find(']') : 0);
    if (port_colon != std::string_view::npos) {
        origin.has_port_or_user = true;
        host = host.substr(0, port_colon);
    }
    origin.host = lower(host);
    return origin;
}

bool is_private_origin(std::string_view uri) {
    const auto origin = parse_uri_origin(uri);
    return origin && origin->scheme == AssetOrigin::scheme && origin->host == AssetOrigin::host &&
           !origin->has_port_or_user && uri.substr(origin->scheme.size() + 1).starts_with("//");
}

bool is_external_address(std::string_view uri) {
    const auto origin = parse_uri_origin(uri);
    if (!origin) return false;
    if (origin->scheme == "http" || origin->scheme == "https") return !origin->host.empty();
    return origin->scheme == "mailto" || origin->scheme == "tel";
}

NavigationVerdict classify_navigation(std::string_view uri) {
    // Empty and inline frames, and objects the page itself made (a blob carries the origin that
    // created it), belong to the page as much as its own documents do.
    constexpr std::string_view kBlob = "blob:";
    const bool own_blob = uri.starts_with(kBlob) && is_private_origin(uri.substr(kBlob.size()));
    if (is_private_origin(uri) || uri == "about:blank" || uri == "about:srcdoc" || own_blob) {
        return NavigationVerdict::Allow;
    }
    if (is_external_address(uri)) return NavigationVerdict::OpenExternally;
    return NavigationVerdict::Drop;
}

}  // namespace cloverhub
