#pragma once

#include "engine/core/component.hpp"

namespace Velmora::Engine {
class Text;
class Typewriter;
}  // namespace Velmora::Engine

namespace Velmora {

// One row of the final score's breakdown: the category's label and its points.
class ScoreDetailsUI : public Engine::Component {
  public:
    Engine::Typewriter* _scoreTitle = nullptr;
    Engine::Text* _score = nullptr;
};

}  // namespace Velmora
