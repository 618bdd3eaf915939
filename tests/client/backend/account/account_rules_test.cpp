/*
 * Feeds emails, passwords, usernames, codes and referral codes to AccountRules and compares each
 * answer with a JSON table or with edge cases built by hand. Fixture() loads the table once for
 * all tests, and Utf8 turns its numeric code points into bytes that can be appended to a password.
 * Many cases start from a text that is valid but for one character, so that this character alone
 * decides the result. The last test uses random strings to compare the single password verdict
 * with the six separate checks.
 */
#include "client/backend/account/account_rules.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

namespace Velmora {
namespace {

// The same table drives the server's validation tests.
const nlohmann::json& Fixture() {
    // Parsed on the first call and kept, so the returned reference stays valid for the whole run.
    // The path starts at the source directory, which makes the working directory irrelevant. A
    // missing or malformed table makes parse throw, and the next call tries again.
    static const nlohmann::json fixture = [] {
        std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/tests/fixtures/account_rules.json");
        return nlohmann::json::parse(in);
    }();
    return fixture;
}

// Encodes one code point as UTF-8: the first byte shows the length, and each later byte carries
// six bits under 0x80. U+00A0 gives 0xC0 | 2 = C2, then 0x80 | 0x20 = A0. U+2028 gives E2 80 A8.
// Nothing is validated, so the caller passes real code points.
std::string Utf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // Four bytes from U+10000 on: U+1F600 becomes F0 9F 98 80.
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

TEST(AccountRules, Emails) {
    for (const std::string email : Fixture()["emails"]["accepted"])
        EXPECT_TRUE(AccountRules::IsValidEmail(email)) << email;
    for (const std::string email : Fixture()["emails"]["refused"])
        EXPECT_FALSE(AccountRules::IsValidEmail(email)) << email;
    // A near-miss one byte over the bound is refused before the pattern runs; at the bound the
    // pattern itself answers without overflowing.
    std::string local(240, 'a');
    // 240 letters and a 15-byte tail make the 255 bytes checked below.
    EXPECT_FALSE(AccountRules::IsValidEmail(local + "@bbbbbbbbb.c0m!"));
    EXPECT_EQ((local + "@bbbbbbbbb.c0m!").size(), 255u);
    // 246 + 7 and 247 + 6 both make 253 bytes, so length cannot explain the different answers; the
    // ending "c0m!" does.
    EXPECT_FALSE(AccountRules::IsValidEmail(std::string(246, 'a') + "@b.c0m!"));
    EXPECT_TRUE(AccountRules::IsValidEmail(std::string(247, 'a') + "@b.com"));
}

// Each row gives the six flags and the overall verdict. Checking the flags one by one shows which
// rule drifted, where a wrong verdict alone would not; `why` names the row in a failure.
TEST(AccountRules, PasswordsAndTheirIndicators) {
    for (const nlohmann::json& row : Fixture()["passwords"]) {
        const std::string text = row["text"];
        const std::string why = row["why"];
        PasswordChecks checks = AccountRules::CheckPassword(text);
        EXPECT_EQ(checks.length, row["length"].get<bool>()) << why;
        EXPECT_EQ(checks.lower, row["lower"].get<bool>()) << why;
        EXPECT_EQ(checks.upper, row["upper"].get<bool>()) << why;
        EXPECT_EQ(checks.number, row["number"].get<bool>()) << why;
        EXPECT_EQ(checks.special, row["special"].get<bool>()) << why;
        EXPECT_EQ(checks.noSpace, row["noSpace"].get<bool>()) << why;
        EXPECT_EQ(AccountRules::IsAcceptedPassword(text), row["accepted"].get<bool>()) << why;
    }
}

// "Abcdef1" has a lower-case letter, an upper-case letter and a digit in seven characters. The
// appended character is therefore the eighth and the only special one, and acceptance hangs on it.
// A backslash in the same place is refused because it does not count as special.
TEST(AccountRules, EachSpecialAloneAndTheBackslash) {
    const std::string specials = Fixture()["specials"];
    ASSERT_EQ(specials.size(), 31u);
    for (char special : specials) {
        std::string password = std::string("Abcdef1") + special;
        EXPECT_TRUE(AccountRules::CheckPassword(password).special) << special;
        EXPECT_TRUE(AccountRules::IsAcceptedPassword(password)) << special;
    }
    EXPECT_FALSE(AccountRules::CheckPassword("Abcdef1\\").special);
    EXPECT_FALSE(AccountRules::IsAcceptedPassword("Abcdef1\\"));
}

TEST(AccountRules, WhiteSpaceOneCharacterAtATime) {
    // "Abcdef1!" passes by itself, so a refusal can only come from the appended character.
    // Failures print its code in hex, since white space would be invisible.
    for (char32_t cp : Fixture()["whiteSpace"].get<std::vector<char32_t>>()) {
        std::string password = "Abcdef1!" + Utf8(cp);
        EXPECT_FALSE(AccountRules::CheckPassword(password).noSpace)
            << std::hex << static_cast<unsigned>(cp);
        EXPECT_FALSE(AccountRules::IsAcceptedPassword(password))
            << std::hex << static_cast<unsigned>(cp);
    }
    // The opposite check: these characters must not be taken for white space, and appending one
    // leaves the password accepted.
    for (char32_t cp : Fixture()["notWhiteSpace"].get<std::vector<char32_t>>()) {
        EXPECT_TRUE(AccountRules::IsAcceptedPassword("Abcdef1!" + Utf8(cp)))
            << std::hex << static_cast<unsigned>(cp);
    }
}

TEST(AccountRules, CodePointLengthsAndBrokenText) {
    for (const nlohmann::json& row : Fixture()["codePointLengths"]) {
        EXPECT_EQ(AccountRules::CodePointCount(row["text"].get<std::string>()),
                  row["count"].get<std::size_t>())
            << row["text"];
    }
    // Four ways to break UTF-8: FF occurs in no valid text, C3 lacks its second byte, C0 A1 is an
    // overlong "!", and ED A0 80 encodes the surrogate U+D800.
    for (std::string broken :
         {std::string("Abcdef1!\xFF"), std::string("Abcdef1!\xC3"), std::string("Abcdef1!\xC0\xA1"),
          std::string("Abcdef1!\xED\xA0\x80")}) {
        EXPECT_FALSE(AccountRules::CodePointCount(broken).has_value());
        EXPECT_FALSE(AccountRules::IsAcceptedPassword(broken));
        // The text does hold lower-case letters; broken text fails the separate checks too, not
        // just the verdict.
        EXPECT_FALSE(AccountRules::CheckPassword(broken).lower);
        // substr(8) drops "Abcdef1!" and leaves the broken bytes, which then spoil an otherwise
        // ordinary address.
        EXPECT_FALSE(AccountRules::IsValidEmail("ab@b.com" + broken.substr(8)));
    }
    EXPECT_TRUE(AccountRules::HasReferralLength("ABCDE12345"));
    // Ten characters are required, not ten bytes: this text has 10 code points but 11 bytes in
    // UTF-8, and is accepted.
    EXPECT_TRUE(AccountRules::HasReferralLength("\u00e9BCDE12345"));
    EXPECT_FALSE(AccountRules::HasReferralLength("ABCDE1234"));
    EXPECT_FALSE(AccountRules::HasReferralLength("ABCDE123456"));
}

TEST(AccountRules, UsernamesAndCodes) {
    for (const std::string name : Fixture()["usernames"]["accepted"])
        EXPECT_TRUE(AccountRules::IsValidUsername(name)) << name;
    for (const std::string name : Fixture()["usernames"]["refused"])
        EXPECT_FALSE(AccountRules::IsValidUsername(name)) << name;
    for (const std::string code : Fixture()["codes"]["accepted"])
        EXPECT_TRUE(AccountRules::IsVerificationCode(code)) << code;
    for (const std::string code : Fixture()["codes"]["refused"])
        EXPECT_FALSE(AccountRules::IsVerificationCode(code)) << code;
}

// The combined expression and the six separate rules must never disagree.
TEST(AccountRules, CombinedExpressionAgreesWithTheSixRules) {
    // White space (the tail of the alphabet) only in every other string, so both answers occur.
    std::vector<std::string> alphabet = {
        "a",      "b",      "Z",          "Q", "3",  "!",      "`",      "\\",     "_", "\u00e9",
        "\u00c9", "\u0085", "\U0001F600", " ", "\t", "\u00a0", "\u2028", "\u3000", "\n"};
    // Number of leading entries that are not white space, so indexes 0 to 12. U+0085 is among them
    // and does not count as white space here. Inserting an entry ahead of the tail means raising
    // this number.
    const std::size_t withoutSpace = 13;
    // The fixed seed repeats the same strings on each run, so a failure can be reproduced with the
    // same standard library.
    std::mt19937 random(20270101);
    // Counts alphabet entries rather than bytes; 0 gives the empty string, which is tested as
    // well.
    std::uniform_int_distribution<int> length(0, 40);
    std::vector<std::string> texts;
    for (const nlohmann::json& row : Fixture()["passwords"]) texts.push_back(row["text"]);
    for (int i = 0; i < 10000; ++i) {
        // The upper bound is inclusive, hence the - 1: even rounds draw from 0 to 12, odd rounds
        // from 0 to 18.
        std::uniform_int_distribution<std::size_t> pick(
            0, (i % 2 ? alphabet.size() : withoutSpace) - 1);
        std::string text;
        for (int n = length(random); n > 0; --n) text += alphabet[pick(random)];
        texts.push_back(text);
    }
    int accepted = 0;
    for (const std::string& text : texts) {
        bool combined = AccountRules::IsAcceptedPassword(text);
        ASSERT_EQ(combined, AccountRules::CheckPassword(text).All()) << text;
        // A true verdict adds 1. The total matters because two checks that refused everything
        // would also agree.
        accepted += combined;
    }
    EXPECT_GT(accepted, 100) << "the random strings reach both answers";
}

}  // namespace
}  // namespace Velmora
