#pragma once

#include "api_message.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace cloverhub::api {

/// The JSON object of a request body, with typed reads that refuse wrong input with a 400 naming the field.
///
/// An empty body reads as the empty object, because several endpoints accept {} or nothing.
class json_input {
public:
    /// A change to an optional text: absent keeps it, a value sets it, nothing (null or blank) clears it.
    using text_change = std::optional<std::optional<std::string>>;

    /// Parses the body; throws api_error 400 when it is not a JSON object.
    explicit json_input(const api_request& request);

    /// Returns true if the member is present, even as null.
    [[nodiscard]] bool has(std::string_view name) const;

    /// Returns the string; throws 400 when it is missing, null, not a string or blank.
    [[nodiscard]] std::string required_string(std::string_view name) const;

    /// Returns the string, or nothing when it is missing or null; throws 400 for another type.
    [[nodiscard]] std::optional<std::string> optional_string(std::string_view name) const;

    /// Returns the trimmed change to an optional text; throws 400 for a type other than string or null.
    [[nodiscard]] text_change text(std::string_view name) const;

    /// Returns the boolean, or nothing when it is missing or null; throws 400 for another type.
    [[nodiscard]] std::optional<bool> optional_bool(std::string_view name) const;

    /// Returns the whole object, for members of other shapes such as lists.
    [[nodiscard]] const nlohmann::json& object() const { return body_; }

private:
    [[nodiscard]] const nlohmann::json* member(std::string_view name) const;

    nlohmann::json body_;
};

/// Returns the text without leading and trailing white space.
[[nodiscard]] std::string trim(std::string_view text);

}  // namespace cloverhub::api
