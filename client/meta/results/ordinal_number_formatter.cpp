/*
 * Picks the suffix rule for a language and appends the styled suffix to the number. Both
 * GetOrdinal overloads share the suffix and styling helpers but treat other languages differently:
 * the one using the selected locale falls back to English, the one given a code returns the bare
 * number.
 */
#include "client/meta/results/ordinal_number_formatter.hpp"

#include <array>
#include <string>

#include "engine/i18n/localization.hpp"
#include "engine/log/log.hpp"

namespace Velmora {

namespace {

enum class Language { English, French, Other };

// Codes are compared whole and case-sensitively, so "fr-BE" counts as Other.
Language LanguageOf(std::string_view code) {
    for (std::string_view english : {"en", "en-US", "en-GB"}) {
        if (code == english) return Language::English;
    }
    for (std::string_view french : {"fr", "fr-FR", "fr-CA"}) {
        if (code == french) return Language::French;
    }
    return Language::Other;
}

std::string Styled(int number, const std::string& suffix) {
    // Zero and negative numbers have no suffix and come out as plain digits, without empty markup.
    if (suffix.empty()) return std::to_string(number);
    return std::to_string(number) + "<size=150><font=\"Super Carnival SDF\">" + suffix +
           "</font></size>";
}

}  // namespace

std::string OrdinalNumberFormatter::EnglishSuffix(int number) {
    if (number <= 0) return {};
    // The teens are checked before the last digit: 112 ends in 12 and gets "th", while 122 falls
    // through to "nd".
    const int lastTwo = number % 100;
    if (lastTwo >= 11 && lastTwo <= 13) return "th";
    switch (number % 10) {
        case 1:
            return "st";
        case 2:
            return "nd";
        case 3:
            return "rd";
        default:
            return "th";
    }
}

std::string OrdinalNumberFormatter::FrenchSuffix(int number) {
    if (number <= 0) return {};
    return number == 1 ? "er" : "e";
}

std::string OrdinalNumberFormatter::GetOrdinal(int number) {
    const Engine::Locale* selected = Engine::Localization::Main().Selected();
    if (selected == nullptr) {
        Engine::Log::Warning("No locale selected, defaulting to English");
        return Styled(number, EnglishSuffix(number));
    }
    // Only French is singled out; every other selected language takes the English suffix.
    if (LanguageOf(selected->code) == Language::French) return Styled(number, FrenchSuffix(number));
    return Styled(number, EnglishSuffix(number));
}

std::string OrdinalNumberFormatter::GetOrdinal(int number, std::string_view localeCode) {
    switch (LanguageOf(localeCode)) {
        case Language::English:
            return Styled(number, EnglishSuffix(number));
        case Language::French:
            return Styled(number, FrenchSuffix(number));
        case Language::Other:
            break;
    }
    return std::to_string(number);
}

}  // namespace Velmora
