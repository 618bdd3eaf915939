/*
 * Runs the after-match collections one at a time: quest rewards, level rewards, free coins, then
 * shop purchases. Each call to Step does a small piece of work against whatever screen is showing
 * and returns, so unfinished work is tried again on the next call. An accepted press marks the run
 * as pending, and no flow moves on until the account update has arrived and the screen is quiet,
 * or a time limit passes. The quest, level and free coin flows each end by printing one JSON line,
 * which also selects the next flow. SetOptions must come first, since it picks the starting flow.
 */
#include "client/autoplay/meta_flows.hpp"

#include <algorithm>
#include <iostream>
#include <nlohmann/json.hpp>

#include "client/autoplay/ui_tapper.hpp"
#include "client/backend/account/account_manager.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/meta/levels/level_container_ui.hpp"
#include "client/meta/levels/levels_popup.hpp"
#include "client/meta/quests/quest_container_ui.hpp"
#include "client/meta/quests/quest_screen.hpp"
#include "client/meta/refresh/notification_checker.hpp"
#include "client/meta/rewards/free_reward_ui.hpp"
#include "client/meta/shop/shop_screen.hpp"
#include "client/ui/waiting_screen.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"

namespace Velmora {

namespace {

using Clock = std::chrono::steady_clock;

// A press whose refresh never comes (a refusal) is taken as settled after this long.
constexpr std::chrono::seconds kSettleLimit{15};
// The free reward must answer within this long after the last press settled.
constexpr std::chrono::seconds kInertLimit{5};

// Null means either that no such object exists or that it is inactive, so callers treat a closed
// screen like a missing one and tap its opener.
template <class T>
T* Shown() {
    T* found = Engine::World::FindObjectOfType<T>();
    return found && found->GetGameObject().ActiveInHierarchy() ? found : nullptr;
}

bool IsWaiting() {
    auto* waiting = Engine::World::FindObjectOfType<WaitingScreen>();
    return waiting && waiting->IsShown();
}

// Without a checker there is nothing to wait for, so this reports true rather than holding up
// every press until the time limit.
bool QuestsRefreshed() {
    auto* checker = Engine::World::FindObjectOfType<NotificationChecker>();
    return !checker || checker->QuestCheckReady();
}

bool Pressable(const Engine::Button* button) {
    return button && button->GetGameObject().ActiveInHierarchy() && button->IsInteractable();
}

// False covers both an absent opener and a tap not yet made; the flows ignore the result and try
// again on the next step.
bool TapOpener(UiTapper& tapper, const char* name) {
    Engine::GameObject* opener = Engine::GameObject::Find(name);
    return opener && tapper.TapWhenSettled(*opener);
}

}  // namespace

// Settled compares this counter with its value at the press, so the caller has to keep counting
// account updates while the flows run.
MetaFlows::MetaFlows(UiTapper& tapper, const int& accountUpdates)
    : tapper_(tapper), accountUpdates_(accountUpdates), shop_(tapper) {}

std::string MetaFlows::Failure() const {
    if (!shop_.Ok()) return "shop: " + shop_.Failure();
    return ok_ ? "" : "the free reward stopped answering";
}

void MetaFlows::SetOptions(const MetaFlowOptions& options) {
    options_ = options;
    flow_ = Flow::Quests;
    if (!options_.collectQuests) NextFlow();
}

// Falls through the flows in order until it meets a wanted one. With only freeCoins set, leaving
// Quests passes Levels and stops at FreeCoins. The per-flow state is cleared first because step_
// and collected_ are shared by the flows.
void MetaFlows::NextFlow() {
    step_ = 0;
    collected_.clear();
    pending_ = false;
    if (flow_ == Flow::Quests) {
        flow_ = Flow::Levels;
        if (options_.collectLevels) return;
    }
    if (flow_ == Flow::Levels) {
        flow_ = Flow::FreeCoins;
        if (options_.freeCoins > 0) return;
    }
    if (flow_ == Flow::FreeCoins) {
        flow_ = Flow::Shop;
        shop_.SetOptions(options_.shop);
        if (options_.shop.Any()) return;
    }
    flow_ = Flow::Done;
}

bool MetaFlows::Step() {
    // Holds back every flow while a press is unanswered, so the next decision reads refreshed rows
    // and balances.
    if (pending_ && !Settled()) return false;
    switch (flow_) {
        case Flow::Quests:
            StepQuests();
            break;
        case Flow::Levels:
            StepLevels();
            break;
        case Flow::FreeCoins:
            StepFreeCoins();
            break;
        case Flow::Shop:
            if (shop_.Step()) NextFlow();
            break;
        case Flow::Done:
            return true;
    }
    return flow_ == Flow::Done;
}

// Call this right after an accepted tap. If the count is 7 here, Settled waits for it to reach 8.
void MetaFlows::Pressed() {
    pending_ = true;
    updatesAtPress_ = accountUpdates_;
    pressedAt_ = Clock::now();
}

bool MetaFlows::Settled() {
    const bool answered = accountUpdates_ > updatesAtPress_ && !IsWaiting() && QuestsRefreshed();
    // After the limit the press counts as settled even without an answer, so a refused press
    // cannot stall the run.
    if (!answered && Clock::now() - pressedAt_ < kSettleLimit) return false;
    if (!tapper_.IsIdle()) return false;
    pending_ = false;
    // Restarts the free reward's inert clock, so time spent waiting for the answer is not held
    // against the button.
    idleSince_ = Clock::now();
    return true;
}

// `fields` are the flow's own members, already written as JSON ("\"collected\":[1,2]").
void MetaFlows::Print(const char* flow, bool ok, const std::string& fields) {
    // One failed flow makes the whole run fail, and later successes do not clear it. The fields
    // are spliced in between commas, so they must hold at least one member.
    if (!ok) ok_ = false;
    const auto& account = AccountManager::Instance().CurrentAccount;
    const nlohmann::json soft = account ? account->soft_currency_amount : 0.0f;
    const nlohmann::json hard = account ? account->hard_currency_amount : 0.0f;
    lines_.push_back("{\"flow\":" + nlohmann::json(flow).dump() +
                     ",\"ok\":" + (ok ? "true" : "false") + "," + fields +
                     ",\"soft\":" + soft.dump() + ",\"hard\":" + hard.dump() + "}");
    std::cout << lines_.back() << std::endl;
    NextFlow();
}

// Daily tab then weekly tab: the first completed row of each, then collect-all for the rest.
void MetaFlows::StepQuests() {
    // Steps 0 and 1 belong to the daily tab, 2 and 3 to the weekly tab, 4 is collect-all and 5
    // only prints. An even step still owes its single row press.
    if (IsWaiting()) return;
    QuestScreen* screen = Shown<QuestScreen>();
    if (!screen) {
        TapOpener(tapper_, "QuestsIcon");
        return;
    }
    const bool weekly = step_ >= 2;
    if (step_ < 4) {
        Engine::Button* tab = weekly ? screen->_weeklyTab : screen->_dailyTab;
        const auto type = weekly ? Quest::QuestType::Weekly : Quest::QuestType::Daily;
        if (screen->CurrentType() != type) {
            if (tab) tapper_.TapWhenSettled(*tab);
            return;
        }
        if (step_ % 2 == 0) {
            for (QuestContainerUI* row : screen->_questContainers) {
                if (!Pressable(row->_collectButton) || !row->ShownQuest()) continue;
                const int id = row->ShownQuest()->quest_id;
                if (tapper_.TapWhenSettled(*row->_collectButton)) {
                    collected_.push_back(id);
                    Pressed();
                    ++step_;
                }
                // Leaves after the first pressable row even when the tap was not made, so the same
                // row is tried again instead of a later one.
                return;
            }
        }
        // Reached when the tab's row was pressed or none could be: daily goes from 0 or 1 to 2,
        // weekly from 2 or 3 to 4.
        step_ = weekly ? 4 : 2;
        return;
    }
    SessionManager* session = SessionManager::Instance();
    const Array<Quest> quests = session ? session->ActiveQuests() : Array<Quest>{};
    if (step_ == 4 && QuestScreen::AnyToCollect(quests) && Pressable(screen->_collectAllButton)) {
        // The ids are gathered before the tap, while the quests still read as completed and not
        // redeemed.
        std::vector<int> due;
        for (const auto& quest : *quests) {
            if (quest && quest->is_completed && !quest->is_redeemed) due.push_back(quest->quest_id);
        }
        if (tapper_.TapWhenSettled(*screen->_collectAllButton)) {
            collected_.insert(collected_.end(), due.begin(), due.end());
            Pressed();
            step_ = 5;
        }
        return;
    }
    Print("quests", true, "\"collected\":" + nlohmann::json(collected_).dump());
}

// The lowest collectable level from its row, then collect-all; a guest's buttons are only read.
void MetaFlows::StepLevels() {
    if (IsWaiting()) return;
    LevelsPopup* popup = Shown<LevelsPopup>();
    // The popup is closed first and the line printed only once it is gone, so the next flow does
    // not start behind it.
    if (step_ == 3) {
        if (popup) {
            if (!popup->IsClosing() && !popup->ExitButtons().empty())
                tapper_.TapWhenSettled(*popup->ExitButtons().front());
            return;
        }
        Print("levels", true,
              "\"collected\":" + nlohmann::json(collected_).dump() +
                  ",\"inert\":" + (inert_ ? "true" : "false"));
        return;
    }
    if (!popup) {
        TapOpener(tapper_, "Level");
        return;
    }
    if (AccountManager::Instance().IsGuest()) {
        // A guest's popup is inert only if neither collect-all nor any row button can be pressed;
        // one pressable button makes it false.
        inert_ = !Pressable(popup->_collectAllButton);
        for (LevelContainerUI* row : popup->Rows())
            if (Pressable(row->_rewardButton)) inert_ = false;
        step_ = 3;
        return;
    }
    inert_ = false;
    if (step_ == 0) {
        // Rows may come in any order, so the smallest id is searched for: collectable levels 7, 4
        // and 9 give 4.
        LevelContainerUI* lowest = nullptr;
        for (LevelContainerUI* row : popup->Rows()) {
            if (row->ShownState() == LevelContainerUI::ToCollect && Pressable(row->_rewardButton) &&
                (!lowest || row->ShownLevel()->level_id < lowest->ShownLevel()->level_id))
                lowest = row;
        }
        if (!lowest) {
            step_ = 1;
            return;
        }
        Engine::GameObject& button = lowest->_rewardButton->GetGameObject();
        if (tapper_.TapWhenSettled(*lowest->_rewardButton)) {
            collected_.push_back(lowest->ShownLevel()->level_id);
            Pressed();
            step_ = 1;
        } else if (tapper_.HasSettled(button) && tapper_.IsIdle()) {
            // The button has settled and the tapper is idle, yet the tap was not made, so the row
            // is scrolled into view for another try.
            tapper_.ScrollIntoView(lowest->GetGameObject());
        }
        return;
    }
    if (step_ == 1 && Pressable(popup->_collectAllButton)) {
        std::vector<int> due;
        for (LevelContainerUI* row : popup->Rows())
            if (row->ShownState() == LevelContainerUI::ToCollect)
                due.push_back(row->ShownLevel()->level_id);
        if (tapper_.TapWhenSettled(*popup->_collectAllButton)) {
            collected_.insert(collected_.end(), due.begin(), due.end());
            // The level pressed from its row may still be listed as due. Sorting and then dropping
            // repeats turns 4, 4, 5 into 4, 5.
            std::sort(collected_.begin(), collected_.end());
            collected_.erase(std::unique(collected_.begin(), collected_.end()), collected_.end());
            Pressed();
            step_ = 2;
        }
        return;
    }
    step_ = 3;
}

std::string MetaFlows::PressFields() const {
    return "\"presses\":" + std::to_string(presses_) + ",\"adverts\":" + std::to_string(adverts_);
}

// N presses of the free reward, through the advert when it asks for one.
void MetaFlows::StepFreeCoins() {
    if (IsWaiting()) return;
    ShopScreen* shop = Shown<ShopScreen>();
    if (!shop || !shop->_freeReward) {
        TapOpener(tapper_, "ShopIcon");
        // Keeps the inert clock at zero until the shop is showing, so opening it does not use up
        // the limit.
        idleSince_ = Clock::now();
        return;
    }
    // Checked before the button, so a reward that goes inactive after the last requested press
    // still ends as a success.
    if (presses_ >= options_.freeCoins) {
        Print("free_coins", true, PressFields());
        return;
    }
    FreeRewardUI& reward = *shop->_freeReward;
    if (!Pressable(reward._button)) {
        if (Clock::now() - idleSince_ >= kInertLimit) Print("free_coins", false, PressFields());
        return;
    }
    // Read before the tap, since the press can change what the reward asks for next.
    const bool advert = reward.ShouldWatchAd();
    if (tapper_.TapWhenSettled(*reward._button)) {
        ++presses_;
        if (advert) ++adverts_;
        Pressed();
    }
}

}  // namespace Velmora
