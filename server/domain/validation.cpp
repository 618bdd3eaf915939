/*
 * Checks the text users type when they register: e-mail, password and user name. The functions
 * keep no state between calls and give a plain yes or no. Passwords are decoded to code points
 * first, while e-mails and names are matched byte by byte as ASCII.
 */
#include "server/domain/validation.hpp"

#include <algorithm>
#include <cctype>
#include <optional>
#include <regex>
#include <string>

namespace Velmora::Server::Validation {
namespace {

// The lambda takes an unsigned char because `std::tolower` is undefined for negative values, which
// a plain char can hold.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Strict UTF-8: no overlongs, no surrogates, nothing past U+10FFFF.
std::optional<std::u32string> DecodeUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // Zero marks a byte that cannot start a character: 0x80 to 0xBF are continuation bytes,
        // 0xC0 and 0xC1 could only begin overlong forms, and from 0xF5 on the value would pass
        // U+10FFFF.
        std::size_t length = lead < 0x80   ? 1
                             : lead < 0xC2 ? 0
                             : lead < 0xE0 ? 2
                             : lead < 0xF0 ? 3
                             : lead < 0xF5 ? 4
                                           : 0;
        if (length == 0 || i + length > text.size()) return std::nullopt;
        // The shift leaves the payload bits of the lead: 0x1F for two bytes, 0x0F for three, 0x07
        // for four. For C3 A9 that gives 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (next & 0x3F);
        }
        bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
        if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return std::nullopt;
        out.push_back(cp);
        i += length;
    }
    return out;
}

// The white space of ECMAScript regular expressions, as the client's forms count it.
bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

}  // namespace

bool IsValidEmail(std::string_view email) {
    // The length bound keeps the pattern's backtracking small.
    if (email.empty() || email.size() > 254) return false;
    // Compiled once, on first use. The part before the @ needs at least two characters, and the
    // last label is 2 to 6 letters.
    static const std::regex pattern(
        "^[0-9a-zA-Z]+([0-9a-zA-Z]*[-._+])*[0-9a-zA-Z]+@[0-9a-zA-Z]+([-.][0-9a-zA-Z]+)*([0-9a-zA-"
        "Z]*[.])[a-zA-Z]{2,6}$");
    return std::regex_match(email.begin(), email.end(), pattern);
}

bool IsValidPassword(std::string_view password) {
    // Length is counted in code points, so an accented letter counts once although it takes two
    // bytes. Invalid UTF-8 fails outright.
    std::optional<std::u32string> decoded = DecodeUtf8(password);
    if (!decoded || decoded->size() < 8 || decoded->size() > 35) return false;
    static const std::string_view specials = "!@#~$%-*()/_[]+^&}{\">'<|=:,;?.`";
    bool digit = false, lower = false, upper = false, special = false;
    for (char32_t c : *decoded) {
        if (IsWhiteSpace(c)) return false;
        digit |= c >= '0' && c <= '9';
        lower |= c >= 'a' && c <= 'z';
        upper |= c >= 'A' && c <= 'Z';
        // Without the test for ASCII, the cast would cut U+0121 down to 0x21 and count it as "!".
        special |= c < 0x80 && specials.find(static_cast<char>(c)) != std::string_view::npos;
    }
    return digit && lower && upper && special;
}

bool IsValidUsername(std::string_view username) {
    if (username.size() < 3 || username.size() > 20) return false;
    for (unsigned char c : username) {
        if (!std::isalnum(c) && c != '_' && c != '.' && c != '-') return false;
    }
    std::string lower = Lower(username);
    // `rfind` with position 0 only tests the start: "Guest_7" is refused, "my_guest_7" is not.
    if (lower.rfind("guest_", 0) == 0 || lower.rfind("house_", 0) == 0) return false;
    return !ContainsExpiryPhrase(lower);
}

// Ignores case and matches anywhere in the text, so "Your Token is Expired." counts.
bool ContainsExpiryPhrase(std::string_view text) {
    return Lower(text).find("token is expired") != std::string::npos;
}

}  // namespace Velmora::Server::Validation
