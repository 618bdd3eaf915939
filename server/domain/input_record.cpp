/*
 * Converts input records to and from base64 and reads the fields at their head. `DecodeBase64`
 * yields the raw bytes that `ReadHeader` expects, and `ReadHeader` walks them with a `ByteReader`,
 * whose position moves forward with each read, so fields must be read in the order they are laid
 * out. Malformed input gives nullopt, not an exception.
 */
#include "server/domain/input_record.hpp"

#include <array>

namespace Velmora::Server {
namespace {

constexpr std::string_view kMagic = "VREC";
// A game id is a short registry name; anything longer is not a record.
constexpr uint64_t kMaxGameIdBytes = 64;

// Built at compile time with one slot per byte value, so any character can index it once cast to
// unsigned. 'A' maps to 0 and '/' to 63; -1 marks everything outside the alphabet, '=' included.
constexpr std::array<int8_t, 256> DecodeTable() {
    std::array<int8_t, 256> table{};
    table.fill(-1);
    constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (size_t i = 0; i < alphabet.size(); ++i) {
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
    }
    return table;
}

// A forward cursor over bytes it does not own: the buffer must outlive the reader and the views
// from `Take`. `at_` never passes the end.
class ByteReader {
  public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    // Seven bits per byte, lowest group first, with the high bit set while more follow: 0xAC 0x02
    // is 44 + (2 << 7) = 300. Gives nullopt when the bytes run out or a tenth byte still asks for
    // more.
    std::optional<uint64_t> Varint() {
        uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (at_ >= bytes_.size()) return std::nullopt;
            auto byte = static_cast<unsigned char>(bytes_[at_++]);
            value |= static_cast<uint64_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) return value;
        }
        return std::nullopt;
    }
    std::optional<std::string_view> Take(uint64_t count) {
        // Compares with what is left instead of adding to `at_`, since a huge `count` could
        // overflow the sum.
        if (count > bytes_.size() - at_) return std::nullopt;
        std::string_view taken = bytes_.substr(at_, count);
        at_ += count;
        return taken;
    }

  private:
    std::string_view bytes_;
    size_t at_ = 0;
};

}  // namespace

// Packs three bytes into 24 bits and cuts them into four 6-bit digits. A single byte "M" (0x4D)
// gives digits 19 and 16, then two pads: "TQ==".
std::string InputRecord::EncodeBase64(std::string_view bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        size_t left = bytes.size() - i;
        uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (left > 1) group |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (left > 2) group |= static_cast<unsigned char>(bytes[i + 2]);
        out.push_back(kAlphabet[(group >> 18) & 63]);
        out.push_back(kAlphabet[(group >> 12) & 63]);
        out.push_back(left > 1 ? kAlphabet[(group >> 6) & 63] : '=');
        out.push_back(left > 2 ? kAlphabet[group & 63] : '=');
    }
    return out;
}

std::optional<std::string> InputRecord::DecodeBase64(std::string_view text) {
    static constexpr auto kTable = DecodeTable();
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int padding = 0;
        uint32_t group = 0;
        for (size_t j = 0; j < 4; ++j) {
            char c = text[i + j];
            // Padding counts only as the third or fourth character of the last group. Elsewhere
            // '=' falls through to the table and is refused, as is a digit after a pad, such as
            // "TQ=A".
            if (c == '=' && last && j >= 2) {
                ++padding;
                // The shift keeps the group 24 bits wide, so the byte positions below hold with or
                // without padding.
                group <<= 6;
                continue;
            }
            int8_t value = kTable[static_cast<unsigned char>(c)];
            if (value < 0 || padding > 0) return std::nullopt;
            group = (group << 6) | static_cast<uint32_t>(value);
        }
        out.push_back(static_cast<char>(group >> 16));
        if (padding < 2) out.push_back(static_cast<char>((group >> 8) & 0xff));
        if (padding < 1) out.push_back(static_cast<char>(group & 0xff));
    }
    return out;
}

std::optional<InputRecord::Header> InputRecord::ReadHeader(std::string_view bytes) {
    ByteReader reader(bytes);
    auto magic = reader.Take(kMagic.size());
    if (!magic || *magic != kMagic) return std::nullopt;
    Header header;
    auto format = reader.Varint();
    auto rules = reader.Varint();
    auto game_length = reader.Varint();
    // The length is capped before it is used to take the game id. Bytes after the seed are not
    // looked at.
    if (!format || !rules || !game_length || *game_length > kMaxGameIdBytes) return std::nullopt;
    auto game = reader.Take(*game_length);
    auto seed = game ? reader.Varint() : std::nullopt;
    if (!seed) return std::nullopt;
    return Header{*format, *rules, std::string(*game), *seed};
}

}  // namespace Velmora::Server
