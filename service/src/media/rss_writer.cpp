/*
 * Builds the text pieces of an RSS document: escaped element content, element wrappers and GMT
 * dates from millisecond timestamps. xml_element runs its text through xml_escape, so callers pass
 * raw stored text, while the element name goes in as given.
 */
#include "media/rss_writer.hpp"

#include <array>
#include <ctime>

namespace cloverhub::media {

std::string xml_escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Cast to unsigned so the bytes of UTF-8 sequences (0x80 and up) pass the
        // control-character test below instead of reading as negative and being dropped.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default:
                if (byte >= 0x20 || c == '\t' || c == '\n' || c == '\r') out += c;
        }
    }
    return out;
}

std::string rfc822_date(std::int64_t ms)
{
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    std::array<char, 40> text{};
    const auto length = std::strftime(text.data(), text.size(), "%a, %d %b %Y %H:%M:%S GMT", &utc);
    return {text.data(), length};
}

std::string xml_element(std::string_view name, std::string_view text)
{
    return "<" + std::string{name} + ">" + xml_escape(text) + "</" + std::string{name} + ">";
}

}  // namespace cloverhub::media
