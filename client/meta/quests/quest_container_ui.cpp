/*
 * Builds one quest row and fills it with a quest's state. Create lays out the widgets once and
 * stores pointers to them in the component; UpdateQuest can then be called again and again to show
 * another quest or the same one after a change. The row sends no request itself: a tap on the
 * collect button goes to the callback given with the latest UpdateQuest. Reward texts are the
 * exception to the reuse, as RebuildRewards destroys and recreates them on each update.
 */
#include "client/meta/quests/quest_container_ui.hpp"

#include <cstdio>
#include <string>

#include "client/core/session/global_variables.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

QuestContainerUI& QuestContainerUI::Create(GameObject& parent, int index) {
    const UiTheme& theme = UiFactory::Theme();
    // The index serves only the object's name, such as "Row0"; the caller places the row.
    Image& background =
        UiFactory::CreatePanel("Row" + std::to_string(index), parent, theme.panel, 24);
    GameObject& root = background.GetGameObject();
    auto& row = root.AddComponent<QuestContainerUI>();
    row._background = &background;
    // The order has to follow StateSprite, because UpdateQuest uses the state as an index:
    // completed, collected, in progress.
    row._questStateSprites = {theme.primaryDark, theme.panel, theme.track};
    // Title across the top; progress and rewards side by side below it; the action on the
    // right, so a long title never runs into the reward.
    row._title = &UiFactory::CreateText("Title", root, "", 36, theme.text);
    row._title->SetAlignment(TextAlign::Left);
    // Ends at 0.72, as the rewards below do, and so stays clear of the action column that starts
    // at 0.74.
    UiFactory::Span(row._title->GetGameObject(), {0.04f, 0.52f}, {0.72f, 0.94f});
    // A thin recessed bar with the count beside it: the count stays legible at any fill.
    Image& track = UiFactory::CreatePanel("ProgressTrack", root, theme.field, 12);
    UiFactory::Span(track.GetGameObject(), {0.04f, 0.19f}, {0.34f, 0.33f});
    row._progressBar =
        &UiFactory::CreatePanel("ProgressBar", track.GetGameObject(), theme.accent, 12);
    row._progressBar->SetFillMethod(FillMethod::Horizontal);
    row._progressText = &UiFactory::CreateText("ProgressText", root, "", 30, theme.text);
    row._progressText->SetAlignment(TextAlign::Left);
    UiFactory::Span(row._progressText->GetGameObject(), {0.36f, 0.08f}, {0.5f, 0.44f});
    GameObject& rewards = UiFactory::CreateRect("Rewards", root);
    UiFactory::Span(rewards, {0.5f, 0.06f}, {0.72f, 0.48f});
    rewards.AddComponent<VerticalLayoutGroup>();
    row._rewardContainer = &rewards;
    row._collectButton = &UiFactory::CreateButton("Collect", root, "Collect", theme.success);
    UiFactory::Span(row._collectButton->GetGameObject(), {0.74f, 0.22f}, {0.97f, 0.78f});
    row._statusPanel =
        &UiFactory::CreateText("Collected", root, kCollectedText, 32, theme.mutedText)
             .GetGameObject();
    // Takes the same area as the collect button. UpdateQuest keeps the two from overlapping by
    // showing exactly one of them.
    UiFactory::Span(*row._statusPanel, {0.74f, 0.22f}, {0.97f, 0.78f});
    return row;
}

std::string QuestContainerUI::HardRewardText(float amount) {
    char text[32];
    // Fixes two decimals before the regional formatting, so 1.5 goes in as "1.50". Output too long
    // for the buffer is cut, not written past its end.
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(amount));
    return "<sprite=0>" + GlobalVariables::GetRegionalPrice(std::string_view(text));
}

std::string QuestContainerUI::SoftRewardText(float amount) {
    return "<sprite=3>" + GlobalVariables::NumberText(amount);
}

float QuestContainerUI::ProgressFill(float current, float max) {
    if (max <= 0) return 1.0f;
    const float fill = current / max;
    // Progress 3 of 4 gives 0.75, while 6 of 4 gives 1.5 and is cut to 1.
    return fill < 0 ? 0.0f : (fill > 1 ? 1.0f : fill);
}

void QuestContainerUI::UpdateQuest(::Velmora::Ref<Quest> quest, CollectCallback onCollect) {
    quest_ = std::move(quest);
    onCollect_ = std::move(onCollect);
    // A null quest is stored, but the widgets keep what they showed before. Code that acts on a
    // tap therefore has to check ShownQuest, as QuestScreen::CollectQuest does.
    if (!quest_) return;
    const Quest& q = *quest_;
    if (_title) _title->SetText(q.quest_description.value_or(""));
    // Completed and redeemed gives 1, completed alone gives 0 and unfinished gives 2.
    if (q.is_completed) {
        shownState_ = q.is_redeemed ? CollectedSprite : CompletedSprite;
    } else {
        shownState_ = InProgressSprite;
    }
    if (_background)
        _background->SetColor(_questStateSprites[static_cast<std::size_t>(shownState_)]);
    // This one value drives both the panel and the button, so they are always opposite.
    const bool collectable = q.is_completed && !q.is_redeemed;
    if (_statusPanel) {
        _statusPanel->SetActive(!collectable);
        // The panel stands for both a collected and an unfinished quest: say which.
        if (auto* status = _statusPanel->GetComponent<Engine::Text>()) {
            const UiTheme& theme = UiFactory::Theme();
            status->SetText(q.is_redeemed ? kCollectedText : kInProgressText);
            status->SetColor(q.is_redeemed ? theme.Named("successText") : theme.mutedText);
        }
    }
    if (_collectButton) {
        _collectButton->GetGameObject().SetActive(collectable);
        // Also brings back a button that QuestScreen::CollectQuest made inert, which is how a
        // refused quest becomes collectable again.
        _collectButton->SetInteractable(collectable);
        if (!buttonWired_) {
            buttonWired_ = true;
            // The listener is added once and reads onCollect_ at the time of the tap, so a later
            // UpdateQuest swaps the callback without adding a second listener.
            _collectButton->OnClick().AddListener([this] {
                if (onCollect_) onCollect_(*this);
            });
        }
    }
    if (_progressBar)
        _progressBar->SetFillAmount(ProgressFill(q.current_progression, q.max_progression));
    if (_progressText) {
        _progressText->SetText(GlobalVariables::NumberText(q.current_progression) + "/" +
                               GlobalVariables::NumberText(q.max_progression));
    }
    RebuildRewards(q);
}

void QuestContainerUI::RebuildRewards(const Quest& quest) {
    if (!_rewardContainer) return;
    // The old texts have to go first, or each update would add another set to the container.
    for (GameObject* child : _rewardContainer->Children()) World::Destroy(*child);
    const UiTheme& theme = UiFactory::Theme();
    // An amount of zero or less gets no text, so a quest without currency leaves the container
    // empty.
    if (quest.hard_currency_amount > 0)
        UiFactory::CreateText("Hard", *_rewardContainer, HardRewardText(quest.hard_currency_amount),
                              32, theme.premium);
    if (quest.soft_currency_amount > 0)
        UiFactory::CreateText("Soft", *_rewardContainer, SoftRewardText(quest.soft_currency_amount),
                              32, theme.coin);
}

}  // namespace Velmora
