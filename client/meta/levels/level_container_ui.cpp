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

void BuildRow(GameObject& root) {
    const UiTheme& theme = UiFactory::Theme();
    root.AddComponent<RectTransform>();
    root.AddComponent<LayoutElement>().SetPreferredSize(-1, 170);
    Image& background = root.AddComponent<Image>();
    background.SetColor(theme.panel);
    auto& row = root.AddComponent<LevelContainerUI>();
    row._background = &background;
    row._levelStateSprites = {theme.track, theme.primaryDark, theme.panel};
    row._levelText = &UiFactory::CreateText("LevelText", root, "", 48, theme.text);
    UiFactory::Span(row._levelText->GetGameObject(), {0.02f, 0.1f}, {0.16f, 0.9f});
    Image& bar = UiFactory::CreatePanel("BarBackground", root, theme.track, 8);
    UiFactory::Span(bar.GetGameObject(), {0.17f, 0.1f}, {0.2f, 0.9f});
    row._barBackground = &bar.GetGameObject();
    row._xpBar = &UiFactory::CreatePanel("XpBar", bar.GetGameObject(), theme.accent, 8);
    row._xpBar->SetFillMethod(FillMethod::Vertical);
    GameObject& rewards = UiFactory::CreateRect("Rewards", root);
    UiFactory::Span(rewards, {0.22f, 0.05f}, {0.68f, 0.95f});
    rewards.AddComponent<HorizontalLayoutGroup>();
    row._rewardContainer = &rewards;
    row._rewardButton = &UiFactory::CreateButton("Reward", root, "Collect", theme.success);
    UiFactory::Span(row._rewardButton->GetGameObject(), {0.7f, 0.2f}, {0.97f, 0.8f});
    row._lock = &UiFactory::CreateText("Lock", root, "Locked", 32, theme.mutedText).GetGameObject();
    UiFactory::Span(*row._lock, {0.7f, 0.2f}, {0.97f, 0.8f});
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
    if (accountLevel < levelId) return Locked;
    const bool done = std::find(collected.begin(), collected.end(), levelId) != collected.end();
    return done ? Collected : ToCollect;
}

void LevelContainerUI::Initialize(::Velmora::Ref<Level> level, SelectCallback onSelected) {
    level_ = std::move(level);
    onSelected_ = std::move(onSelected);
    if (!level_) return;
    GetGameObject().SetName("Level" + std::to_string(level_->level_id));
    if (_levelText) _levelText->SetText(std::to_string(level_->level_id));
    if (_barBackground) _barBackground->SetActive(level_->level_id != 1);
    if (_rewardButton && !wired_) {
        wired_ = true;
        _rewardButton->OnClick().AddListener([this] {
            if (!level_ || !onSelected_) return;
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
            "<sprite=3>" + GlobalVariables::NumberText(level.soft_currency_amount), 34,
            theme.accent);
    if (level.hard_currency_amount > 0)
        UiFactory::CreateText("Hard", *_rewardContainer, HardRewardText(level.hard_currency_amount),
                              34, theme.success);
    if (!level.cosmetic_ids) return;
    for (int id : *level.cosmetic_ids) {
        CosmeticButtonUI& preview = CosmeticButtonUI::Create(*_rewardContainer);
        preview.GetGameObject().AddComponent<LayoutElement>().SetPreferredSize(140, 140);
        preview.DisplayCosmetic(id, false);
        previews_.push_back(&preview);
    }
}

float LevelContainerUI::BarFill() const {
    const Account* account = CurrentAccount();
    if (!account || !level_) return 0;
    if (account->level >= level_->level_id) return 1;
    if (level_->level_id != account->level + 1) return 0;
    SessionManager* session = SessionManager::Instance();
    const LevelProgress progress = LevelProgress::Of(account->level, account->accumulated_xp,
                                                     session ? session->Levels() : Array<Level>{});
    return progress.hasBar ? progress.fill : 0;
}

void LevelContainerUI::UpdateState() {
    if (!level_) return;
    const Account* account = CurrentAccount();
    const int accountLevel = account ? account->level : 0;
    state_ = StateOf(accountLevel, level_->level_id,
                     account ? account->CollectedLevelRewardIds() : std::vector<int>{});
    if (_xpBar) _xpBar->SetFillAmount(BarFill());
    if (_background) _background->SetColor(_levelStateSprites[static_cast<std::size_t>(state_)]);
    if (_lock) _lock->SetActive(state_ == Locked);
    if (_rewardButton) {
        _rewardButton->GetGameObject().SetActive(state_ != Locked);
        if (auto* label = _rewardButton->GetGameObject().GetComponentInChildren<Engine::Text>())
            label->SetText(state_ == Collected ? "Collected" : "Collect");
        // Only registered players collect level rewards.
        const bool registered = account && !account->IsGuestAccount;
        _rewardButton->SetInteractable(registered && state_ == ToCollect);
    }
}

}  // namespace Velmora
