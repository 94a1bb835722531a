#include "common/text_checks.hpp"

#include <array>

namespace cloverhub {

namespace {

// One length of UTF-8 sequence: how its lead byte looks, the bits it carries and the smallest
// code point that needs this many bytes.
struct sequence_form {
    unsigned char lead_mask;
    unsigned char lead_pattern;
    std::size_t length;
    char32_t minimum;
};

constexpr std::array<sequence_form, 4> sequence_forms{{
    {0x80, 0x00, 1, 0x0},
    {0xE0, 0xC0, 2, 0x80},
    {0xF0, 0xE0, 3, 0x800},
    {0xF8, 0xF0, 4, 0x10000},
}};

// Returns the length of the well-formed sequence that starts at text[at], or 0 when it is malformed.
std::size_t sequence_length(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    for (const auto& form : sequence_forms) {
        if ((lead & form.lead_mask) != form.lead_pattern) continue;
        if (at + form.length > text.size()) return 0;
        char32_t code_point = lead & static_cast<unsigned char>(~form.lead_mask);
        for (std::size_t i = 1; i < form.length; ++i) {
            const auto byte = static_cast<unsigned char>(text[at + i]);
            if ((byte & 0xC0) != 0x80) return 0;
            code_point = (code_point << 6) | (byte & 0x3F);
        }
        // Overlong forms would let a control character or "/" pass as something else.
        const bool valid =
            code_point >= form.minimum && code_point <= 0x10FFFF && (code_point < 0xD800 || code_point > 0xDFFF);
        return valid ? form.length : 0;
    }
    return 0;
}

}  // namespace

bool is_valid_utf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const auto length = sequence_length(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

bool has_control_characters(std::string_view text)
{
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x20 || byte == 0x7F) return true;
        // U+0080 to U+009F are encoded as C2 80 to C2 9F.
        if (byte == 0xC2 && at + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[at + 1]);
            if (next >= 0x80 && next <= 0x9F) return true;
        }
    }
    return false;
}

}  // namespace cloverhub
