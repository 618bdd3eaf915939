/*
 * Builds the free coin panel and fills in the fields of its FreeRewardUI while the panel is
 * inactive. Activating it at the end lets the component wake with its button, labels, texts and
 * dispenser in place.
 */
#include "client/meta/rewards/free_reward_ui_builder.hpp"

#include "client/audio/audio_cue_library.hpp"
#include "client/meta/rewards/free_reward_ui.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

namespace {

// Returns the group, which is faded as a whole, and hands the text out through label. The text is
// a child of its own so that a swap can move it without moving the group.
OpacityGroup& CreateLabel(GameObject& parent, const char* name, const std::string& text,
                          Text*& label) {
    GameObject& group = UiFactory::CreateRect(name, parent);
    label = &UiFactory::CreateText("Text", group, text, 42, UiFactory::Theme().text);
    return group.AddComponent<OpacityGroup>();
}

}  // namespace

FreeRewardUI& BuildFreeReward(GameObject& parent) {
    const UiTheme& theme = UiFactory::Theme();
    Image& panel = UiFactory::CreatePanel("FreeReward", parent, theme.panel, theme.cornerRadius);
    GameObject& root = panel.GetGameObject();
    // Woken once its parts are set.
    root.SetActive(false);
    auto& reward = root.AddComponent<FreeRewardUI>();
    reward._adDispenser = &root.AddComponent<AdDispenser>();
    reward._receiveRewardSFX = AudioCueLibrary::Main().Find("FreeReward_Receive");
    // Left empty because FreeRewardUI writes the amount itself once the global values are known.
    reward._amountText = &UiFactory::CreateText("Amount", root, "", 56, theme.accent);
    UiFactory::Span(reward._amountText->GetGameObject(), {0.05f, 0.55f}, {0.95f, 0.95f});
    Button& button = UiFactory::CreateButton("Button", root, "", theme.success);
    UiFactory::Span(button.GetGameObject(), {0.2f, 0.22f}, {0.8f, 0.52f});
    reward._button = &button;
    // This group sits on the button and dims all of it when locked; the labels have their own
    // groups, so swap fades don't disturb it.
    reward._labelGroup = &button.GetGameObject().AddComponent<OpacityGroup>();
    reward._freeLabel = &CreateLabel(button.GetGameObject(), "FreeLabel", "Free", reward._freeText);
    reward._adLabel =
        &CreateLabel(button.GetGameObject(), "AdLabel", "Watch an ad", reward._adText);
    // Both labels share the button, so one starts hidden; the first unlocked check picks the right
    // one.
    reward._adLabel->GetGameObject().SetActive(false);
    reward._timerText = &UiFactory::CreateText("Timer", root, "", 40, theme.mutedText);
    UiFactory::Span(reward._timerText->GetGameObject(), {0.1f, 0.02f}, {0.9f, 0.2f});
    reward._timerText->GetGameObject().SetActive(false);
    // Must stay last: OnEnable adds the tap listener only if _button is already set.
    root.SetActive(true);
    return reward;
}

}  // namespace Velmora
