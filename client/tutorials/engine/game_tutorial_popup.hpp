#pragma once

#include <string>
#include <vector>

#include "client/ui/popup.hpp"

namespace Velmora {

class GameSO;

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine

// A game's rules, page by page: the pages are the children of the game's SimpleTutorial
// prefab. The indicator reads "page/count" ("0/0" without pages).
class GameTutorialPopup : public Popup {
  public:
    struct Parts {
        Engine::GameObject* _tutorialContainer = nullptr;
        Engine::Image* _gameLogo = nullptr;
        Engine::Button* _prevButton = nullptr;
        Engine::Button* _nextButton = nullptr;
        Engine::Text* _pageIndicator = nullptr;
        Engine::Text* _gameTitle = nullptr;
    };
    // Builds the popup (hidden) under a popup canvas, with chevrons, the page indicator and a
    // close button; the games' rules pages are registered with it.
    static GameTutorialPopup& Create(Engine::GameObject& canvas);
    void SetParts(const Parts& parts) { _ = parts; }

    // Shows the popup with page 1 of the game's rules.
    void Show(GameSO* gameData);
    // Shows the popup with the pages of a SimpleTutorial prefab.
    void ShowPages(const std::string& simpleTutorial);
    void PreviousPage();
    void NextPage();

    int PageIndex() const { return _pageIndex; }
    int PageCount() const { return _pageCount; }
    const std::vector<Engine::GameObject*>& Pages() const { return _tutorialPages; }

  protected:
    void OnPopupStart() override;

  private:
    void ResetPages();
    void DisplayPage();

    Parts _;
    Engine::GameObject* _currentTutorial = nullptr;
    std::vector<Engine::GameObject*> _tutorialPages;
    int _pageDisplayed = -1;
    int _pageIndex = 1;
    int _pageCount = 0;
};

}  // namespace Velmora
