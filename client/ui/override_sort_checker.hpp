#pragma once

#include <vector>

#include "engine/core/component.hpp"

namespace Velmora {

namespace Engine {
class Canvas;
class GameObject;
}  // namespace Engine

// Draws its canvas above the others while OnCurrencyOverrideSort(true) is in force, hiding the
// listed objects meanwhile, so the balance header stays visible above the levels and results
// popups.
class OverrideSortChecker : public Engine::Component {
  public:
    void SetCanvas(Engine::Canvas* canvas) { _canvas = canvas; }
    void SetSortIndex(int index) { _sortIndex = index; }
    void SetToHideOnOverride(std::vector<Engine::GameObject*> objects) {
        _toHideOnOverride = std::move(objects);
    }

    void OnCurrencyOverrideSort(bool state);

    void Awake() override;

  private:
    Engine::Canvas* _canvas = nullptr;
    int _sortIndex = 9999;
    std::vector<Engine::GameObject*> _toHideOnOverride;
    int originalOrder_ = 0;
    bool originalOverride_ = false;
    bool raised_ = false;
};

}  // namespace Velmora
