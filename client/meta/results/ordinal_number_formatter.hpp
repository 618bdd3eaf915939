#pragma once

#include <string>
#include <string_view>

namespace Velmora {

// Ranks written as ordinals ("1st", "2e") with the suffix styled for the rank panels.
class OrdinalNumberFormatter {
  public:
    OrdinalNumberFormatter() = delete;

    // In the selected language; English (with a warning) when none is selected.
    static std::string GetOrdinal(int number);
    // English for "en", "en-US", "en-GB", French for "fr", "fr-FR", "fr-CA", the bare number
    // for any other code.
    static std::string GetOrdinal(int number, std::string_view localeCode);

    static std::string EnglishSuffix(int number);
    static std::string FrenchSuffix(int number);
};

}  // namespace Velmora
