#pragma once

#include <array>
#include <string_view>

namespace Velmora {

// Scoring categories of each game. A category's description is the key sent with
// its points, and also the "Game_General" localisation key of its final-score row.

enum class Match3ScoringCategories : int { Match3 = 0, Match4 = 1, Match5 = 2, Swap = 3 };
enum class SolitaireScoringCategories : int {
    Tableau = 0,
    Stock = 1,
    Foundation = 2,
    Malus = 3,
    Hint = 4,
    Time = 5,
};
enum class BubbleScoringCategories : int { Levels = 0, Orbit = 1, Bonus = 2 };
enum class RunnerScoringCategories : int { Coin = 0, Collisions = 1, Bumper = 2 };

std::string_view Description(Match3ScoringCategories category);
std::string_view Description(SolitaireScoringCategories category);
std::string_view Description(BubbleScoringCategories category);
std::string_view Description(RunnerScoringCategories category);

// Every value of a category enumeration, in declaration order.
template <class T>
struct ScoringCategoryList;

template <>
struct ScoringCategoryList<Match3ScoringCategories> {
    using T = Match3ScoringCategories;
    static constexpr std::array kValues{T::Match3, T::Match4, T::Match5, T::Swap};
};
template <>
struct ScoringCategoryList<SolitaireScoringCategories> {
    using T = SolitaireScoringCategories;
    static constexpr std::array kValues{T::Tableau, T::Stock, T::Foundation,
                                        T::Malus,   T::Hint,  T::Time};
};
template <>
struct ScoringCategoryList<BubbleScoringCategories> {
    using T = BubbleScoringCategories;
    static constexpr std::array kValues{T::Levels, T::Orbit, T::Bonus};
};
template <>
struct ScoringCategoryList<RunnerScoringCategories> {
    using T = RunnerScoringCategories;
    static constexpr std::array kValues{T::Coin, T::Collisions, T::Bumper};
};

}  // namespace Velmora
