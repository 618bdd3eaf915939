/*
 * Pins the ordinal text built for a number in English, French and other languages. The suffix
 * functions are checked first, then GetOrdinal with an explicit locale code, then GetOrdinal
 * reading the locale selected in the shared Localization object.
 */
#include "client/meta/results/ordinal_number_formatter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/i18n/localization.hpp"
#include "engine/log/log.hpp"

namespace Velmora {
namespace {

// Expected text for a suffixed ordinal: the number stays plain and the suffix alone is wrapped in
// size and font tags.
std::string Styled(const std::string& number, const std::string& suffix) {
    return number + "<size=150><font=\"Super Carnival SDF\">" + suffix + "</font></size>";
}

TEST(OrdinalNumberFormatterTest, EnglishAndFrenchSuffixes) {
    // The teens break the last-digit rule: 21 gives st but 11 and 111 give th. Zero and negative
    // numbers get no suffix.
    const std::vector<std::pair<int, std::string>> english = {
        {1, "st"},   {2, "nd"},   {3, "rd"},   {4, "th"},  {11, "th"},
        {12, "th"},  {13, "th"},  {21, "st"},  {22, "nd"}, {23, "rd"},
        {101, "st"}, {111, "th"}, {112, "th"}, {0, ""},    {-3, ""}};
    for (const auto& [number, suffix] : english) {
        EXPECT_EQ(OrdinalNumberFormatter::EnglishSuffix(number), suffix) << number;
    }
    const std::vector<std::pair<int, std::string>> french = {
        {1, "er"}, {2, "e"}, {21, "e"}, {0, ""}, {-1, ""}};
    for (const auto& [number, suffix] : french) {
        EXPECT_EQ(OrdinalNumberFormatter::FrenchSuffix(number), suffix) << number;
    }
}

TEST(OrdinalNumberFormatterTest, LocaleCodes) {
    struct Case {
        const char* code;
        int number;
        std::string text;
    };
    // Region codes follow their language, an unknown or empty code leaves the bare number, and a
    // number without a suffix gets no tags either.
    const std::vector<Case> cases = {
        {"en", 1, Styled("1", "st")},
        {"en-GB", 22, Styled("22", "nd")},
        {"en-US", 13, Styled("13", "th")},
        {"fr", 1, Styled("1", "er")},
        {"fr-CA", 2, Styled("2", "e")},
        {"fr-FR", 5, Styled("5", "e")},
        {"de", 3, "3"},
        {"", 4, "4"},
        {"en", 0, "0"},
        {"fr", -2, "-2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OrdinalNumberFormatter::GetOrdinal(c.number, c.code), c.text) << c.code;
    }
}

TEST(OrdinalNumberFormatterTest, TheSelectedLocaleDecidesAndNoneMeansEnglish) {
    Engine::Localization& l10n = Engine::Localization::Main();
    l10n.AddLocale({"en", "English", "English"});
    l10n.AddLocale({"fr-CA", "Français", "French"});
    l10n.AddLocale({"de", "Deutsch", "German"});

    l10n.ClearSelection();
    Engine::Log::SetStderrEnabled(false);
    // Having no selection is a normal case: it must give English without raising the error count.
    const int errorsBefore = Engine::Log::ErrorCount();
    EXPECT_EQ(OrdinalNumberFormatter::GetOrdinal(2), Styled("2", "nd"));
    EXPECT_EQ(Engine::Log::ErrorCount(), errorsBefore);
    Engine::Log::SetStderrEnabled(true);

    ASSERT_TRUE(l10n.SelectCode("fr-CA"));
    EXPECT_EQ(OrdinalNumberFormatter::GetOrdinal(1), Styled("1", "er"));
    ASSERT_TRUE(l10n.SelectCode("de"));
    // A selected German locale falls back to English, 3 becoming 3rd, while the explicit code de
    // above gives a plain 3.
    EXPECT_EQ(OrdinalNumberFormatter::GetOrdinal(3), Styled("3", "rd"));
    // Localization::Main is shared by the whole process, so a selection left here would reach
    // later tests.
    l10n.ClearSelection();
}

}  // namespace
}  // namespace Velmora
