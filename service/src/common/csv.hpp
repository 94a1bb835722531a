#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cloverhub::api {

/// One CSV cell, always quoted with its quotes doubled. A text that a spreadsheet would run as a
/// formula (starting with =, +, -, @, a tab or a carriage return) gets a leading single quote, so
/// that a member's name can never run as a formula on the administrator's machine.
[[nodiscard]] std::string csv_cell(std::string_view text);

/// One CSV record: the cells joined by commas, ended by CRLF.
[[nodiscard]] std::string csv_record(const std::vector<std::string>& cells);

}  // namespace cloverhub::api
