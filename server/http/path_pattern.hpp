/*
 * Turns a readable route template into regex text; each placeholder becomes one capture group, so
 * captures count from 1 in template order, and other characters are copied unescaped.
 */
#pragma once

#include <string>

namespace Velmora::Server {

// "/guests/{id}/quests" -> "/guests/(-?\d+)/quests"; "{kind}" -> "(guests|accounts)".
inline std::string PathPattern(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 4, "{id}") == 0) {
            out += "(-?\\d+)";
            // Three here and one from the loop's ++i skip the four characters of "{id}".
            i += 3;
        } else if (text.compare(i, 6, "{kind}") == 0) {
            out += "(guests|accounts)";
            i += 5;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace Velmora::Server
