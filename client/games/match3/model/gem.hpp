#pragma once

#include <cstdint>
#include <memory>

#include "client/games/match3/model/cell.hpp"
#include "client/games/match3/model/gem_template.hpp"

namespace Velmora::Match3 {

class Match;
class Match3Board;

// A board piece. Its position is game state (arrival is tested on it), so the board moves
// it; presentation only reads it.
class Gem {
  public:
    enum class State { Still = 0, Falling = 1, Bouncing = 2, Disappearing = 3 };

    Gem(std::int64_t id, const GemTemplate& gemTemplate, Vector2 position);
    virtual ~Gem() = default;
    Gem(const Gem&) = delete;
    Gem& operator=(const Gem&) = delete;

    std::int64_t Id() const { return id_; }
    const GemTemplate& Template() const { return *template_; }
    int GemType() const { return template_->GemType; }
    bool CanMove() const { return _canMove; }
    bool Usable() const { return _usable; }
    bool Used() const { return _used; }
    int Hp() const { return _hp; }
    State CurrentState() const { return _currentState; }
    float FallTime() const { return _fallElapsedTime; }
    Cell CurrentCell() const { return cellPosition; }
    Vector2 Position() const { return position_; }
    bool Destroyed() const { return destroyed_; }

    virtual void Initialize(Cell startCell) { cellPosition = startCell; }
    // Sets a bonus off; a plain gem does nothing.
    virtual void Use(Match3Board& board, Gem* swappedGem, bool isBonus);
    // Answers true while the gem survives.
    bool Damage(int damage);

    void MoveTo(Cell cell) { cellPosition = cell; }
    void SetPosition(Vector2 position) { position_ = position; }
    void StartMove();
    void TickMove(float deltaTime) { _fallElapsedTime += deltaTime; }
    void StopFalling();
    void SetState(State state) { _currentState = state; }
    void MarkDestroyed();

    std::shared_ptr<Match> CurrentMatch;

  protected:
    bool _usable = false;
    bool _used = false;

  private:
    std::int64_t id_;
    const GemTemplate* template_;
    Cell cellPosition{};
    Vector2 position_{};
    int _hp;
    bool _canMove;
    State _currentState = State::Still;
    float _fallElapsedTime = 0.0f;
    bool destroyed_ = false;
};

}  // namespace Velmora::Match3
