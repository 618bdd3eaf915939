/*
 * Checks the order in which EnumUtils::GetDescription looks for text: a description, then a name,
 * then the number. The enums declared here each reach a different step of that order, through
 * functions found beside the type or through a table filled by RegisterNames.
 */
#include "client/core/utils/enum_utils.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/core/types/quest_data.hpp"
#include "client/core/types/quest_type.hpp"

namespace Velmora::Testing {

// Scoring categories: some values carry a description, all have a name.
enum class Category { Combo, Bonus, Penalty };

// An empty result means "no description", which sends the lookup on to Name: Penalty gives
// "Penalty", while Bonus stops at "Time bonus".
constexpr std::string_view Description(Category category) {
    return category == Category::Bonus ? "Time bonus" : "";
}

constexpr std::string_view Name(Category category) {
    switch (category) {
        case Category::Combo:
            return "Combo";
        case Category::Bonus:
            return "Bonus";
        case Category::Penalty:
            return "Penalty";
    }
    // Reached only by a value that matches no enumerator.
    return {};
}

// Its description is built at run time.
enum class Prize { Coins = 5 };

// Returns a temporary string, so GetDescription has to hold its own text and not a view into this
// result.
std::string Description(Prize prize) {
    return "Prize of " + std::to_string(static_cast<int>(prize)) + " coins, paid at once";
}

// No functions beside it: names come from the registered table.
enum Lane : std::uint8_t { Left = 0, Middle = 1, Right = 2 };

// False, and not a compile error, when the call has no viable overload; this lets the test assert
// that a type is refused.
template <class T>
concept Describable = requires(T value) {
    EnumUtils::GetDescription(value);
};

namespace {

TEST(EnumUtilsTest, GivesTheDescriptionElseTheNameElseTheNumber) {
    // Right is left out of the table, so it falls through to its number, "2".
    EnumUtils::RegisterNames<Lane>({{Left, "Left"}, {Middle, "Middle"}});
    struct Case {
        std::string actual;
        std::string expected;
    };
    const Case cases[] = {
        {EnumUtils::GetDescription(QuestType::DESTROY_ITEM_NB), "DESTROY_ITEM_NB"},
        {EnumUtils::GetDescription(QuestData::SOLITAIRE_FONDATION), "FONDATION"},
        {EnumUtils::GetDescription(QuestData::SHARED_BLUE), "BLUE"},
        {EnumUtils::GetDescription(Category::Bonus), "Time bonus"},
        {EnumUtils::GetDescription(Category::Penalty), "Penalty"},
        {EnumUtils::GetDescription(Prize::Coins), "Prize of 5 coins, paid at once"},
        {EnumUtils::GetDescription(Middle), "Middle"},
        {EnumUtils::GetDescription(Right), "2"},
        {EnumUtils::GetDescription(static_cast<QuestType>(9)), "9"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(EnumUtilsTest, OnlyEnumerationsAreAccepted) {
    static_assert(Describable<Category>);
    static_assert(Describable<Lane>);
    static_assert(!Describable<int>);
    static_assert(!Describable<std::string>);
}

}  // namespace
}  // namespace Velmora::Testing
