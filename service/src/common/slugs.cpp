/*
 * Turns a name into lower-case ASCII words joined by single hyphens, cut at max_length.
 */
#include "common/slugs.hpp"

#include <cctype>

namespace cloverhub {

std::string slug_words(std::string_view name, std::size_t max_length)
{
    std::string slug;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) && byte < 0x80) {
            slug += static_cast<char>(std::tolower(byte));
        } else if (!slug.empty() && slug.back() != '-') {
            slug += '-';
        }
        // The cap is checked after each append. For example "Hi there" with max 3 stops at "hi-",
        // and the trailing hyphen is then stripped, giving "hi".
        if (slug.size() >= max_length) break;
    }
    while (!slug.empty() && slug.back() == '-') slug.pop_back();
    return slug;
}

}  // namespace cloverhub
