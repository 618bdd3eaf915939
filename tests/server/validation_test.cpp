/*
 * Checks the email, password and username rules from two sides. One test walks a JSON table of
 * accepted and refused values, building characters from code points where needed; the others use
 * fixed lists that sit close to the limits of each rule. Refused values mostly break a single
 * rule, so a failure points at the rule that changed.
 */
#include "server/domain/validation.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace Velmora::Server::Validation {
namespace {

// The client's account-rule tests read the same table: both sides must give the same answers.
const nlohmann::json& SharedRules() {
    // Parsed once, on the first call. If the file cannot be opened, parse throws on the empty
    // input, so the test fails instead of passing over no rows.
    static const nlohmann::json fixture = [] {
        std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/tests/fixtures/account_rules.json");
        return nlohmann::json::parse(in);
    }();
    return fixture;
}

// Encodes one code point as UTF-8: a lead byte carrying the length, then six bits per following
// byte. U+00A0 becomes C2 A0 and U+3000 becomes E3 80 80. The value is not range checked, so the
// table must hold valid code points.
std::string Utf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) return std::string(1, static_cast<char>(cp));
    if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
    } else {
        if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        }
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (cp & 0x3F));
    return out;
}

TEST(Validation, SharedRuleTable) {
    // Const access with [] does not create a missing key, so every key read below has to exist in
    // the fixture.
    const nlohmann::json& rules = SharedRules();
    for (const std::string email : rules["emails"]["accepted"])
        EXPECT_TRUE(IsValidEmail(email)) << email;
    for (const std::string email : rules["emails"]["refused"])
        EXPECT_FALSE(IsValidEmail(email)) << email;
    for (const nlohmann::json& row : rules["passwords"]) {
        EXPECT_EQ(IsValidPassword(row["text"].get<std::string>()), row["accepted"].get<bool>())
            << row["why"];
    }
    // "Abcdef1" has seven characters and lacks only a special one, so the added character
    // completes both rules. The loop goes byte by byte, so the specials must be single-byte
    // characters.
    for (char special : rules["specials"].get<std::string>())
        EXPECT_TRUE(IsValidPassword(std::string("Abcdef1") + special)) << special;
    // Eight characters with upper case, lower case and a digit: only the backslash not counting as
    // special can refuse it.
    EXPECT_FALSE(IsValidPassword("Abcdef1\\"));
    // "Abcdef1!" already satisfies the rules, so the appended character alone decides the result
    // here and in the next loop.
    for (char32_t cp : rules["whiteSpace"].get<std::vector<char32_t>>())
        EXPECT_FALSE(IsValidPassword("Abcdef1!" + Utf8(cp))) << static_cast<unsigned>(cp);
    for (char32_t cp : rules["notWhiteSpace"].get<std::vector<char32_t>>())
        EXPECT_TRUE(IsValidPassword("Abcdef1!" + Utf8(cp))) << static_cast<unsigned>(cp);
    for (const std::string name : rules["usernames"]["accepted"])
        EXPECT_TRUE(IsValidUsername(name)) << name;
    for (const std::string name : rules["usernames"]["refused"])
        EXPECT_FALSE(IsValidUsername(name)) << name;
    EXPECT_FALSE(IsValidPassword("Abcdef1!\xFF")) << "not UTF-8";
}

TEST(Validation, Emails) {
    for (const char* good : {"ann@example.com", "a.b-c+d@mail.example.co", "x1@y2.fr"}) {
        EXPECT_TRUE(IsValidEmail(good)) << good;
    }
    for (const char* bad : {"", "ann", "ann@", "@example.com", "ann@example", "ann@example.c",
                            "an n@example.com", ".ann@example.com", "ann@example.toolongtld"}) {
        EXPECT_FALSE(IsValidEmail(bad)) << bad;
    }
    // Well formed but 312 characters long, so the length is what refuses it.
    EXPECT_FALSE(IsValidEmail(std::string(300, 'a') + "@example.com"));
}

TEST(Validation, Passwords) {
    // Covers both ends of the length range: "aB3!aB3!" has 8 characters and the last value has 3 +
    // 32 = 35.
    for (std::string good : {std::string("Secret#123"), std::string("aB3!aB3!"),
                             std::string("Zz9`zzzzzz"), "A1!" + std::string(32, 'a')}) {
        EXPECT_TRUE(IsValidPassword(good)) << good;
    }
    struct Case {
        const char* password;
        const char* why;
    };
    // Each password breaks one rule and meets the others, so dropping any one check makes its case
    // fail.
    for (Case c : {Case{"aB3!aB3", "seven characters"}, Case{"secret#123", "no upper case"},
                   Case{"SECRET#123", "no lower case"}, Case{"Secret#abc", "no digit"},
                   Case{"Secret1234", "no special character"}, Case{"Secret #123", "a space"},
                   Case{"Secret\t#123", "a tab"}}) {
        EXPECT_FALSE(IsValidPassword(c.password)) << c.why;
    }
    EXPECT_FALSE(IsValidPassword("A1!" + std::string(33, 'a')));  // 36 characters
}

TEST(Validation, Usernames) {
    // The shortest name has 3 characters and the longest 20; the refused list continues with 2 and
    // 21.
    for (const char* good : {"ann", "Ann_1", "a.b-c", "twenty_characters_ok"})
        EXPECT_TRUE(IsValidUsername(good)) << good;
    // "guest_5" and "House_2" use the same kinds of characters as the accepted "Ann_1", so it is
    // their wording that is refused, for guest in either case.
    for (const char* bad : {"ab", "twenty_one_characters", "guest_5", "Guest_5", "House_2",
                            "ann smith", "ann<b>", "Token is expired"}) {
        EXPECT_FALSE(IsValidUsername(bad)) << bad;
    }
}

}  // namespace
}  // namespace Velmora::Server::Validation
