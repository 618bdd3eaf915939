#pragma once

#include <cstdint>
#include <memory>

#include "client/games/match3/model/gem.hpp"

namespace Velmora::Match3 {

// The gem object of a template's kind.
std::unique_ptr<Gem> CreateGem(std::int64_t id, const GemTemplate& gemTemplate, Vector2 position);

}  // namespace Velmora::Match3
