/*
 * Builds the quests screen: two tabs, the countdown, the quest rows and the collect-all button,
 * from top to bottom. Each widget is stored in the QuestScreen component, which wires the button
 * listeners itself when first displayed. The finished screen is then bound to the navigation bar.
 */
#include "client/meta/quests/quest_screen_builder.hpp"

#include "client/meta/quests/quest_container_ui.hpp"
#include "client/meta/quests/quest_screen.hpp"
#include "client/ui/menu_navigation_bar.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

namespace {

Button& CreateTab(GameObject& root, const char* name, const char* label, float left) {
    // White is only a starting colour; SetTabStates recolours the tab from _tabSprites.
    Button& tab = UiFactory::CreateButton(name, root, label, Color::White());
    // The tabs span 0.06 to 0.48 and 0.52 to 0.94.
    UiFactory::Span(tab.GetGameObject(), {left, 0.86f}, {left + 0.42f, 0.95f});
    return tab;
}

}  // namespace

QuestScreen& BuildQuestScreen(GameObject& screens, MenuNavigationBar& navigation) {
    const UiTheme& theme = UiFactory::Theme();
    GameObject& root = UiFactory::CreateRect("Quest", screens);
    auto& screen = root.AddComponent<QuestScreen>();
    screen._tabSprites[QuestScreen::ActiveTab] = theme.primary;
    screen._tabSprites[QuestScreen::InactiveTab] = theme.track;
    screen._dailyTab = &CreateTab(root, "DailyTab", "Daily", 0.06f);
    screen._weeklyTab = &CreateTab(root, "WeeklyTab", "Weekly", 0.52f);
    screen._timerText = &UiFactory::CreateText("Timer", root, "", 40, theme.mutedText);
    UiFactory::Span(screen._timerText->GetGameObject(), {0.1f, 0.79f}, {0.9f, 0.85f});
    for (std::size_t i = 0; i < QuestScreen::kRows; ++i) {
        QuestContainerUI& row = QuestContainerUI::Create(root, static_cast<int>(i));
        // Row 0 starts at 0.77 and row 3 at 0.29. Each is 0.145 high, so the last ends at 0.145,
        // above the collect-all button's top at 0.11.
        const float top = 0.77f - static_cast<float>(i) * 0.16f;
        UiFactory::Span(row.GetGameObject(), {0.04f, top - 0.145f}, {0.96f, top});
        row.GetGameObject().SetActive(false);
        // Added from the top down, the order in which FillRows uses them.
        screen._questContainers.push_back(&row);
    }
    screen._collectAllButton =
        &UiFactory::CreateButton("CollectAll", root, "Collect all", theme.success);
    UiFactory::Span(screen._collectAllButton->GetGameObject(), {0.2f, 0.02f}, {0.8f, 0.11f});
    screen._collectAllText =
        screen._collectAllButton->GetGameObject().GetComponentInChildren<Engine::Text>();
    navigation.Bind(NavigationState::Quest, screen);
    return screen;
}

}  // namespace Velmora
