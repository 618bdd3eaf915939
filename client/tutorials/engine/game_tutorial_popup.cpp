#include "client/tutorials/engine/game_tutorial_popup.hpp"

#include "client/core/scenes/game_so.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace Velmora {

void GameTutorialPopup::OnPopupStart() {
    Popup::OnPopupStart();
    if (_._prevButton) _._prevButton->OnClick().AddListener([this] { PreviousPage(); });
    if (_._nextButton) _._nextButton->OnClick().AddListener([this] { NextPage(); });
}

void GameTutorialPopup::Show(GameSO* gameData) {
    if (_._gameLogo && gameData) _._gameLogo->GetGameObject().SetActive(true);
    ShowPages(gameData ? gameData->SimpleTutorial() : std::string());
}

void GameTutorialPopup::ShowPages(const std::string& simpleTutorial) {
    ResetPages();
    if (!simpleTutorial.empty() && _._tutorialContainer)
        _currentTutorial = Engine::World::Instantiate(simpleTutorial, _._tutorialContainer);
    if (_currentTutorial) {
        for (Engine::GameObject* page : _currentTutorial->Children()) {
            page->SetActive(false);
            _tutorialPages.push_back(page);
        }
    }
    _pageCount = static_cast<int>(_tutorialPages.size());
    DisplayPage();
    Popup::Show();
}

void GameTutorialPopup::PreviousPage() {
    if (_pageIndex <= 1) return;
    --_pageIndex;
    DisplayPage();
}

void GameTutorialPopup::NextPage() {
    if (_pageIndex >= _pageCount) return;
    ++_pageIndex;
    DisplayPage();
}

void GameTutorialPopup::ResetPages() {
    if (_currentTutorial) Engine::World::Destroy(*_currentTutorial);
    _currentTutorial = nullptr;
    _tutorialPages.clear();
    _pageIndex = 1;
    _pageDisplayed = -1;
    _pageCount = 0;
}

void GameTutorialPopup::DisplayPage() {
    if (_pageDisplayed >= 0 && _pageDisplayed < _pageCount)
        _tutorialPages[static_cast<std::size_t>(_pageDisplayed)]->SetActive(false);
    const int shown = _pageCount == 0 ? 0 : _pageIndex;
    if (_pageCount > 0) {
        _pageDisplayed = _pageIndex - 1;
        _tutorialPages[static_cast<std::size_t>(_pageDisplayed)]->SetActive(true);
    }
    if (_._pageIndicator)
        _._pageIndicator->SetText(std::to_string(shown) + "/" + std::to_string(_pageCount));
    if (_._prevButton) _._prevButton->SetInteractable(_pageIndex > 1);
    if (_._nextButton) _._nextButton->SetInteractable(_pageIndex < _pageCount);
}

}  // namespace Velmora
