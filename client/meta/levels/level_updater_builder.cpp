/*
 * Builds the header's level button with its XP bar, and the popup that lists the level rewards.
 * BuildLevelUpdater creates the button first, attaches the LevelUpdater to it, and then has
 * BuildLevelsPopup put the popup on a separate canvas and stores the result in the updater. Both
 * functions pass the created widgets to the components as plain pointers, which is how the
 * components later reach them.
 */
#include "client/meta/levels/level_updater_builder.hpp"

#include "client/meta/levels/level_container_ui.hpp"
#include "client/meta/levels/level_updater.hpp"
#include "client/meta/levels/levels_popup.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

namespace {

LevelsPopup& BuildLevelsPopup(GameObject& canvas) {
    const UiTheme& theme = UiFactory::Theme();
    // BuildRows takes its rows from the object pool by this prefab's key, so the registration has
    // to come before the popup is first shown.
    LevelContainerUI::RegisterPrefab();
    GameObject& root = UiFactory::CreateRect("LevelsPopup", canvas);
    auto& popup = root.AddComponent<LevelsPopup>();
    Image& shade = UiFactory::CreateImage("Background", root, theme.background);
    Image& window = UiFactory::CreatePanel("Window", root, theme.panel, theme.cornerRadius);
    GameObject& w = window.GetGameObject();
    w.GetComponent<RectTransform>()->SetStretch({30, 120}, {30, 120});
    Engine::Text& title = UiFactory::CreateText("Title", w, "Levels", 56, theme.text);
    title.GetGameObject().GetComponent<RectTransform>()->SetStretch({20, 1500}, {20, 40});
    // The buttons sit inside the window's foot, under the list.
    ScrollView& list =
        UiFactory::CreateVerticalScrollView("Levels", w, LevelContainerUI::kRowSpacing);
    list.GetGameObject().GetComponent<RectTransform>()->SetStretch({20, 200}, {20, 160});
    popup._scrollView = &list;
    popup._levelContainer = &list.Content()->GetGameObject();
    popup._collectAllButton =
        &UiFactory::CreateButton("CollectAll", root, "Collect all", theme.success);
    // With x offsets counted from the middle, this button spans -460 to 60 and Close spans 80 to
    // 440, which leaves 20 between them.
    popup._collectAllButton->GetGameObject().GetComponent<RectTransform>()->SetFixed(
        {0.5f, 0}, {520, 110}, {-200, 205});
    // The label is kept beside the button because SetCollectAll fades it separately from the
    // interactable flag.
    popup._collectAllText =
        popup._collectAllButton->GetGameObject().GetComponentInChildren<Engine::Text>();
    Button& close = UiFactory::CreateButton("Close", root, "Close", theme.primary);
    close.GetGameObject().GetComponent<RectTransform>()->SetFixed({0.5f, 0}, {360, 110},
                                                                  {260, 205});
    popup.AddExitButton(&close);
    popup.SetElementToAnimate(&w);
    popup.SetBackgroundToFade(&shade);
    popup.SetBackgroundAlpha(1.0f);
    root.SetActive(false);
    return popup;
}

}  // namespace

LevelUpdater& BuildLevelUpdater(GameObject& header, GameObject& popupCanvas) {
    const UiTheme& theme = UiFactory::Theme();
    Button& button = UiFactory::CreateButton("Level", header, "", theme.primaryDark);
    // The negative lower bound hangs the button below the header: 24% of its width and 55% of its
    // height.
    UiFactory::Span(button.GetGameObject(), {0.38f, -0.55f}, {0.62f, 0.0f});
    GameObject& root = button.GetGameObject();
    auto& updater = root.AddComponent<LevelUpdater>();
    updater._button = &button;
    // Looked up before XpText exists, while the button's own label is the one text under this
    // root.
    updater._levelText = root.GetComponentInChildren<Engine::Text>();
    UiFactory::Span(updater._levelText->GetGameObject(), {0.0f, 0.45f}, {1.0f, 1.0f});
    Image& track = UiFactory::CreatePanel("XpBarBackground", root, theme.track, 10);
    UiFactory::Span(track.GetGameObject(), {0.08f, 0.08f}, {0.92f, 0.42f});
    updater._xpBarContainer = &track.GetGameObject();
    updater._xpBar = &UiFactory::CreatePanel("XpBar", track.GetGameObject(), theme.accent, 10);
    updater._xpBar->SetFillMethod(FillMethod::Horizontal);
    updater._xpText = &UiFactory::CreateText("XpText", track.GetGameObject(), "", 26, theme.text);
    updater._levelsPopup = &BuildLevelsPopup(popupCanvas);
    return updater;
}

}  // namespace Velmora
