/*
 * Builds a popup that shows a game's rules one page at a time, and runs its paging. Show takes the
 * title and the prefab name from the game and hands over to ShowPages, which drops the old pages,
 * instantiates the prefab and collects its children as pages. The buttons then move _pageIndex,
 * and DisplayPage turns it into the active page, the indicator text and the buttons' state.
 * _pageIndex counts from 1, while _pageDisplayed is a 0-based position in _tutorialPages, with -1
 * for no page.
 */
#include "client/tutorials/engine/game_tutorial_popup.hpp"

#include "client/core/scenes/game_so.hpp"
#include "client/tutorials/engine/rules_pages.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

namespace {

namespace UiFactory = Engine::UiFactory;

// Pins the button to one point of its parent by giving both anchors the same value, in fractions
// of the parent: {0.15f, 0.08f} is 15% of the width and 8% of the height. Returns the button it
// was given, so calls can be nested.
Engine::Button& PlaceButton(Engine::Button& button, Engine::Vector2 anchor, Engine::Vector2 size) {
    auto* rect = button.GetGameObject().GetComponent<Engine::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta(size);
    return button;
}

}  // namespace

GameTutorialPopup& GameTutorialPopup::Create(Engine::GameObject& canvas) {
    RulesPages::Register();
    const Engine::UiTheme& theme = UiFactory::Theme();
    Engine::GameObject& root = UiFactory::CreateRect("GameTutorialPopup", canvas);
    auto& popup = root.AddComponent<GameTutorialPopup>();
    Engine::Image& shade = UiFactory::CreateImage("Background", root, {0, 0, 0, 1});
    Engine::Image& window = UiFactory::CreatePanel("Window", root, theme.panel, theme.cornerRadius);
    Engine::GameObject& body = window.GetGameObject();
    body.GetComponent<Engine::RectTransform>()->SetStretch({50, 350}, {50, 350});
    Parts parts;
    parts._gameLogo = &UiFactory::CreatePanel("GameLogo", body, theme.primary, theme.cornerRadius);
    UiFactory::Span(parts._gameLogo->GetGameObject(), {0.1f, 0.86f}, {0.9f, 0.97f});
    parts._gameTitle =
        &UiFactory::CreateText("GameTitle", parts._gameLogo->GetGameObject(), "", 56, theme.text);
    UiFactory::Span(parts._gameTitle->GetGameObject(), {0, 0}, {1, 1});
    parts._tutorialContainer = &UiFactory::CreateRect("TutorialContainer", body);
    UiFactory::Span(*parts._tutorialContainer, {0.05f, 0.16f}, {0.95f, 0.84f});
    parts._prevButton =
        &PlaceButton(UiFactory::CreateButton("PreviousPageButton", body, "<", theme.primary),
                     {0.15f, 0.08f}, {140, 110});
    parts._nextButton =
        &PlaceButton(UiFactory::CreateButton("NextPageButton", body, ">", theme.primary),
                     {0.85f, 0.08f}, {140, 110});
    parts._pageIndicator = &UiFactory::CreateText("PageIndicator", body, "0/0", 44, theme.text);
    UiFactory::Span(parts._pageIndicator->GetGameObject(), {0.35f, 0.03f}, {0.65f, 0.13f});
    Engine::Button& close = PlaceButton(
        UiFactory::CreateButton("CloseButton", body, "X", theme.panel), {0.93f, 0.96f}, {100, 100});
    popup.SetParts(parts);
    popup.AddExitButton(&close);
    popup.SetElementToAnimate(&body);
    popup.SetBackgroundToFade(&shade);
    root.SetActive(false);
    return popup;
}

void GameTutorialPopup::OnPopupStart() {
    Popup::OnPopupStart();
    // Reads the parts, so SetParts must have run by now: a button that is null here gets no
    // listener.
    if (_._prevButton) _._prevButton->OnClick().AddListener([this] { PreviousPage(); });
    if (_._nextButton) _._nextButton->OnClick().AddListener([this] { NextPage(); });
}

void GameTutorialPopup::Show(GameSO* gameData) {
    if (_._gameLogo && gameData) _._gameLogo->GetGameObject().SetActive(true);
    if (_._gameTitle && gameData) _._gameTitle->SetText(gameData->GameName());
    // Without a game the title keeps its last text, and the empty name gives a popup with no
    // pages.
    ShowPages(gameData ? gameData->SimpleTutorial() : std::string());
}

void GameTutorialPopup::ShowPages(const std::string& simpleTutorial) {
    // Has to come first: it destroys the previous instance, so a second show does not stack two
    // sets of pages in the container.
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
    // The entries point at children of the instance destroyed above, so they must not outlive it.
    _tutorialPages.clear();
    _pageIndex = 1;
    _pageDisplayed = -1;
    _pageCount = 0;
}

void GameTutorialPopup::DisplayPage() {
    // With 3 pages, the first call finds -1 here and hides nothing, then activates entry 0 and
    // writes "1/3". After NextPage it hides entry 0, activates entry 1 and writes "2/3".
    if (_pageDisplayed >= 0 && _pageDisplayed < _pageCount)
        _tutorialPages[static_cast<std::size_t>(_pageDisplayed)]->SetActive(false);
    const int shown = _pageCount == 0 ? 0 : _pageIndex;
    if (_pageCount > 0) {
        _pageDisplayed = _pageIndex - 1;
        _tutorialPages[static_cast<std::size_t>(_pageDisplayed)]->SetActive(true);
    }
    if (_._pageIndicator)
        _._pageIndicator->SetText(std::to_string(shown) + "/" + std::to_string(_pageCount));
    // With no pages _pageIndex is still 1 and _pageCount is 0, so both tests fail and both buttons
    // are disabled.
    if (_._prevButton) _._prevButton->SetInteractable(_pageIndex > 1);
    if (_._nextButton) _._nextButton->SetInteractable(_pageIndex < _pageCount);
}

}  // namespace Velmora
