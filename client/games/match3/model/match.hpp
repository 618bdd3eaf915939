#pragma once

#include <memory>
#include <vector>

#include "client/games/match3/model/cell.hpp"

namespace Velmora::Match3 {

class Gem;
struct GemTemplate;

// A pending deletion: the claimed cells, deleted after the timer passes 1 (or at once
// when forced); a spawned bonus is created at the origin.
class Match : public std::enable_shared_from_this<Match> {
  public:
    explicit Match(Cell origin) : OriginPoint(origin) {}

    std::vector<Cell> MatchingGem;
    Cell OriginPoint;
    float DeletionTimer = 0.0f;
    const GemTemplate* SpawnedBonus = nullptr;
    bool ForcedDeletion = false;
    int DeletedCount = 0;

    // Claims the gem for this match unless another match has it already.
    void AddGem(Gem& gem);
};

}  // namespace Velmora::Match3
