/*
 * Keeps a gem's hit points, fall clock and state in step as the board moves, damages or destroys
 * it.
 */
#include "client/games/match3/model/gem.hpp"

namespace Velmora::Match3 {

Gem::Gem(std::int64_t id, const GemTemplate& gemTemplate, Vector2 position)
    : id_(id),
      template_(&gemTemplate),
      position_(position),
      _hp(gemTemplate.Hp),
      _canMove(gemTemplate.CanMove) {}

void Gem::Use(Match3Board&, Gem*, bool) {}

bool Gem::Damage(int damage) {
    _hp -= damage;
    // Hp 1 with damage 1 leaves 0, which answers false.
    return _hp > 0;
}

void Gem::StartMove() {
    _currentState = State::Falling;
    _fallElapsedTime = 0.0f;
}

void Gem::StopFalling() {
    _currentState = State::Still;
    _fallElapsedTime = 0.0f;
}

void Gem::MarkDestroyed() {
    destroyed_ = true;
    _currentState = State::Disappearing;
}

}  // namespace Velmora::Match3
