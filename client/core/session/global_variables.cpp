/*
 * Holds the constant tables behind the client's region checks and placeholder cosmetics, and turns
 * prices into text. The tables are built on first use and handed out by reference. A numeric price
 * passes through NumberText, then the text overload, then RegionalPrice, which places the currency
 * sign.
 */
#include "client/core/session/global_variables.hpp"

#include <memory>

#include "engine/json/json_text.hpp"

namespace Velmora {
namespace {

Ref<Cosmetic> MakeCosmetic(const char* type, const char* imagePath) {
    auto cosmetic = std::make_shared<Cosmetic>();
    cosmetic->type = type;
    cosmetic->image_path = imagePath;
    return cosmetic;
}

}  // namespace

const std::vector<std::string>& GlobalVariables::ValidCountryCodes() {
    static const std::vector<std::string> codes{"us", "be", "fr"};
    return codes;
}

const std::map<std::string, std::vector<std::string>, std::less<>>&
GlobalVariables::ValidStatesCodes() {
    // The transparent comparator std::less<> lets find take a string_view or a literal without
    // building a std::string.
    static const std::map<std::string, std::vector<std::string>, std::less<>> states{
        {"us", {"US-AK", "US-AL", "US-CA", "US-CO", "US-GA", "US-ID", "US-KS", "US-KY",
                "US-MA", "US-MI", "US-MN", "US-MS", "US-MO", "US-MT", "US-NE", "US-NV",
                "US-NH", "US-NM", "US-NY", "US-NC", "US-ND", "US-OH", "US-OK", "US-OR",
                "US-PA", "US-RI", "US-TX", "US-VA", "US-WA", "US-WV", "US-WI", "US-WY"}}};
    return states;
}

const RefList<Cosmetic>& GlobalVariables::DefaultCosmetics() {
    // The entries are shared objects: changing one through its Ref changes it for all users of
    // this list.
    static const RefList<Cosmetic> cosmetics{
        MakeCosmetic("avatar", "avatar/Icon_Guest.png"),
        MakeCosmetic("border", "borders/Border_Basic.png"),
        MakeCosmetic("background", "backgrounds/Background_Guest.png")};
    return cosmetics;
}

const RefList<Cosmetic>& GlobalVariables::WaitingCosmetics() {
    static const RefList<Cosmetic> cosmetics{
        MakeCosmetic("avatar", ""), MakeCosmetic("border", ""),
        MakeCosmetic("background", "backgrounds/Border_dots.png")};
    return cosmetics;
}

std::string GlobalVariables::RegionalPrice(std::string_view region, std::string_view price) {
    // "2.5" gives "$2.5" for "USD" and "2.5€" for any other region, an empty one included.
    if (region == "USD") return "$" + std::string(price);
    return std::string(price) + "€";
}

std::string GlobalVariables::GetRegionalPrice(std::string_view price) {
    return RegionalPrice(CurrentRegion, price);
}

std::string GlobalVariables::NumberText(float value) {
    std::string text = Engine::Json::FloatText(value);
    // "10.0" is cut to "10", while "2.5" stays. The size test comes first because size() - 2 would
    // wrap round for a single character and compare would throw.
    if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0)
        text.resize(text.size() - 2);
    return text;
}

std::string GlobalVariables::GetRegionalPrice(float price) {
    // The std::string converts to string_view, so this picks the text overload and does not call
    // itself: 10.0f becomes "10", then "$10".
    return GetRegionalPrice(NumberText(price));
}

}  // namespace Velmora
