#include "posts/rich_text_preview.hpp"

#include "messaging/channel_messages.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace cloverhub::api {

namespace {

// Named references worth decoding in a preview; any other one stays as written.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> named_references{{
    {"amp", "&"},
    {"lt", "<"},
    {"gt", ">"},
    {"quot", "\""},
    {"apos", "'"},
    {"#39", "'"},
    {"nbsp", " "},
}};

// Elements whose content is not text to read.
constexpr std::array<std::string_view, 2> hidden_elements{"script", "style"};

// Markup inside running text, whose tags do not separate words.
constexpr std::array<std::string_view, 12> inline_elements{"a",    "b", "code",   "em",  "i",   "mark",
                                                           "span", "s", "strong", "sub", "sup", "u"};

// Longest reference we look at, "&#x10FFFF;" and the like.
constexpr std::size_t max_reference_length = 10;

void append_code_point(std::string& out, std::uint32_t code)
{
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Decodes the reference that starts at text[at] == '&'; returns how many bytes it took, 0 when
// it is not one we decode.
std::size_t decode_reference(std::string_view text, std::size_t at, std::string& out)
{
    const auto end = text.find(';', at);
    if (end == std::string_view::npos || end - at > max_reference_length) return 0;
    const auto name = text.substr(at + 1, end - at - 1);
    for (const auto& [reference, value] : named_references) {
        if (name == reference) {
            out += value;
            return end - at + 1;
        }
    }
    if (name.size() < 2 || name.front() != '#') return 0;
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const auto digits = name.substr(hex ? 2 : 1);
    std::uint32_t code = 0;
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    if (digits.empty() || parsed.ec != std::errc{} || parsed.ptr != digits.data() + digits.size()) return 0;
    append_code_point(out, code);
    return end - at + 1;
}

bool same_letters(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::ranges::equal(a, b, [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The element name of the tag that starts at text[at] == '<' ("p" for both <p> and </p>).
std::string_view tag_name(std::string_view text, std::size_t at)
{
    std::size_t start = at + 1;
    if (start < text.size() && text[start] == '/') ++start;
    auto end = start;
    while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
    return text.substr(start, end - start);
}

bool is_one_of(std::string_view name, std::span<const std::string_view> names)
{
    return std::ranges::any_of(names, [&](std::string_view each) { return same_letters(name, each); });
}

// Where the closing tag of a hidden element ends, or the end of the text.
std::size_t end_of_hidden(std::string_view text, std::string_view name, std::size_t from)
{
    for (auto at = text.find("</", from); at != std::string_view::npos; at = text.find("</", at + 2)) {
        if (same_letters(tag_name(text, at), name)) {
            const auto end = text.find('>', at);
            return end == std::string_view::npos ? text.size() : end + 1;
        }
    }
    return text.size();
}

}  // namespace

std::string rich_text_preview(std::string_view html, std::size_t max_characters)
{
    std::string text;
    bool pending_blank = false;
    std::size_t at = 0;
    while (at < html.size()) {
        const char c = html[at];
        if (c == '<') {
            const auto name = tag_name(html, at);
            const auto end = html.find('>', at);
            if (end == std::string_view::npos) break;
            const bool opening = html[at + 1] != '/';
            if (opening && is_one_of(name, hidden_elements)) {
                at = end_of_hidden(html, name, end + 1);
            } else {
                at = end + 1;
            }
            // Blocks and line breaks separate words ("<p>One</p><p>Two</p>"); inline markup does not.
            if (!is_one_of(name, inline_elements)) pending_blank = true;
            continue;
        }
        std::string piece(1, c);
        std::size_t used = 1;
        if (c == '&') {
            std::string decoded;
            if (const auto taken = decode_reference(html, at, decoded); taken > 0) {
                piece = std::move(decoded);
                used = taken;
            }
        }
        at += used;
        if (piece.size() == 1 && std::isspace(static_cast<unsigned char>(piece.front()))) {
            pending_blank = true;
            continue;
        }
        if (pending_blank && !text.empty()) text += ' ';
        pending_blank = false;
        text += piece;
    }
    return shortened(text, max_characters);
}

}  // namespace cloverhub::api
