/*
 * Checks a slash-separated name one segment at a time and only then joins it to a folder. Both
 * public calls share that check, and neither touches the disk, so a resolved path may name a file
 * that does not exist.
 */
#include "engine/settings/content_name.hpp"

#include <string>

namespace Velmora::Engine {
namespace {

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == ' ';
}

bool IsValidSegment(std::string_view segment) {
    if (segment.empty() || segment == "." || segment == "..") return false;
    for (char c : segment) {
        if (!IsNameCharacter(c)) return false;
    }
    return true;
}

}  // namespace

bool ContentName::IsValid(std::string_view name) {
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = name.find('/', start);
        // Without a further slash the length npos - start reaches past the end, and substr cuts it
        // to the rest. "a//b" and "a/" each yield an empty segment and are refused.
        const std::string_view segment = name.substr(start, slash - start);
        if (!IsValidSegment(segment)) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

std::optional<std::filesystem::path> ContentName::Resolve(const std::filesystem::path& folder,
                                                          std::string_view name,
                                                          std::string_view extension) {
    if (!IsValid(name)) return std::nullopt;
    std::filesystem::path file = folder / std::filesystem::path(std::string(name));
    // Appends to the last segment and replaces nothing: "v1.2" with ".json" becomes "v1.2.json".
    file += std::string(extension);
    return file;
}

}  // namespace Velmora::Engine
