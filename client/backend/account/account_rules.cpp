/*
 * Checks what a player types for an account: email, password, verification code, referral code and
 * username. Text is first decoded from UTF-8 to one wchar_t per code point, so lengths count code
 * points rather than bytes, and malformed text matches no pattern. The patterns are compiled once
 * and shared by the checks.
 */
#include "client/backend/account/account_rules.hpp"

#include <regex>

namespace Velmora {
namespace {

// A 16-bit wchar_t would cut off code points above U+FFFF when Decode stores them.
static_assert(sizeof(wchar_t) == 4, "the rules count code points in wchar_t");

// Strict UTF-8 (no overlongs, no surrogates, nothing past U+10FFFF).
std::optional<std::wstring> Decode(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // Leads 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only start overlong
        // pairs, so both groups get length 0. From 0xF5 on, the result would lie past U+10FFFF.
        std::size_t length = lead < 0x80   ? 1
                             : lead < 0xC2 ? 0
                             : lead < 0xE0 ? 2
                             : lead < 0xF0 ? 3
                             : lead < 0xF5 ? 4
                                           : 0;
        // Also stops a sequence cut short at the end of the text from being read past it.
        if (length == 0 || i + length > text.size()) return std::nullopt;
        // The shift leaves just the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four. For C3 A9, 0xC3 gives 3, then 3 << 6 | 0x29 gives U+00E9.
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Two-byte overlongs were already refused by their lead. E0 80 80 is caught here, as it
        // decodes to 0, and F4 90 80 80 is caught below as 0x110000.
        bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
        if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return std::nullopt;
        out.push_back(static_cast<wchar_t>(cp));
        i += length;
    }
    return out;
}

// std::regex takes \s and \d from the C++ locale, so both are spelled out.
#define VELMORA_WHITE_SPACE \
    L"\t\n\v\f\r \u00A0\u1680\u2000-\u200A\u2028\u2029\u202F\u205F\u3000\uFEFF"
// Expands inside a [ ] class, where a bare ] would end the class and a bare - could form a range.
#define VELMORA_SPECIALS L"!@#~$%*()/_\\[\\]+\\^&}{\">'<|=:,;?.`\\-"
// A plain dot does not match line breaks in this grammar; this class does, so they count towards
// the length too.
#define VELMORA_ANY L"[\\s\\S]"

struct Patterns {
    std::wregex email{
        L"^[0-9a-zA-Z]+([0-9a-zA-Z]*[-._+])*[0-9a-zA-Z]+@[0-9a-zA-Z]+([-.][0-9a-zA-Z]+)*"
        L"([0-9a-zA-Z]*[.])[a-zA-Z]{2,6}$"};
    std::wregex length{L"^" VELMORA_ANY L"{8,35}$"};
    std::wregex digit{L"[0-9]"};
    std::wregex lower{L"[a-z]"};
    std::wregex upper{L"[A-Z]"};
    std::wregex special{L"[" VELMORA_SPECIALS L"]"};
    std::wregex space{L"[" VELMORA_WHITE_SPACE L"]"};
    // Joins the six separate password rules by lookaheads. A change to one of them must be made
    // here too, or CheckPassword and IsAcceptedPassword will disagree.
    std::wregex accepted{L"^(?=" VELMORA_ANY L"*[0-9])(?=" VELMORA_ANY L"*[a-z])(?=" VELMORA_ANY
                         L"*[A-Z])(?=" VELMORA_ANY L"*[" VELMORA_SPECIALS L"])(?!" VELMORA_ANY
                         L"*[" VELMORA_WHITE_SPACE L"])" VELMORA_ANY L"{8,35}$"};
    std::wregex code{L"^[0-9]{6}$"};
    // The lookahead refuses the prefixes guest_ and house_ in any letter case: "Guest_1" fails,
    // while "guest1" passes.
    std::wregex username{
        L"^(?![gG][uU][eE][sS][tT]_|[hH][oO][uU][sS][eE]_)[A-Za-z0-9_.\\-]{3,20}$"};
};

#undef VELMORA_WHITE_SPACE
#undef VELMORA_SPECIALS
#undef VELMORA_ANY

const Patterns& Compiled() {
    // Built on the first call and kept, since compiling a std::wregex is costly.
    static const Patterns patterns;
    return patterns;
}

bool Matches(std::string_view text, const std::wregex& pattern) {
    std::optional<std::wstring> decoded = Decode(text);
    // regex_match needs the whole text to fit, whereas regex_search in Contains accepts a hit
    // anywhere.
    return decoded && std::regex_match(*decoded, pattern);
}

bool Contains(const std::wstring& text, const std::wregex& pattern) {
    return std::regex_search(text, pattern);
}

}  // namespace

bool AccountRules::IsValidEmail(std::string_view email) {
    // Nested quantifiers backtrack on long near-misses; no address is longer than this.
    if (email.size() > kMaxEmailBytes) return false;
    return Matches(email, Compiled().email);
}

PasswordChecks AccountRules::CheckPassword(std::string_view password) {
    std::optional<std::wstring> decoded = Decode(password);
    if (!decoded) return {};
    const Patterns& p = Compiled();
    // Each rule is tested on its own, so the caller can tell which ones are met.
    return {.length = std::regex_match(*decoded, p.length),
            .lower = Contains(*decoded, p.lower),
            .upper = Contains(*decoded, p.upper),
            .number = Contains(*decoded, p.digit),
            .special = Contains(*decoded, p.special),
            .noSpace = !Contains(*decoded, p.space)};
}

bool AccountRules::IsAcceptedPassword(std::string_view password) {
    return Matches(password, Compiled().accepted);
}

bool AccountRules::IsVerificationCode(std::string_view code) {
    return Matches(code, Compiled().code);
}

bool AccountRules::HasReferralLength(std::string_view code) {
    // Malformed UTF-8 has no count, and an absent count never equals the length, so it is refused.
    return CodePointCount(code) == kReferralLength;
}

bool AccountRules::IsValidUsername(std::string_view username) {
    return Matches(username, Compiled().username);
}

// Absent means malformed, which differs from 0 for empty text. The two bytes C3 A9 count as 1.
std::optional<std::size_t> AccountRules::CodePointCount(std::string_view text) {
    std::optional<std::wstring> decoded = Decode(text);
    if (!decoded) return std::nullopt;
    return decoded->size();
}

}  // namespace Velmora
