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

}  // namespace

void router::add(std::string method, std::string_view pattern, route_handler handler,
                 std::size_t body_limit)
{
    if (method.empty() || !pattern.starts_with('/')) {
        throw std::invalid_argument("route needs a method and a pattern starting with '/'");
    }
    std::vector<std::string> segments;
    for (const auto segment : split_path(pattern)) {
        segments.emplace_back(segment);
    }
    const bool duplicate = std::ranges::any_of(routes_, [&](const route& existing) {
        return existing.method == method && existing.segments == segments;
    });
    if (duplicate) {
        throw std::invalid_argument("route registered twice: " + method + " " + std::string{pattern});
    }
    routes_.push_back({std::move(method), std::move(segments), std::move(handler), body_limit});
}

std::size_t router::body_limit(std::string_view method, std::string_view path) const
{
    if (path.starts_with('/')) {
        const auto segments = split_path(path.substr(0, path.find('?')));
        for (const auto& candidate : routes_) {
            if (candidate.method == method && match_segments(candidate.segments, segments)) {
                return candidate.body_limit;
            }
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
    std::vector<std::string> allowed;
    for (const auto& candidate : routes_) {
        auto params = match_segments(candidate.segments, segments);
        if (!params) {
            continue;
        }
        if (candidate.method == method) {
            return found{&candidate.handler, std::move(*params)};
        }
        if (std::ranges::find(allowed, candidate.method) == allowed.end()) {
            allowed.push_back(candidate.method);
        }
    }
    if (allowed.empty()) {
        return not_found{};
    }
    return method_not_allowed{std::move(allowed)};
}

}  // namespace cloverhub
