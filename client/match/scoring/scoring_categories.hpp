#pragma once

namespace Velmora {

// Each game names its scoring categories in an enumeration of its own. A category's
// description (a `Description(value)` function beside the enumeration) is the key sent with
// its points, and also the "Game_General" localisation key of its final-score row.

// Every value of a category enumeration, in declaration order; each game specialises it
// beside its enumeration.
template <class T>
struct ScoringCategoryList;

}  // namespace Velmora
