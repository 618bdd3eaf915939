/*
 * Builds the rows of the level list and keeps each in step with the account. RegisterPrefab
 * registers BuildRow, which makes a blank row and stores its parts in the component; Initialize
 * then binds a level and a callback, adds the rewards and calls UpdateState. UpdateState derives
 * the row's state from the account's level and collected rewards, then sets the bar, colours, lock
 * and button. It can be run again whenever the account changes, as it touches only existing parts.
 */
#include "client/meta/levels/level_container_ui.hpp"

#include <algorithm>

#include "client/backend/account/account_manager.hpp"
#include "client/core/session/global_variables.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/meta/cosmetics/cosmetic_button_ui.hpp"
#include "client/meta/levels/level_progress.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefab_registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

namespace {

// The left column is the level path: a badge per level joined by the XP bar, which runs from
// this row's badge down to the badge of the row below (the level before). The reward card
// takes the rest of the row.
constexpr float kPathX = 80.0f;
// Centred on kPathX, the badge reaches from 28 to 132, which leaves 28 units before the card at
// kCardInset.
constexpr float kBadgeSize = 104.0f;
constexpr float kCardInset = 160.0f;

void BuildRow(GameObject& root) {
    const UiTheme& theme = UiFactory::Theme();
    const float height = LevelContainerUI::kRowHeight;
    root.AddComponent<RectTransform>();
    root.AddComponent<LayoutElement>().SetPreferredSize(-1, height);
    auto& row = root.AddComponent<LevelContainerUI>();
    Image& card = UiFactory::CreatePanel("Card", root, theme.panel, theme.cornerRadius);
    UiFactory::Span(card.GetGameObject(), {0, 0}, {1, 1}, {kCardInset, 0});
    row._background = &card;
    // In the order of State, because UpdateState uses the state as the index: locked, to collect,
    // collected.
    row._levelStateSprites = {theme.raised, theme.primaryDark, theme.Named("levels.collected")};
    Image& bar = UiFactory::CreatePanel("BarBackground", root, theme.track, 6);
    // The distance between the centres of two neighbouring rows: 170 + 16 = 186. Placing the bar's
    // centre 93 below this badge's centre makes it end at the next badge's centre.
    const float barLength = height + LevelContainerUI::kRowSpacing;
    bar.GetGameObject().GetComponent<RectTransform>()->SetFixed({0, 0.5f}, {12, barLength},
                                                                {kPathX, -barLength / 2});
    row._barBackground = &bar.GetGameObject();
    row._xpBar = &UiFactory::CreatePanel("XpBar", bar.GetGameObject(), theme.accent, 6);
    row._xpBar->SetFillMethod(FillMethod::Vertical);
    row._badge = &UiFactory::CreateImage("Badge", root, theme.track);
    row._badge->SetShape(ImageShape::Circle);
    row._badge->GetGameObject().GetComponent<RectTransform>()->SetFixed(
        {0, 0.5f}, {kBadgeSize, kBadgeSize}, {kPathX, 0});
    row._levelText =
        &UiFactory::CreateText("LevelText", row._badge->GetGameObject(), "", 44, theme.text);
    row._levelText->SetBold(true);
    GameObject& c = card.GetGameObject();
    GameObject& rewards = UiFactory::CreateRect("Rewards", c);
    UiFactory::Span(rewards, {0.04f, 0.06f}, {0.64f, 0.94f});
    auto& rewardRow = rewards.AddComponent<HorizontalLayoutGroup>();
    rewardRow.SetSpacing(16);
    rewardRow.SetChildAlignment(ChildAlignment::MiddleLeft);
    row._rewardContainer = &rewards;
    row._rewardButton = &UiFactory::CreateButton("Reward", c, "Collect", theme.success);
    UiFactory::Span(row._rewardButton->GetGameObject(), {0.66f, 0.2f}, {0.96f, 0.8f});
    // Shares the button's rectangle; UpdateState shows the lock while the level is locked and the
    // button otherwise, so just one of them is visible.
    row._lock = &UiFactory::CreateText("Lock", c, "Locked", 32, theme.mutedText).GetGameObject();
    UiFactory::Span(*row._lock, {0.66f, 0.2f}, {0.96f, 0.8f});
}

// A framed tile with a "Look" tag holding the cosmetic's preview, so a reward look reads as
// one even before its picture is drawn.
CosmeticButtonUI& CreateCosmeticTile(GameObject& rewards) {
    const UiTheme& theme = UiFactory::Theme();
    Image& tile = UiFactory::CreatePanel("CosmeticTile", rewards, theme.raised, theme.smallRadius);
    tile.SetOutline(theme.accent, 3);
    tile.GetGameObject().AddComponent<LayoutElement>().SetPreferredSize(130, 140);
    CosmeticButtonUI& preview = CosmeticButtonUI::Create(tile.GetGameObject());
    // Keeps the bottom 38 units of the tile free for the tag.
    preview.GetGameObject().GetComponent<RectTransform>()->SetStretch({12, 38}, {12, 10});
    Image& tag = UiFactory::CreatePanel("LookTag", tile.GetGameObject(), theme.accent, 10);
    UiFactory::Span(tag.GetGameObject(), {0.1f, 0}, {0.9f, 0}, {0, 4}, {0, -34});
    UiFactory::CreateText("Label", tag.GetGameObject(), "Look", 22, theme.onAccent).SetBold(true);
    return preview;
}

const Account* CurrentAccount() {
    return AccountManager::Instance().CurrentAccount.get();
}

}  // namespace

void LevelContainerUI::RegisterPrefab() {
    PrefabRegistry::Register(kPrefab, &BuildRow);
}

std::string LevelContainerUI::HardRewardText(float amount) {
    // The float form: 1.5 reads "$1.5" here, unlike a quest's "$1.50".
    return "<sprite=0>" + GlobalVariables::GetRegionalPrice(amount);
}

LevelContainerUI::State LevelContainerUI::StateOf(int accountLevel, int levelId,
                                                  const std::vector<int>& collected) {
    // The level check comes first, so an unreached level is locked even if its id is in the
    // collected list. At account level 5, level 6 is locked, and level 5 is collected or to
    // collect depending on that list.
    if (accountLevel < levelId) return Locked;
    const bool done = std::find(collected.begin(), collected.end(), levelId) != collected.end();
    return done ? Collected : ToCollect;
}

void LevelContainerUI::Initialize(::Velmora::Ref<Level> level, SelectCallback onSelected) {
    level_ = std::move(level);
    onSelected_ = std::move(onSelected);
    // A null level leaves the row's look as it was; the listener and UpdateState also do nothing
    // without one.
    if (!level_) return;
    GetGameObject().SetName("Level" + std::to_string(level_->level_id));
    if (_levelText) _levelText->SetText(std::to_string(level_->level_id));
    // Level 1 has no earlier level for its bar to lead down to.
    if (_barBackground) _barBackground->SetActive(level_->level_id != 1);
    // The listener is added once, however often Initialize runs. It reads the level and callback
    // at the moment of the tap, so it serves the latest ones.
    if (_rewardButton && !wired_) {
        wired_ = true;
        _rewardButton->OnClick().AddListener([this] {
            if (!level_ || !onSelected_) return;
            // Switched off before the callback so that a second tap cannot start another
            // collection; UpdateState switches it on again if the reward is still to collect.
            if (_rewardButton) _rewardButton->SetInteractable(false);
            onSelected_(level_, *this);
        });
    }
    BuildRewards(*level_);
    UpdateState();
}

void LevelContainerUI::BuildRewards(const Level& level) {
    if (!_rewardContainer) return;
    const UiTheme& theme = UiFactory::Theme();
    if (level.soft_currency_amount > 0)
        UiFactory::CreateText(
            "Soft", *_rewardContainer,
            "<sprite=3>" + GlobalVariables::NumberText(level.soft_currency_amount), 34, theme.coin);
    if (level.hard_currency_amount > 0)
        UiFactory::CreateText("Hard", *_rewardContainer, HardRewardText(level.hard_currency_amount),
                              34, theme.premium);
    if (!level.cosmetic_ids) return;
    for (int id : *level.cosmetic_ids) {
        CosmeticButtonUI& preview = CreateCosmeticTile(*_rewardContainer);
        preview.DisplayCosmetic(id, false);
        // A cosmetic missing from the catalogue hides its whole tile.
        if (GameObject* tile = preview.GetGameObject().Parent())
            tile->SetActive(preview.GetGameObject().ActiveSelf());
        previews_.push_back(&preview);
    }
}

// The bar leads from the level before up to this one, so it shows progress through the earlier
// level. At account level 4, rows 1 to 4 are full, row 5 shows how far level 4 has come and later
// rows are empty.
float LevelContainerUI::BarFill() const {
    const Account* account = CurrentAccount();
    if (!account || !level_) return 0;
    if (account->level >= level_->level_id) return 1;
    if (level_->level_id != account->level + 1) return 0;
    SessionManager* session = SessionManager::Instance();
    // Without a session an empty list is passed, which gives no bar and so a fill of 0.
    const LevelProgress progress = LevelProgress::Of(account->level, account->accumulated_xp,
                                                     session ? session->Levels() : Array<Level>{});
    return progress.hasBar ? progress.fill : 0;
}

void LevelContainerUI::UpdateState() {
    if (!level_) return;
    const Account* account = CurrentAccount();
    // No account counts as level 0, which locks every level from 1 up.
    const int accountLevel = account ? account->level : 0;
    state_ = StateOf(accountLevel, level_->level_id,
                     account ? account->CollectedLevelRewardIds() : std::vector<int>{});
    if (_xpBar) _xpBar->SetFillAmount(BarFill());
    if (_background) _background->SetColor(_levelStateSprites[static_cast<std::size_t>(state_)]);
    if (_badge) {
        const UiTheme& theme = UiFactory::Theme();
        _badge->SetColor(state_ == Locked ? theme.track : theme.accent);
        if (_levelText) _levelText->SetColor(state_ == Locked ? theme.mutedText : theme.onAccent);
    }
    if (_lock) _lock->SetActive(state_ == Locked);
    if (_rewardButton) {
        _rewardButton->GetGameObject().SetActive(state_ != Locked);
        if (auto* label = _rewardButton->GetGameObject().GetComponentInChildren<Engine::Text>())
            label->SetText(state_ == Collected ? "Collected" : "Collect");
        // Only registered players collect level rewards.
        const bool registered = account && !account->IsGuestAccount;
        // A guest sees the button on a reached level but cannot press it; a collected reward keeps
        // its label and stays off.
        _rewardButton->SetInteractable(registered && state_ == ToCollect);
    }
}

}  // namespace Velmora
