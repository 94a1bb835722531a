/*
 * Parses a multipart/form-data request body into its single file part. single_file checks the
 * content type, reads the boundary with header_parameter, then walks the body from delimiter to
 * delimiter. It hands each part's raw text to read_part, which splits off the Content-Disposition
 * and Content-Type headers. Only a form with exactly one part named file is accepted, and its
 * content stays a view into the body.
 */
#include "uploads/multipart.hpp"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace cloverhub::uploads {

namespace {

// RFC 2046 caps boundaries at 70 characters.
constexpr std::size_t boundary_max_length = 70;
constexpr std::string_view crlf = "\r\n";

bool iequals(std::string_view a, std::string_view b)
{
    // std::ranges::equal also compares lengths, so strings of different sizes never match.
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Finds a "name=value" parameter of a header value such as
// `form-data; name="file"; filename="a.png"`, quoted or not.
std::optional<std::string> header_parameter(std::string_view value, std::string_view name)
{
    const auto is_blank = [&](std::size_t i) { return value[i] == ' ' || value[i] == '\t'; };
    // Parameters start after the first semicolon, so a leading value such as form-data is never
    // taken for a key.
    std::size_t i = value.find(';');
    while (i != std::string_view::npos && i < value.size()) {
        ++i;
        while (i < value.size() && is_blank(i)) ++i;
        const auto key_start = i;
        while (i < value.size() && value[i] != '=' && value[i] != ';') ++i;
        const auto key = trim(value.substr(key_start, i - key_start));
        std::string parsed;
        if (i < value.size() && value[i] == '=') {
            ++i;
            while (i < value.size() && is_blank(i)) ++i;
            if (i < value.size() && value[i] == '"') {
                for (++i; i < value.size() && value[i] != '"'; ++i) {
                    // A backslash escapes the next character, so a\"b inside quotes reads as a"b.
                    if (value[i] == '\\' && i + 1 < value.size()) ++i;
                    parsed += value[i];
                }
                if (i >= value.size()) {
                    return std::nullopt;  // an unterminated quote
                }
                while (i < value.size() && value[i] != ';') ++i;
            } else {
                const auto value_start = i;
                while (i < value.size() && value[i] != ';') ++i;
                parsed = std::string{trim(value.substr(value_start, i - value_start))};
            }
        }
        // A key with no = matches with an empty value. The first key that matches, ignoring case,
        // wins.
        if (iequals(key, name)) {
            return parsed;
        }
    }
    return std::nullopt;
}

struct part {
    std::string disposition;
    std::string content_type;
    std::string_view content;
};

std::optional<part> read_part(std::string_view raw)
{
    // The blank line ends the headers, and a part without one is rejected as malformed.
    const auto header_end = raw.find("\r\n\r\n");
    if (header_end == std::string_view::npos) {
        return std::nullopt;
    }
    part result;
    auto headers = raw.substr(0, header_end);
    while (!headers.empty()) {
        // The last header line has no CRLF after it, so that line runs to the end of the headers.
        const auto line_end = std::min(headers.find(crlf), headers.size());
        const auto line = headers.substr(0, line_end);
        const auto colon = line.find(':');
        if (colon != std::string_view::npos) {
            const auto name = trim(line.substr(0, colon));
            const auto value = trim(line.substr(colon + 1));
            if (iequals(name, "Content-Disposition")) result.disposition = value;
            if (iequals(name, "Content-Type")) result.content_type = value;
        }
        headers.remove_prefix(std::min(line_end + crlf.size(), headers.size()));
    }
    // Skips the four bytes of the blank line. The content is a view into the caller's body.
    result.content = raw.substr(header_end + 4);
    return result;
}

}  // namespace

std::expected<file_part, std::string> single_file(std::string_view content_type, std::string_view body)
{
    const auto semicolon = content_type.find(';');
    // For example, with multipart/form-data; boundary=xyz only the text before the semicolon is
    // compared, ignoring case and surrounding blanks.
    if (!iequals(trim(content_type.substr(0, semicolon)), "multipart/form-data")) {
        return std::unexpected{"Uploads must be sent as multipart/form-data."};
    }
    const auto boundary = header_parameter(content_type, "boundary");
    if (!boundary || boundary->empty() || boundary->size() > boundary_max_length) {
        return std::unexpected{"The upload form has no valid boundary."};
    }
    const std::string delimiter = "--" + *boundary;
    // Every delimiter except a leading one is preceded by CRLF. That CRLF belongs to the
    // delimiter, not to the previous part's content.
    const std::string separator = "\r\n" + delimiter;

    // The body starts with the first delimiter (a preamble is allowed before it).
    auto start = body.starts_with(delimiter) ? std::size_t{0} : body.find(separator);
    if (start == std::string_view::npos) {
        return std::unexpected{"The upload form is empty."};
    }
    start += body.starts_with(delimiter) ? delimiter.size() : separator.size();

    std::vector<part> parts;
    for (;;) {
        // After a delimiter, -- marks the end of the form and CRLF starts another part. Anything
        // after the closing delimiter is ignored.
        if (body.substr(start).starts_with("--")) {
            break;  // the closing delimiter
        }
        if (!body.substr(start).starts_with(crlf)) {
            return std::unexpected{"The upload form is malformed."};
        }
        start += crlf.size();
        // A part ends only at CRLF followed by the delimiter, so delimiter text without a CRLF
        // before it stays inside the content.
        const auto end = body.find(separator, start);
        if (end == std::string_view::npos) {
            return std::unexpected{"The upload form is incomplete."};
        }
        const auto parsed = read_part(body.substr(start, end - start));
        if (!parsed) {
            return std::unexpected{"The upload form is malformed."};
        }
        parts.push_back(*parsed);
        start = end + separator.size();
    }
    // Zero parts, as in a body that opens with the closing delimiter, are refused here just like
    // two or more.
    if (parts.size() != 1) {
        return std::unexpected{"The upload must hold exactly one file, in a part named \"file\"."};
    }
    const auto& only = parts.front();
    if (header_parameter(only.disposition, "name") != "file") {
        return std::unexpected{"The upload must hold exactly one file, in a part named \"file\"."};
    }
    // A missing filename parameter gives an empty file name.
    return file_part{header_parameter(only.disposition, "filename").value_or(""), only.content_type, only.content};
}

}  // namespace cloverhub::uploads
