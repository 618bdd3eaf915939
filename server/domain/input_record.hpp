#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Velmora::Server {

// The head of a match's input record, read by the server itself to refuse early a record of
// another game or seed; the body is the verifier's business.
class InputRecord {
  public:
    static constexpr size_t kMaxBytes = 64 * 1024;

    struct Header {
        uint64_t format_version = 0;
        uint64_t rules_version = 0;
        std::string game;
        uint64_t seed = 0;
    };

    static std::string EncodeBase64(std::string_view bytes);
    // Standard base64 with padding (RFC 4648); nullopt on any other character or length.
    static std::optional<std::string> DecodeBase64(std::string_view text);
    // Magic "VREC", format version, rules version, game id, seed; nullopt when cut short or
    // not a record.
    static std::optional<Header> ReadHeader(std::string_view bytes);
};

}  // namespace Velmora::Server
