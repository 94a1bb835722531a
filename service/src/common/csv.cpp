#include "common/csv.hpp"

namespace cloverhub::api {

namespace {

// First characters that make a spreadsheet read a cell as a formula.
constexpr std::string_view formula_starts = "=+-@\t\r";

}  // namespace

std::string csv_cell(std::string_view text)
{
    std::string cell = "\"";
    if (!text.empty() && formula_starts.find(text.front()) != std::string_view::npos) cell += '\'';
    for (const char c : text) {
        if (c == '"') cell += '"';
        cell += c;
    }
    cell += '"';
    return cell;
}

std::string csv_record(const std::vector<std::string>& cells)
{
    std::string record;
    for (const auto& cell : cells) {
        if (!record.empty()) record += ',';
        record += csv_cell(cell);
    }
    record += "\r\n";
    return record;
}

}  // namespace cloverhub::api
