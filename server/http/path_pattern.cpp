/*
 * Translates a route pattern into a regular expression in one pass from left to right, swapping
 * known placeholders for capture groups and escaping what would otherwise have a special meaning.
 */
#include "server/http/path_pattern.hpp"

#include <array>
#include <stdexcept>
#include <utility>

namespace Velmora::Server {
namespace {

// Each expression holds exactly one capturing group, with inner groups written as "(?:", so the
// n-th placeholder is always capture n. A second capturing group would shift the indexes that
// handlers pass to PathId.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kPlaceholders{{
    {"{id}", "(-?\\d+)"},
    {"{kind}", "(guests|accounts)"},
    {"{tid}", "([0-9A-Za-z]{1,64})"},
    // No segment starts with a dot, so ".." never matches.
    {"{art}",
     "((?:[A-Za-z0-9_-][A-Za-z0-9_.-]{0,63}/){0,4}[A-Za-z0-9_-][A-Za-z0-9_.-]{0,63}\\.png)"},
}};

bool IsRegexSpecial(char c) {
    return std::string_view(".^$|()[]{}*+?\\").find(c) != std::string_view::npos;
}

}  // namespace

// For example, "/{kind}/{id}/quests" becomes "/(guests|accounts)/(-?\d+)/quests".
std::string PathPattern(std::string_view pattern) {
    std::string out;
    size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] != '{') {
            if (IsRegexSpecial(pattern[i])) out += '\\';
            out += pattern[i++];
            continue;
        }
        bool known = false;
        for (const auto& [name, regex] : kPlaceholders) {
            if (pattern.substr(i, name.size()) == name) {
                out += regex;
                i += name.size();
                known = true;
                break;
            }
        }
        if (!known) {
            throw std::invalid_argument("route pattern " + std::string(pattern) +
                                        ": unknown placeholder at " + std::to_string(i));
        }
    }
    return out;
}

}  // namespace Velmora::Server
