/*
 * Wraps a request body as a JSON object and gives typed reads of its members, each refusing wrong
 * input with a 400 that names the field. The constructor settles body_ once. Every reader looks
 * members up through member, and optional_string is the base of required_string and text. trim
 * serves both the empty-body test and the text readers.
 */
#include "common/json_input.hpp"

#include "common/api_error.hpp"

namespace cloverhub::api {

namespace {

bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::string trim(std::string_view text)
{
    while (!text.empty() && is_space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_space(text.back())) {
        text.remove_suffix(1);
    }
    return std::string{text};
}

json_input::json_input(const api_request& request)
{
    // A body of only white space counts as empty, so a body of "  \n" reads as {} instead of
    // failing to parse.
    if (trim(request.body).empty()) {
        body_ = nlohmann::json::object();
        return;
    }
    // With exceptions off, the parser returns a discarded value instead of throwing, so the 400
    // below carries this service's own message.
    body_ = nlohmann::json::parse(request.body, nullptr, false);
    if (body_.is_discarded()) {
        throw api_error{400, "The request body is not valid JSON."};
    }
    if (!body_.is_object()) {
        throw api_error{400, "The request body must be a JSON object."};
    }
}

const nlohmann::json* json_input::member(std::string_view name) const
{
    const auto found = body_.find(name);
    return found == body_.end() ? nullptr : &*found;
}

bool json_input::has(std::string_view name) const
{
    return member(name) != nullptr;
}

std::string json_input::required_string(std::string_view name) const
{
    const auto value = optional_string(name);
    // The value comes back untrimmed: " ab " passes with its spaces kept, while a value of only
    // spaces is refused as missing.
    if (!value || trim(*value).empty()) {
        throw api_error{400, "The field '" + std::string{name} + "' is required."};
    }
    return *value;
}

std::optional<std::string> json_input::optional_string(std::string_view name) const
{
    const auto* value = member(name);
    if (value == nullptr || value->is_null()) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        throw api_error{400, "The field '" + std::string{name} + "' must be a string."};
    }
    return value->get<std::string>();
}

json_input::text_change json_input::text(std::string_view name) const
{
    // Absent gives an empty outer optional (keep), null or blank gives an empty inner one (clear),
    // and text gives the trimmed value; for example "  x " sets "x".
    if (!has(name)) {
        return std::nullopt;
    }
    auto value = optional_string(name);
    if (!value) {
        return std::optional<std::string>{};
    }
    auto trimmed = trim(*value);
    if (trimmed.empty()) {
        return std::optional<std::string>{};
    }
    return std::optional<std::string>{std::move(trimmed)};
}

std::optional<bool> json_input::optional_bool(std::string_view name) const
{
    const auto* value = member(name);
    if (value == nullptr || value->is_null()) {
        return std::nullopt;
    }
    if (!value->is_boolean()) {
        throw api_error{400, "The field '" + std::string{name} + "' must be true or false."};
    }
    return value->get<bool>();
}

}  // namespace cloverhub::api
