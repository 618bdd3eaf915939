/*
 * Tests level rewards, first as plain rules and then through the whole levels popup. Tables check
 * the progress bar, the state of a row and the scroll position without any scene. The fixture then
 * builds the header, popup and currency animation around a session and a scripted server, and
 * Start feeds that session a fixed startup document before the header is updated. Tests click the
 * real buttons, run frames until the reply has been handled, and read the rows, the requests and
 * the last values that the event handlers noted.
 */
#include <gtest/gtest.h>

#include "client/backend/account/account_manager.hpp"
#include "client/backend/pipeline/environment_config.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/meta/cosmetics/cosmetic_button_ui.hpp"
#include "client/meta/levels/level_container_ui.hpp"
#include "client/meta/levels/level_progress.hpp"
#include "client/meta/levels/level_updater.hpp"
#include "client/meta/levels/level_updater_builder.hpp"
#include "client/meta/levels/levels_popup.hpp"
#include "client/meta/refresh/balance_header_builder.hpp"
#include "client/meta/refresh/currency_animation.hpp"
#include "client/meta/refresh/currency_animation_builder.hpp"
#include "client/ui/error_popup.hpp"
#include "client/ui/information_popup.hpp"
#include "client/ui/information_popup_builder.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefab_registry.hpp"
#include "engine/pool/object_pool.hpp"
#include "engine/tasks/scheduler.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "tests/client/core/scenes/client_test_loop.hpp"
#include "tests/engine/net/fault_server.hpp"

namespace Velmora {
namespace {

using Testing::ScriptedReply;

// Numbers the levels from 1 in the order given, so the first span belongs to level 1.
Array<Level> Levels(std::initializer_list<std::pair<int, int>> spans) {
    RefList<Level> levels;
    int id = 1;
    for (auto [start, finish] : spans) {
        auto level = std::make_shared<Level>();
        level->level_id = id++;
        level->xp_start = start;
        level->xp_finish = finish;
        levels.push_back(level);
    }
    return levels;
}

TEST(LevelProgressTest, TheBarNeverGoesNegativeNorPastFull) {
    const Array<Level> levels = Levels({{0, 10}, {10, 20}, {20, 20}});
    // Level 2 spans 10 to 20, so 15 points are 5 of 10 and fill half the bar. With 4 points the
    // progress is 4 - 10 = -6, which is kept as it is while the fill stops at 0. At level 1, 30
    // points are cut to 10 of 10. An empty span counts as full, which avoids a division by zero,
    // and a level outside the list has no bar.
    struct Case {
        const char* label;
        int level;
        int xp;
        bool bar;
        float fill;
        int progress;
        int span;
    } cases[] = {
        {"half way", 2, 15, true, 0.5f, 5, 10},
        {"past the span", 1, 30, true, 1.0f, 10, 10},
        {"below the start", 2, 4, true, 0.0f, -6, 10},
        {"empty span", 3, 20, true, 1.0f, 0, 0},
        {"level 0", 0, 0, false, 0, 0, 0},
        {"above the list", 4, 50, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const LevelProgress p = LevelProgress::Of(c.level, c.xp, levels);
        EXPECT_EQ(p.hasBar, c.bar);
        // Without a bar the other numbers have no meaning, so they are not compared.
        if (!c.bar) continue;
        EXPECT_EQ(p.fill, c.fill);
        EXPECT_EQ(p.progress, c.progress);
        EXPECT_EQ(p.span, c.span);
    }
    // A list that is absent altogether is treated like a level outside the list.
    EXPECT_FALSE(LevelProgress::Of(1, 0, std::nullopt).hasBar);
}

TEST(LevelStateTest, LockedAboveTheLevelElseCollectedOrToCollect) {
    using S = LevelContainerUI::State;
    // The player's level comes first and the row's level second, followed by the collected ids.
    // Being locked is decided by the levels alone, and the ids matter only for levels already
    // reached.
    EXPECT_EQ(LevelContainerUI::StateOf(3, 4, {}), S::Locked);
    EXPECT_EQ(LevelContainerUI::StateOf(3, 3, {1, 2}), S::ToCollect);
    EXPECT_EQ(LevelContainerUI::StateOf(3, 2, {1, 2}), S::Collected);
    // The amount is written without padding, as 1.5 and not 1.50.
    EXPECT_EQ(LevelContainerUI::HardRewardText(1.5f), "<sprite=0>$1.5");
}

// The player's row is brought to the middle of the list, never scrolled past either end, so
// the first and last rows are shown whole.
TEST(LevelScrollTest, ThePlayersRowIsCentredWithinTheListsEnds) {
    const float pitch = LevelContainerUI::kRowHeight + LevelContainerUI::kRowSpacing;
    // Ten rows have nine gaps between them, so one spacing is taken off the ten pitches. The two
    // 24s are the margins above and below the rows.
    const float content = 24 * 2 + 10 * pitch - LevelContainerUI::kRowSpacing;
    const float view = 3 * pitch;
    // The distance the list can travel. The scroll position is a share of it, with 1 at the top
    // and 0 at the bottom.
    const float span = content - view;
    // Row 5 has its middle at 24 plus five pitches plus half a row. Taking off half the view gives
    // how far the list must move, dividing by the span makes it a share, and the share is taken
    // from 1 because 1 is the top. Rows near an end would ask for more than the list can give and
    // are held at 1 or 0. The short list has a negative span, so it needs its own answer.
    struct Case {
        int row;
        float contentHeight;
        float expected;
    } cases[] = {
        {0, content, 1.0f},  // the top row: the list stays at its top
        {9, content, 0.0f},  // the last row (level 1): at the bottom, shown whole
        {5, content, 1.0f - (24 + 5 * pitch + LevelContainerUI::kRowHeight / 2 - view / 2) / span},
        {3, view - 10, 1.0f},  // a list shorter than its view does not scroll
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_NEAR(LevelsPopup::CentredScrollPosition(c.row, 24, c.contentHeight, view),
                    c.expected, 1e-5f);
    }
}

// Holds -1 until the event is first raised, then 1 or 0 for its last value. It is static because
// the handler is a plain function and has no fixture to write to.
int& OverrideSortOn() {
    static int value = -1;
    return value;
}
void OnOverrideSort(bool on) {
    OverrideSortOn() = on ? 1 : 0;
}
// The last value sent by the waiting screen event, read to tell whether a request still blocks the
// screen.
bool& WaitingShown() {
    static bool shown = false;
    return shown;
}
void OnWaiting(bool shown) {
    WaitingShown() = shown;
}

// A player at level 3 with 25 points, which is 5 of the 10 between 20 and 30. Levels 1 and 2 are
// collected, level 3 is due, and 4 and 5 are locked. Level 1 rewards cosmetics 4 and 77, of which
// only 4 is in the catalogue.
constexpr const char* kStartup = R"({
  "is_guest": false,
  "info": {"id": 9, "level": 3, "accumulated_xp": 25, "level_reward_collected_ids": "1,2",
           "soft_currency_amount": 100},
  "cosmetics": [{"cosmetic_id": 4, "type": "avatar", "image_path": "Avatars/Fox"}],
  "levels": [
    {"level_id": 1, "xp_start": 0, "xp_finish": 10, "soft_currency_amount": 20,
     "cosmetic_ids": [4, 77]},
    {"level_id": 2, "xp_start": 10, "xp_finish": 20, "hard_currency_amount": 0.5},
    {"level_id": 3, "xp_start": 20, "xp_finish": 30, "soft_currency_amount": 30},
    {"level_id": 4, "xp_start": 30, "xp_finish": 40},
    {"level_id": 5, "xp_start": 40, "xp_finish": 50}
  ]})";

class LevelsTest : public ::testing::Test {
  protected:
    // The order matters here. Static values and the account are reset before anything reads them,
    // the server address is replaced before a request can go out, and the header is built before
    // the animation and the updater, which are both given parts of it.
    LevelsTest() {
        OverrideSortOn() = -1;
        AccountManager::Instance().Reset();
        ErrorPopup::Reset();
        EnvironmentConfig::OverrideServerUrl(backend_.BaseUrl());
        EventManager::Get<GameEvent::OnCurrencyOverrideSort>().Subscribe(
            Engine::EventHandler<bool>(&OnOverrideSort));
        EventManager::Get<GameEvent::OnToggleWaitingScreen>().Subscribe(
            Engine::EventHandler<bool>(&OnWaiting));
        session_ = &Engine::GameObject::Create("Session").AddComponent<SessionManager>();
        Engine::GameObject& canvas = Engine::UiFactory::CreateCanvas("Menu");
        popupText_ = &BuildInformationPopup(canvas);
        RegisterCurrencyIconPrefabs();
        const BalanceHeader header = BuildBalanceHeader(canvas);
        animation_ = &BuildCurrencyAnimation(canvas, header);
        updater_ = &BuildLevelUpdater(*header.root, canvas);
    }
    // The events, server address, account, object pool and prefab registry outlive the fixture, so
    // each is put back here. Unsubscribing works with a new handler object because it wraps the
    // same function.
    ~LevelsTest() override {
        EventManager::Get<GameEvent::OnCurrencyOverrideSort>().Unsubscribe(
            Engine::EventHandler<bool>(&OnOverrideSort));
        EventManager::Get<GameEvent::OnToggleWaitingScreen>().Unsubscribe(
            Engine::EventHandler<bool>(&OnWaiting));
        EnvironmentConfig::OverrideServerUrl(std::nullopt);
        AccountManager::Instance().Reset();
        Engine::ObjectPool::Clear();
        Engine::PrefabRegistry::Clear();
    }
    // Runs the session's startup coroutine on the parsed document and gives it three frames. The
    // header is updated afterwards because it needs the account which that coroutine sets up. The
    // guest flag in the document is overwritten by the argument.
    void Start(bool guest = false) {
        auto data = ReadJson<Ref<StartupData>>(kStartup).value;
        data->is_guest = guest;
        Engine::Scheduler::Main().Spawn(session_->ParseStartupData(data));
        loop_.RunFrames(3);
        updater_->UpdateLevel(AccountManager::Instance().CurrentAccount.get());
    }
    LevelsPopup& Popup() { return *updater_->_levelsPopup; }
    // Finds a row by its level and not by its position, because the list runs from the last level
    // down. An unknown level throws, which fails the test at once.
    LevelContainerUI& RowOf(int levelId) {
        for (LevelContainerUI* row : Popup().Rows())
            if (row->ShownLevel()->level_id == levelId) return *row;
        throw std::out_of_range("no row");
    }
    bool Pressable(int levelId) { return RowOf(levelId)._rewardButton->IsInteractable(); }

    Testing::ClientTestLoop loop_;
    Testing::FaultServer backend_;
    SessionManager* session_ = nullptr;
    InformationPopup* popupText_ = nullptr;
    CurrencyAnimation* animation_ = nullptr;
    LevelUpdater* updater_ = nullptr;
};

TEST_F(LevelsTest, TheHeaderAndTheRowsShowTheLevelAndItsProgress) {
    Start();
    EXPECT_EQ(updater_->_levelText->GetText(), "3");
    // Both numbers count from the start of level 3: 25 - 20 = 5, and 30 - 20 = 10.
    EXPECT_EQ(updater_->_xpText->GetText(), "5/10");
    EXPECT_EQ(updater_->_xpBar->FillAmount(), 0.5f);
    updater_->_button->Click();
    // Opening the popup turns the currency sort override on, and hiding it at the end of the test
    // turns it off again.
    EXPECT_EQ(OverrideSortOn(), 1);
    ASSERT_EQ(Popup().Rows().size(), 5u);
    EXPECT_EQ(Popup().Rows().front()->GetGameObject().Name(), "Level5") << "last level on top";
    // A reached level has a full bar. The header's half-filled bar appears on row 4, the level
    // being worked towards, and rows beyond it are empty.
    EXPECT_EQ(RowOf(3)._xpBar->FillAmount(), 1.0f);
    EXPECT_EQ(RowOf(4)._xpBar->FillAmount(), 0.5f) << "the next level shows the header's fill";
    EXPECT_EQ(RowOf(5)._xpBar->FillAmount(), 0.0f);
    EXPECT_EQ(RowOf(5).ShownState(), LevelContainerUI::Locked);
    EXPECT_TRUE(RowOf(5)._lock->ActiveSelf());
    EXPECT_EQ(RowOf(2).ShownState(), LevelContainerUI::Collected);
    EXPECT_FALSE(Pressable(2));
    EXPECT_TRUE(Pressable(3));
    EXPECT_FALSE(RowOf(1)._barBackground->ActiveSelf());
    EXPECT_TRUE(Popup()._collectAllButton->Interactable()) << "level 3 with 1,2 collected";
    // A cosmetic missing from the catalogue hides its preview only.
    ASSERT_EQ(RowOf(1).CosmeticPreviews().size(), 2u);
    EXPECT_TRUE(RowOf(1).CosmeticPreviews()[0]->GetGameObject().ActiveSelf());
    EXPECT_EQ(RowOf(1).CosmeticPreviews()[0]->LayerPath(CosmeticType::Avatar), "Avatars/Fox");
    // Cosmetic 77 still gets a preview object, which is why there are two, but the preview and the
    // frame around it are both switched off.
    EXPECT_FALSE(RowOf(1).CosmeticPreviews()[1]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(RowOf(1).CosmeticPreviews()[1]->GetGameObject().Parent()->ActiveSelf())
        << "no empty frame is left for it";
    Popup().Hide();
    EXPECT_EQ(OverrideSortOn(), 0);
}

TEST_F(LevelsTest, CollectAllIsDueWhileFewerLevelsAreCollectedThanReached) {
    // Two collected ids against level 3 leave one reward due, and three ids leave none. A guest is
    // refused even with a reward due.
    Account account;
    account.level = 3;
    account.level_reward_collected_ids = "1,2";
    EXPECT_TRUE(LevelsPopup::CanCollectAll(&account));
    account.level_reward_collected_ids = "1,2,3";
    EXPECT_FALSE(LevelsPopup::CanCollectAll(&account));
    account.level_reward_collected_ids = "1,2";
    account.IsGuestAccount = true;
    EXPECT_FALSE(LevelsPopup::CanCollectAll(&account));
}

TEST_F(LevelsTest, AGuestSeesEveryRowButSendsNothing) {
    Start(true);
    updater_->_button->Click();
    for (LevelContainerUI* row : Popup().Rows()) EXPECT_FALSE(row->_rewardButton->IsInteractable());
    EXPECT_FALSE(Popup()._collectAllButton->Interactable());
    EXPECT_EQ(Popup()._collectAllText->Alpha(), 0.5f);
    // The handlers are called directly because the disabled buttons would stop a click. This shows
    // that they check for a guest themselves.
    Popup().OnLevelSelected(RowOf(3).ShownLevel(), RowOf(3));
    Popup().OnCollectAllLevels();
    // Gives a request sent by mistake the time to reach the server before the list is checked.
    loop_.RunFrames(5);
    EXPECT_TRUE(backend_.Received().empty());
}

TEST_F(LevelsTest, ACollectedLevelAddsItsRewardsAndRefreshesTheRows) {
    // The first reply grants the rewards. The second answers the account refresh and names level 3
    // among the collected ids, so the rows can be redrawn from it.
    backend_.Script("POST", "/accounts/9/rewards/levels/3/redeem",
                    {ScriptedReply{200, R"({"state":true,"soft_currency_earned":30,
                                          "cosmetics_earned":[{"cosmetic_id":4}]})"}});
    backend_.Script("GET", "/accounts/9",
                    {ScriptedReply{200, R"({"id":9,"level":3,"accumulated_xp":25,
                                          "level_reward_collected_ids":"1,2,3"})"}});
    Start();
    updater_->_button->Click();
    RowOf(3)._rewardButton->Click();
    // The second click comes before any frame has run, and the single request counted below shows
    // that it was ignored.
    RowOf(3)._rewardButton->Click();
    ASSERT_TRUE(
        loop_.RunUntil([this] { return RowOf(3).ShownState() == LevelContainerUI::Collected; }));
    EXPECT_EQ(backend_.Received("POST", "/accounts/9/rewards/levels/3/redeem").size(), 1u);
    // The reply grants soft currency only, so one batch of icons is flying.
    EXPECT_EQ(animation_->IconsInFlight(), animation_->_gemAmountToSpawn);
    EXPECT_EQ(session_->OwnedCosmetics().size(), 1u);
    EXPECT_FALSE(Popup()._collectAllButton->Interactable());
    EXPECT_FALSE(WaitingShown());
}

TEST_F(LevelsTest, ARefusedOrUnansweredLevelCanBeTriedAgain) {
    struct Case {
        // The second case scripts two failing replies, so that a repeated request meets an error
        // as well.
        const char* label;
        std::vector<ScriptedReply> replies;
        const char* message;
    } cases[] = {
        {"refused",
         {{409, R"({"state":false,"message":"Already collected."})"}},
         "Already collected."},
        {"no reply", {{500, "oops"}, {500, "oops"}}, LevelsPopup::NoReplyError},
    };
    Start();
    updater_->_button->Click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        backend_.Script("POST", "/accounts/9/rewards/levels/3/redeem", c.replies);
        // Requests from the earlier case are still in the server's list, so the wait compares
        // against a count taken before the click.
        const std::size_t sent = backend_.Received().size();
        RowOf(3)._rewardButton->Click();
        // The row is blocked while its request is open. The wait below ends only when the row can
        // be pressed again and the waiting screen is gone.
        EXPECT_FALSE(Pressable(3));
        ASSERT_TRUE(loop_.RunUntil([this, sent] {
            return backend_.Received().size() > sent && !WaitingShown() && Pressable(3);
        }));
        EXPECT_EQ(popupText_->Description(), c.message);
        EXPECT_EQ(animation_->IconsInFlight(), 0);
    }
    // Collecting everything follows the same course: the button is dead during the request, then a
    // refusal shows the server's message and brings back both the button and its full opacity.
    backend_.Script("POST", "/accounts/9/rewards/levels/redeemall",
                    {{409, R"({"state":false,"message":"Nothing to collect."})"}});
    Popup()._collectAllButton->Click();
    EXPECT_FALSE(Popup()._collectAllButton->Interactable());
    ASSERT_TRUE(loop_.RunUntil([this] { return Popup()._collectAllButton->Interactable(); }));
    EXPECT_EQ(Popup()._collectAllText->Alpha(), 1.0f);
    EXPECT_EQ(popupText_->Description(), "Nothing to collect.");
}

}  // namespace
}  // namespace Velmora
