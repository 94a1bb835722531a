#include "router.hpp"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace cloverhub {

namespace {

// Splitting keeps empty segments so that "/a/" and "/a" stay distinct; a route
// table that silently merged them would hide client bugs.
std::vector<std::string_view> split_path(std::string_view path)
{
    std::vector<std::string_view> segments;
    path.remove_prefix(1);
    for (;;) {
        const auto slash = path.find('/');
        segments.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) {
            return segments;
        }
        path.remove_prefix(slash + 1);
    }
}

bool is_parameter(std::string_view segment)
{
    return segment.size() > 2 && segment.front() == '{' && segment.back() == '}';
}

std::optional<path_params> match_segments(const std::vector<std::string>& pattern,
                                          const std::vector<std::string_view>& path)
{
    if (pattern.size() != path.size()) {
        return std::nullopt;
    }
    path_params params;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (is_parameter(pattern[i])) {
            if (path[i].empty()) {
                return std::nullopt;
            }
            params.emplace(pattern[i].substr(1, pattern[i].size() - 2), path[i]);
        } else if (pattern[i] != path[i]) {
            return std::nullopt;
        }
    }
    return params;
}

// Orders patterns of the same length by the first segment where one has a literal
// and the other a parameter: the literal one is more specific. Patterns of
// different lengths never match the same path, so their order is arbitrary.
bool more_specific(const std::vector<std::string>& left, const std::vector<std::string>& right)
{
    return std::ranges::lexicographical_compare(left, right, std::less{}, is_parameter, is_parameter);
}

// Two patterns match the same paths when they have parameters in the same places
// and equal literals elsewhere; the parameters' names do not matter.
bool same_paths(const std::vector<std::string>& left, const std::vector<std::string>& right)
{
    return std::ranges::equal(left, right, [](const std::string& a, const std::string& b) {
        return is_parameter(a) ? is_parameter(b) : a == b;
    });
}

}  // namespace

void router::add(std::string method, std::string_view pattern, route_handler handler, std::size_t body_limit)
{
    if (method.empty() || !pattern.starts_with('/')) {
        throw std::invalid_argument("route needs a method and a pattern starting with '/'");
    }
    std::vector<std::string> segments;
    for (const auto segment : split_path(pattern)) {
        segments.emplace_back(segment);
    }
    const auto clash = std::ranges::find_if(routes_, [&](const route& existing) {
        return existing.method == method && same_paths(existing.segments, segments);
    });
    if (clash != routes_.end()) {
        throw std::invalid_argument("route " + method + " " + std::string{pattern} + " matches the same paths as " +
                                    clash->method + " " + clash->pattern);
    }
    const auto position = std::ranges::upper_bound(routes_, segments, more_specific, &route::segments);
    routes_.insert(position,
                   {std::move(method), std::string{pattern}, std::move(segments), std::move(handler), body_limit});
}

const router::route* router::find(std::string_view method, const std::vector<std::string_view>& segments) const
{
    for (const auto& candidate : routes_) {
        if (candidate.method == method && match_segments(candidate.segments, segments)) {
            return &candidate;
        }
    }
    return nullptr;
}

std::size_t router::body_limit(std::string_view method, std::string_view path) const
{
    if (path.starts_with('/')) {
        if (const auto* route = find(method, split_path(path.substr(0, path.find('?'))))) {
            return route->body_limit;
        }
    }
    return limits::request_body_limit;
}

std::size_t router::largest_body_limit() const
{
    std::size_t largest = limits::request_body_limit;
    for (const auto& candidate : routes_) {
        largest = std::max(largest, candidate.body_limit);
    }
    return largest;
}

router::match_result router::match(std::string_view method, std::string_view path) const
{
    if (!path.starts_with('/')) {
        return not_found{};
    }
    const auto segments = split_path(path);
    if (const auto* route = find(method, segments)) {
        return found{&route->handler, *match_segments(route->segments, segments)};
    }
    std::vector<std::string> allowed;
    for (const auto& candidate : routes_) {
        if (match_segments(candidate.segments, segments)) {
            allowed.push_back(candidate.method);
        }
    }
    if (allowed.empty()) {
        return not_found{};
    }
    std::ranges::sort(allowed);
    const auto repeated = std::ranges::unique(allowed);
    allowed.erase(repeated.begin(), repeated.end());
    return method_not_allowed{std::move(allowed)};
}

}  // namespace cloverhub
