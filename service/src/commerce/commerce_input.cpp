/*
 * Reads commerce fields from a JSON request body and turns bad values into api_error 400, with a
 * message naming the field. present treats a missing field and a null field alike. The optional
 * readers therefore return nothing for both, while billing_interval requires its field.
 */
#include "commerce/commerce_input.hpp"

#include "commerce/commerce_limits.hpp"
#include "common/api_error.hpp"
#include "messaging/message_views.hpp"

#include <cmath>

namespace cloverhub::api {

namespace {

const nlohmann::json* present(const json_input& body, std::string_view name)
{
    const auto& object = body.object();
    const auto found = object.find(std::string{name});
    // A null value counts as absent.
    if (found == object.end() || found->is_null()) return nullptr;
    return &*found;
}

[[noreturn]] void refuse(std::string_view name, std::string_view what)
{
    // For billingInterval the message reads: The field 'billingInterval' must be "month" or
    // "year".
    throw api_error{400, "The field '" + std::string{name} + "' must be " + std::string{what} + "."};
}

}  // namespace

std::optional<std::int64_t> optional_cents(const json_input& body, std::string_view name)
{
    const auto* value = present(body, name);
    if (!value) return std::nullopt;
    if (!value->is_number()) refuse(name, "an amount in dollars");
    const double dollars = value->get<double>();
    // Refuses NaN, infinities, negative amounts and amounts whose cents exceed
    // commerce::limits::max_price_cents.
    if (!std::isfinite(dollars) || dollars < 0 ||
        dollars * 100 > static_cast<double>(cloverhub::commerce::limits::max_price_cents)) {
        refuse(name, "an amount from $0 to $100,000");
    }
    // llround rounds to the nearest cent. 19.99 is stored as a double slightly below 19.99, yet it
    // still gives 1999.
    return std::llround(dollars * 100);
}

std::optional<std::int64_t> optional_count(const json_input& body, std::string_view name, std::int64_t least,
                                           std::int64_t most)
{
    const auto* value = present(body, name);
    if (!value) return std::nullopt;
    // Only JSON integers pass, so 3.0 is refused; both bounds are inclusive.
    if (!value->is_number_integer() || value->get<std::int64_t>() < least || value->get<std::int64_t>() > most) {
        refuse(name, "a whole number from " + std::to_string(least) + " to " + std::to_string(most));
    }
    return value->get<std::int64_t>();
}

std::string billing_interval(const json_input& body, std::string_view name)
{
    const auto* value = present(body, name);
    // A missing, null or non-string value, and any string other than the two, all get the same
    // refusal.
    if (!value || !value->is_string() || (*value != "month" && *value != "year")) {
        refuse(name, "\"month\" or \"year\"");
    }
    return value->get<std::string>();
}

std::optional<std::string> bounded_text(const json_input& body, std::string_view name, std::size_t max_characters)
{
    auto change = body.text(name);
    // An absent or null field yields no value. The limit counts characters through
    // character_count, not bytes.
    if (!change || !*change) return std::nullopt;
    if (character_count(**change) > max_characters) {
        throw api_error{400, "The field '" + std::string{name} + "' is too long."};
    }
    return std::move(**change);
}

}  // namespace cloverhub::api
