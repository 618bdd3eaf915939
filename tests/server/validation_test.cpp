/*
 * Checks the rules for emails, passwords and usernames against lists of accepted and refused text,
 * with several samples placed just inside and just outside a limit.
 */
#include "server/domain/validation.hpp"

#include <gtest/gtest.h>

namespace Velmora::Server::Validation {
namespace {

TEST(Validation, Emails) {
    for (const char* good : {"ann@example.com", "a.b-c+d@mail.example.co", "x1@y2.fr"}) {
        EXPECT_TRUE(IsValidEmail(good)) << good;
    }
    for (const char* bad : {"", "ann", "ann@", "@example.com", "ann@example", "ann@example.c",
                            "an n@example.com", ".ann@example.com", "ann@example.toolongtld"}) {
        EXPECT_FALSE(IsValidEmail(bad)) << bad;
    }
    // The shape is fine; at 300 + 12 = 312 characters only the length is wrong.
    EXPECT_FALSE(IsValidEmail(std::string(300, 'a') + "@example.com"));
}

TEST(Validation, Passwords) {
    // The second sample has exactly 8 characters and the last 3 + 32 = 35, the two ends of the
    // accepted range.
    for (std::string good : {std::string("Secret#123"), std::string("aB3!aB3!"),
                             std::string("Zz9`zzzzzz"), "A1!" + std::string(32, 'a')}) {
        EXPECT_TRUE(IsValidPassword(good)) << good;
    }
    struct Case {
        const char* password;
        const char* why;
    };
    // Each sample breaks one rule and keeps the others, so no other check can hide a missing one.
    for (Case c : {Case{"aB3!aB3", "seven characters"}, Case{"secret#123", "no upper case"},
                   Case{"SECRET#123", "no lower case"}, Case{"Secret#abc", "no digit"},
                   Case{"Secret1234", "no special character"}, Case{"Secret #123", "a space"},
                   Case{"Secret\t#123", "a tab"}}) {
        EXPECT_FALSE(IsValidPassword(c.password)) << c.why;
    }
    EXPECT_FALSE(IsValidPassword("A1!" + std::string(33, 'a')));  // 36 characters
}

TEST(Validation, Usernames) {
    for (const char* good : {"ann", "Ann_1", "a.b-c", "twenty_characters_ok"})
        EXPECT_TRUE(IsValidUsername(good)) << good;
    // Lengths 2 and 21 fall just outside the range of 3 to 20. The guest_, Guest_ and House_ names
    // are refused for how they start, since Ann_1 passes with the same kinds of characters.
    for (const char* bad : {"ab", "twenty_one_characters", "guest_5", "Guest_5", "House_2",
                            "ann smith", "ann<b>", "Token is expired"}) {
        EXPECT_FALSE(IsValidUsername(bad)) << bad;
    }
}

}  // namespace
}  // namespace Velmora::Server::Validation
