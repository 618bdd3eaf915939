#pragma once

#include "engine/core/component.hpp"

namespace Velmora {

class Account;
class LevelsPopup;
namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine

// The header's level: its number, the experience bar through it and "{progress}/{span}". A tap
// opens the levels popup.
class LevelUpdater : public Engine::Component {
  public:
    Engine::Text* _levelText = nullptr;
    Engine::GameObject* _xpBarContainer = nullptr;
    Engine::Image* _xpBar = nullptr;
    Engine::Text* _xpText = nullptr;
    Engine::Button* _button = nullptr;
    LevelsPopup* _levelsPopup = nullptr;

    void UpdateLevel(Account* account);

    void Awake() override;
    void Start() override;
};

}  // namespace Velmora
