#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "client/games/match3/model/board_signals.hpp"
#include "engine/core/component.hpp"
#include "engine/render/sprite.hpp"

namespace Velmora::Engine {
class GameObject;
}

namespace Velmora::Match3 {

class Match3Board;

// Draws the board in the world: a tile per playable cell and one sprite per gem, placed
// where the model says each frame; a gem above its column's top cell is hidden, so new gems
// come out of the board's edge. Its animations (squash on landing, shrink or flight on
// deletion, swell of a new bonus or a colour target, pulse of a used bonus) only change
// how a gem looks, never where the model keeps it.
class Match3BoardView : public Engine::Component, public BoardSignals {
  public:
    static constexpr float kGemSize = 0.86f;

    void SetBoard(const Match3Board* board) { board_ = board; }
    // Builds the tiles of the board just built.
    void BoardBuilt();
    void Clear();
    std::size_t GemCount() const { return gems_.size(); }

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // BoardSignals (forwarded by the manager).
    void GemCreated(const Gem& gem) override;
    void GemDestroyed(const Gem& gem) override;
    void GemDisappearing(const Gem& gem, const Vector2* flyTo) override;
    void GemLanded(const Gem& gem) override;
    void GemTargetedByColor(const Gem& gem) override;
    void BonusActivated(const Gem& gem) override;
    void LineSweepStarted(Cell cell, Cell direction) override;

  private:
    struct Visual {
        const Gem* gem = nullptr;
        Engine::GameObject* object = nullptr;
        float age = 0.0f;
        float landedAt = -1.0f;
        float disappearingAt = -1.0f;
        float targetedAt = -1.0f;
        float activatedAt = -1.0f;
        bool flies = false;
        Vector2 flyFrom;
        Vector2 flyTo;
    };

    struct Sweep {
        Engine::GameObject* object = nullptr;
        float age = 0.0f;
    };

    Engine::Sprite SpriteFor(int gemType);
    void PaintEveryGemType();
    void Place(Visual& visual);
    float EntryAlpha(Vector2 position) const;

    const Match3Board* board_ = nullptr;
    std::map<std::int64_t, Visual> gems_;
    std::map<int, Engine::Sprite> sprites_;
    std::vector<Engine::GameObject*> tiles_;
    std::map<int, int> columnTops_;  // column x -> its highest playable row
    std::vector<Sweep> sweeps_;
    Engine::Sprite tileSprites_[2];
    float clock_ = 0.0f;
};

}  // namespace Velmora::Match3
