/*
 * Keeps a record's optional-text column lists, row reading and name lookups in step. Each walks
 * the record's own table first and then the social links, so a column listed by
 * append_text_columns is read back at the same position.
 */
#include "store/text_fields.hpp"

#include "store/statement.hpp"

namespace cloverhub::store {

namespace {

// The record's own fields come first and the social links after them, in every listing.
template <typename Visit>
void for_each_field(std::span<const text_field> own, Visit visit)
{
    for (const auto& field : own) {
        visit(field);
    }
    for (const auto& field : social_fields) {
        visit(field);
    }
}

}  // namespace

void append_text_columns(std::string& columns, std::string_view prefix, std::span<const text_field> own)
{
    for_each_field(own, [&](const text_field& field) { columns.append(", ").append(prefix).append(field.column); });
}

void read_text_columns(const statement& row, int first_column, std::span<const text_field> own, text_values& values)
{
    int column = first_column;
    for_each_field(own, [&](const text_field& field) {
        // The counter advances for a null too, so each later field stays on its own column.
        if (auto value = row.optional_text(column++)) {
            values.emplace(field.json_name, std::move(*value));
        }
    });
}

std::optional<std::string_view> text_column_for(std::span<const text_field> own, std::string_view json_name)
{
    std::optional<std::string_view> found;
    for_each_field(own, [&](const text_field& field) {
        // Only the first match counts, so an own field shadows a social link with the same JSON
        // name.
        if (!found && field.json_name == json_name) {
            found = field.column;
        }
    });
    return found;
}

}  // namespace cloverhub::store
