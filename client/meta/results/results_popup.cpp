/*
 * Wraps a results list in a popup window. Create builds a black backdrop, the window and a close
 * button around a ResultsScreen; Show rebuilds the list before opening, and Hide starts the
 * closing. Show and Hide also send OnCurrencyOverrideSort, with true on opening and false on
 * closing.
 */
#include "client/meta/results/results_popup.hpp"

#include "client/core/events/event_manager.hpp"
#include "client/meta/results/results_screen.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

ResultsPopup& ResultsPopup::Create(GameObject& popupCanvas) {
    const UiTheme& theme = UiFactory::Theme();
    GameObject& root = UiFactory::CreateRect("ResultsPopup", popupCanvas);
    auto& popup = root.AddComponent<ResultsPopup>();
    Image& shade = UiFactory::CreateImage("Background", root, {0, 0, 0, 1});
    Image& window = UiFactory::CreatePanel("Window", root, theme.panel, theme.cornerRadius);
    GameObject& w = window.GetGameObject();
    w.GetComponent<RectTransform>()->SetStretch({30, 160}, {30, 160});
    // The list keeps the results screen's behaviour; its leaderboard opens above the popup.
    popup._results = &ResultsScreen::Create(w, popupCanvas);
    Button& close = UiFactory::CreateButton("Close", w, "Close", theme.danger);
    close.GetGameObject().GetComponent<RectTransform>()->SetFixed({0.5f, 0}, {500, 110}, {0, 80});
    popup.AddExitButton(&close);
    popup.SetElementToAnimate(&w);
    popup.SetBackgroundToFade(&shade);
    root.SetActive(false);
    return popup;
}

void ResultsPopup::Show() {
    if (_results) {
        // The rebuild is forced, since DisplayMatches alone keeps rows that are already built.
        _results->ReloadMatchDisplay();
        _results->GetGameObject().SetActive(true);
    }
    Popup::Show();
    EventManager::Get<GameEvent::OnCurrencyOverrideSort>().Invoke(true);
}

void ResultsPopup::Hide() {
    // A second call during the closing would otherwise repeat the base Hide and send the event
    // again.
    if (IsClosing()) return;
    Popup::Hide();
    EventManager::Get<GameEvent::OnCurrencyOverrideSort>().Invoke(false);
}

}  // namespace Velmora
