/*
 * Writes a small PNG without a compression library. The pixels of a diagonal gradient are laid out
 * as rows, each with a leading filter byte, and wrapped in a zlib stream of uncompressed deflate
 * blocks. The stream is then framed as IHDR, IDAT and IEND chunks, each with its length and CRC.
 */
#include "demo_image.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace cloverhub {

namespace {

// The most one stored deflate block holds.
constexpr std::size_t max_stored_block = 65535;

std::uint32_t crc32(std::string_view bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<std::uint8_t>(c);
        // Bitwise CRC-32 in reflected form. The mask is all ones when the low bit is set and zero
        // otherwise, so the polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::uint32_t adler32(std::string_view bytes)
{
    constexpr std::uint32_t modulus = 65521;
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const char c : bytes) {
        a = (a + static_cast<std::uint8_t>(c)) % modulus;
        b = (b + a) % modulus;
    }
    // Adler-32 as zlib requires: both sums are kept modulo 65521, and b occupies the high half.
    return (b << 16) | a;
}

void append_big_endian(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void append_chunk(std::string& out, std::string_view type, std::string_view data)
{
    append_big_endian(out, static_cast<std::uint32_t>(data.size()));
    std::string typed{type};
    typed += data;
    out += typed;
    // The CRC covers the chunk type and data but not the length, as PNG requires.
    append_big_endian(out, crc32(typed));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::string zlib_stored(std::string_view raw)
{
    std::string out{"\x78\x01", 2};
    std::size_t at = 0;
    // A do-while loop, so empty input still yields one final, empty block.
    do {
        const auto size = std::min(max_stored_block, raw.size() - at);
        const bool last = at + size == raw.size();
        out += static_cast<char>(last ? 1 : 0);
        // LEN is written low byte first and is followed by NLEN, its ones' complement.
        out += static_cast<char>(size & 0xFF);
        out += static_cast<char>(size >> 8);
        out += static_cast<char>(~size & 0xFF);
        out += static_cast<char>((~size >> 8) & 0xFF);
        out.append(raw.substr(at, size));
        at += size;
    } while (at < raw.size());
    append_big_endian(out, adler32(raw));
    return out;
}

std::uint8_t mix(std::uint8_t from, std::uint8_t to, std::uint32_t step, std::uint32_t steps)
{
    // Integer interpolation: going from 0 to 255 at step 1 of 3 gives 0 + 255 * 1 / 3 = 85.
    return static_cast<std::uint8_t>(from +
                                     (static_cast<int>(to) - from) * static_cast<int>(step) / static_cast<int>(steps));
}

}  // namespace

std::string gradient_png(std::uint32_t width, std::uint32_t height, rgb from, rgb to)
{
    std::string raw;
    raw.reserve((width * 3 + 1) * height);
    // For a 3 by 2 image steps is 3, so pixel (0,0) gets from and the far corner (2,1) gets to.
    // The floor of 1 keeps a 1 by 1 image from dividing by zero.
    const auto steps = std::max<std::uint32_t>(width + height - 2, 1);
    for (std::uint32_t y = 0; y < height; ++y) {
        raw += '\0';  // no filter
        for (std::uint32_t x = 0; x < width; ++x) {
            raw += static_cast<char>(mix(from.red, to.red, x + y, steps));
            raw += static_cast<char>(mix(from.green, to.green, x + y, steps));
            raw += static_cast<char>(mix(from.blue, to.blue, x + y, steps));
        }
    }
    std::string header;
    append_big_endian(header, width);
    append_big_endian(header, height);
    // Eight bits per sample, truecolour, deflate, no filter method choice, no interlacing.
    header += std::string{"\x08\x02\x00\x00\x00", 5};

    std::string png{"\x89PNG\r\n\x1A\n", 8};
    append_chunk(png, "IHDR", header);
    append_chunk(png, "IDAT", zlib_stored(raw));
    append_chunk(png, "IEND", "");
    return png;
}

}  // namespace cloverhub
