/*
 * Checks the withdrawal rules as plain functions, without any UI: how typed amounts are read and
 * confirmed, what part of the cash can be withdrawn, how long a month is and how the country file
 * is split.
 */
#include "client/meta/withdrawal/withdrawal_rules.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <iterator>

#include "engine/settings/content_root.hpp"

namespace Velmora {
namespace {

TEST(WithdrawalRulesTest, AmountsReadAlikeUnderEveryLocale) {
    // One text has two outcomes: the number it reads as, and the whole amount that Confirm would
    // accept, empty when refused.
    struct Case {
        const char* text;
        std::optional<double> read;
        std::optional<int> confirmed;
    };
    // Confirmable means digits only, from 10 to 100. So 10.0 reads as 10 but is refused for its
    // point, and 101 is refused for its size.
    const Case cases[] = {
        {"57.3", 57.3, std::nullopt},
        {"57,3", 57.3, std::nullopt},
        {" 57.3 ", 57.3, std::nullopt},
        {"10", 10, 10},
        {" 42 ", 42, 42},
        {"100", 100, 100},
        {"101", 101, std::nullopt},
        {"9", 9, std::nullopt},
        {"10.0", 10, std::nullopt},
        {"1e1", std::nullopt, std::nullopt},
        {"+5", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"1.2.3", std::nullopt, std::nullopt},
        {"5.", std::nullopt, std::nullopt},
        {".5", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"-10", std::nullopt, std::nullopt},
        {"99999999999", 99999999999.0, std::nullopt},
    };
    // Where a locale is not installed, setlocale changes nothing and the cases run under the one
    // set before.
    for (const char* locale : {"C", "fr_FR.UTF-8", "en_US.UTF-8"}) {
        std::setlocale(LC_ALL, locale);
        for (const Case& c : cases) {
            EXPECT_EQ(WithdrawalRules::ReadAmount(c.text), c.read) << c.text << " " << locale;
            EXPECT_EQ(WithdrawalRules::ConfirmableAmount(c.text), c.confirmed)
                << c.text << " " << locale;
        }
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, "C");
}

TEST(WithdrawalRulesTest, WithdrawableIsCashLessBonusNeverBelowZero) {
    EXPECT_FLOAT_EQ(WithdrawalRules::Withdrawable(20, 5), 15);
    // 20 less 25 would be -5, which is raised to 0.
    EXPECT_FLOAT_EQ(WithdrawalRules::Withdrawable(20, 25), 0);
    EXPECT_FLOAT_EQ(WithdrawalRules::Withdrawable(0, 0), 0);
}

TEST(WithdrawalRulesTest, DaysFollowTheMonthAndLeapYears) {
    struct Case {
        int month, year, days;
    };
    // 1900 divides by 100 but not by 400, so it is no leap year, while 2000 is. Months outside 1
    // to 12 give 0 days.
    for (const Case& c :
         {Case{2, 2024, 29}, Case{2, 2023, 28}, Case{2, 1900, 28}, Case{2, 2000, 29},
          Case{4, 2023, 30}, Case{12, 2023, 31}, Case{0, 2023, 0}, Case{13, 2023, 0}}) {
        EXPECT_EQ(WithdrawalRules::DaysInMonth(c.month, c.year), c.days)
            << c.month << "/" << c.year;
    }
}

TEST(WithdrawalRulesTest, CountriesSkipTheHeaderAndThePieceAfterTheLastLineFeed) {
    using Countries = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(WithdrawalRules::Countries("Country,Code\nFrance,FR\nSpain,ES\n"),
              (Countries{{"France", "FR"}, {"Spain", "ES"}}));
    EXPECT_EQ(WithdrawalRules::Countries("Country,Code\r\nFrance,FR\r\nSpain,ES"),
              (Countries{{"France", "FR"}}))
        << "without a final line feed the last country is dropped";
    EXPECT_EQ(WithdrawalRules::Countries(""), Countries{});
    // A line without a comma is skipped, but a lone comma counts as a country with two empty
    // fields.
    EXPECT_EQ(WithdrawalRules::Countries("Country,Code\nbroken\n,\nItaly,IT\n"),
              (Countries{{"", ""}, {"Italy", "IT"}}));
}

TEST(WithdrawalRulesTest, TheShippedCountryFileEndsWithALineFeed) {
    // Binary mode hands over the line endings as they are stored.
    std::ifstream in(Engine::ContentRoot::Get() / "resources" / "countryData.txt",
                     std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    const auto countries = WithdrawalRules::Countries(text);
    EXPECT_GT(countries.size(), 10u);
    EXPECT_EQ(countries.back().second, "US") << "the last line is a country, kept";
}

}  // namespace
}  // namespace Velmora
