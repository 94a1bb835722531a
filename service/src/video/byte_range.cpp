/*
 * Parses a single-range Range header into the whole file, an inclusive byte span or unsatisfiable,
 * clamping each span to the file's last byte.
 */
#include "video/byte_range.hpp"

#include <algorithm>
#include <charconv>

namespace cloverhub::video {

namespace {

std::optional<std::uint64_t> number(std::string_view text)
{
    std::uint64_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Signs, spaces, trailing text and values beyond 64 bits all fail, which makes the header
    // ignored.
    if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

}  // namespace

range_request read_range(std::optional<std::string_view> header, std::uint64_t file_size)
{
    constexpr std::string_view unit = "bytes=";
    if (!header || !header->starts_with(unit)) return whole_file{};
    const auto spec = header->substr(unit.size());
    const auto dash = spec.find('-');
    if (dash == std::string_view::npos || spec.find(',') != std::string_view::npos) return whole_file{};
    const auto first_text = spec.substr(0, dash);
    const auto last_text = spec.substr(dash + 1);
    if (first_text.empty()) {
        // The last SUFFIX bytes; a suffix of zero asks for nothing.
        const auto suffix = number(last_text);
        if (!suffix) return whole_file{};
        if (*suffix == 0 || file_size == 0) return unsatisfiable{};
        // For a 100-byte file, bytes=-30 gives 70-99, and bytes=-500 is clamped to 0-99.
        return byte_span{file_size - std::min(*suffix, file_size), file_size - 1};
    }
    const auto first = number(first_text);
    // An open end counts as the largest value, which is then clamped to the last byte.
    const auto last = last_text.empty() ? std::optional<std::uint64_t>{UINT64_MAX} : number(last_text);
    if (!first || !last || *last < *first) return whole_file{};
    if (*first >= file_size) return unsatisfiable{};
    // For example, bytes=90-200 on a 100-byte file gives 90-99, while bytes=100- is unsatisfiable.
    return byte_span{*first, std::min(*last, file_size - 1)};
}

}  // namespace cloverhub::video
