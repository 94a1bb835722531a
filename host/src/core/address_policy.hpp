#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cloverhub {

/// The scheme and authority of an absolute URI, as far as the host's policies need them.
struct UriOrigin {
    /// Scheme, lower-cased, without the colon.
    std::string scheme;
    /// Host part of the authority, lower-cased; empty when the URI has no "//" authority.
    std::string host;
    /// True when the authority names a port or carries user information.
    bool has_port_or_user = false;
};

/// What the web view does with a request to show an address.
enum class NavigationVerdict {
    /// Show it: the host's own origin, the empty and inline frame documents, and blobs the page
    /// made.
    Allow,
    /// Cancel it and hand the address to the system's default handler.
    OpenExternally,
    /// Cancel it and log it.
    Drop,
};

/// Splits off the scheme and authority; nullopt for a relative or malformed URI, or one that
/// carries control characters or spaces.
std::optional<UriOrigin> parse_uri_origin(std::string_view uri);

/// True only for the host's private origin itself: exact scheme and host, no port, no user.
bool is_private_origin(std::string_view uri);

/// True for the addresses the system's default handler may open: http and https with a host,
/// mailto and tel.
bool is_external_address(std::string_view uri);

/// The navigation rule of the main frame and of new-window requests.
NavigationVerdict classify_navigation(std::string_view uri);

}  // namespace cloverhub
