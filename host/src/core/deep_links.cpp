/*
 * Keeps, in their original order, each launch argument whose parsed origin has the application's
 * deep-link scheme; an argument with no parsable origin is dropped.
 */
#include "core/deep_links.hpp"

#include <algorithm>
#include <cctype>

#include "core/address_policy.hpp"
#include "core/app_identity.hpp"

namespace cloverhub {

std::vector<std::string> extract_deep_links(std::span<const std::string> arguments) {
    std::vector<std::string> links;
    for (const auto& argument : arguments) {
        const auto origin = parse_uri_origin(argument);
        if (origin && origin->scheme == AppIdentity::deep_link_scheme) links.push_back(argument);
    }
    return links;
}

}  // namespace cloverhub
