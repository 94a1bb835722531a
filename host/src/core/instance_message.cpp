/*
 * Serializes the hand-over message that a later launch sends to the running instance, and parses
 * it back with strict checks. Encoding writes a tag, a version byte and a big-endian string count,
 * then each string as a big-endian length followed by its bytes, in this order: working directory,
 * activation token, arguments. Decoding walks the same layout through Reader and rejects any
 * mismatch, so a decoded message equals the one that was encoded.
 */
#include "core/instance_message.hpp"

#include <array>
#include <optional>

namespace cloverhub {

namespace {

constexpr std::array<std::uint8_t, 4> kTag{'C', 'L', 'V', 'H'};
constexpr std::uint8_t kVersion = 2;
// Strings that precede the arguments: working directory and activation token.
constexpr std::uint32_t kFixedStrings = 2;

// Writes the most significant byte first: 258 becomes 00 00 01 02.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // Reads a big-endian value and consumes four bytes; with fewer bytes left it returns nothing
    // and consumes none.
    std::optional<std::uint32_t> u32() {
        if (bytes_.size() < 4) return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value = (value << 8) | bytes_[i];
        bytes_ = bytes_.subspan(4);
        return value;
    }

    std::optional<std::span<const std::uint8_t>> take(std::size_t count) {
        if (bytes_.size() < count) return std::nullopt;
        auto head = bytes_.first(count);
        bytes_ = bytes_.subspan(count);
        return head;
    }

    bool empty() const { return bytes_.empty(); }

private:
    std::span<const std::uint8_t> bytes_;
};

}  // namespace

std::expected<std::vector<std::uint8_t>, std::string> encode_instance_message(const InstanceMessage& message) {
    if (message.arguments.size() > kMaxInstanceArguments) {
        return std::unexpected("too many arguments (" + std::to_string(message.arguments.size()) + ")");
    }
    std::vector<std::uint8_t> out(kTag.begin(), kTag.end());
    out.push_back(kVersion);
    // The count includes the two fixed strings, so three arguments give 5.
    put_u32(out, static_cast<std::uint32_t>(message.arguments.size() + kFixedStrings));
    auto put_string = [&](const std::string& text) {
        put_u32(out, static_cast<std::uint32_t>(text.size()));
        out.insert(out.end(), text.begin(), text.end());
        // The limit is checked after each string, so once it is passed the && chain below appends
        // nothing more.
        return out.size() <= kMaxInstanceMessageBytes;
    };
    // Worked size: directory "/h", an empty token and one argument "x" give
    // 4+1+4+(4+2)+(4+0)+(4+1) = 24 bytes.
    bool fits = put_string(message.working_directory) && put_string(message.activation_token);
    for (const auto& argument : message.arguments) fits = fits && put_string(argument);
    if (!fits) return std::unexpected(std::string("the arguments are too long to hand over"));
    return out;
}

std::expected<InstanceMessage, std::string> decode_instance_message(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxInstanceMessageBytes) return std::unexpected(std::string("message too large"));
    Reader reader(bytes);
    const auto tag = reader.take(kTag.size());
    if (!tag || !std::equal(tag->begin(), tag->end(), kTag.begin())) return std::unexpected(std::string("bad tag"));
    const auto version = reader.take(1);
    if (!version || (*version)[0] != kVersion) return std::unexpected(std::string("unknown message version"));
    const auto count = reader.u32();
    // Bounding the count before reserve caps the allocation at 258 strings, and the lower bound
    // guarantees that strings[0] and strings[1] exist below.
    if (!count || *count < kFixedStrings || *count > kMaxInstanceArguments + kFixedStrings) {
        return std::unexpected(std::string("bad string count"));
    }
    std::vector<std::string> strings;
    strings.reserve(*count);
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto length = reader.u32();
        // A missing length short-circuits to nullopt, so a short length field and a short string
        // both report truncation.
        const auto text = length ? reader.take(*length) : std::nullopt;
        if (!text) return std::unexpected(std::string("message is truncated"));
        strings.emplace_back(text->begin(), text->end());
    }
    if (!reader.empty()) return std::unexpected(std::string("trailing bytes after the message"));
    // The member order is working_directory, arguments, activation_token, which is why the middle
    // braces are empty.
    InstanceMessage message{std::move(strings[0]), {}, std::move(strings[1])};
    message.arguments.assign(std::make_move_iterator(strings.begin() + kFixedStrings),
                             std::make_move_iterator(strings.end()));
    return message;
}

}  // namespace cloverhub
