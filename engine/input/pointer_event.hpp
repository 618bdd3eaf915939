#pragma once

#include "engine/math/vector.hpp"

namespace Velmora::Engine {

// One raw pointer change from a source. WaitFrame ends the current frame's share of the queue,
// so a source can spread a gesture over frames.
struct PointerEvent {
    enum class Kind { Down, Move, Up, WaitFrame };
    Kind kind = Kind::Move;
    Vector2 position;
};

}  // namespace Velmora::Engine
