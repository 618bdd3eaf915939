/*
 * Tests the quest screen, from the countdown texts to collecting rewards. The fixture builds the
 * real screen for a guest account, with a clock that moves only when told and a server with
 * scripted replies. A test puts quests into the session, displays the screen, clicks, and waits
 * for the redeem event, which is raised after a failure as well as after a success. It then reads
 * the row, the message shown and the number of flying icons to tell the two apart.
 */
#include "client/meta/quests/quest_screen.hpp"

#include <gtest/gtest.h>

#include "client/backend/account/account_manager.hpp"
#include "client/backend/pipeline/environment_config.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/meta/quests/quest_container_ui.hpp"
#include "client/meta/quests/quest_reset_clock.hpp"
#include "client/meta/quests/quest_screen_builder.hpp"
#include "client/meta/refresh/balance_header_builder.hpp"
#include "client/meta/refresh/currency_animation.hpp"
#include "client/meta/refresh/currency_animation_builder.hpp"
#include "client/meta/shared/countdown_text.hpp"
#include "client/ui/error_popup.hpp"
#include "client/ui/information_popup.hpp"
#include "client/ui/information_popup_builder.hpp"
#include "client/ui/menu_navigation_bar.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefab_registry.hpp"
#include "engine/core/wall_clock.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "tests/client/core/scenes/client_test_loop.hpp"
#include "tests/engine/net/fault_server.hpp"

namespace Velmora {
namespace {

using namespace std::chrono;
using Testing::ScriptedReply;

// Builds a UTC time from calendar parts, so that resets can be checked at exact seconds.
sys_seconds At(int y, unsigned m, unsigned d, int h, int min, int s) {
    return sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min} + seconds{s};
}

TEST(QuestCountdown, TextsAtTheirBoundaries) {
    // A reset falls at midnight, and the weekly one on the midnight that begins Monday. Monday
    // noon is therefore six and a half days away from it. A time exactly on a reset counts towards
    // the next one, so the text starts again at a whole day or week and never shows zero there.
    struct Case {
        const char* label;
        Quest::QuestType type;
        sys_seconds now;
        const char* text;
    } cases[] = {
        // 2027-01-04 is a Monday.
        {"daily, 30 s before midnight", Quest::QuestType::Daily, At(2027, 1, 3, 23, 59, 30),
         "00:00:30"},
        {"daily at midnight: a whole day", Quest::QuestType::Daily, At(2027, 1, 3, 0, 0, 0),
         "1D 00:00:00"},
        {"weekly, Monday noon", Quest::QuestType::Weekly, At(2027, 1, 4, 12, 0, 0), "6D 12:00:00"},
        {"weekly, Sunday midnight", Quest::QuestType::Weekly, At(2027, 1, 3, 0, 0, 0),
         "1D 00:00:00"},
        {"weekly, Monday midnight", Quest::QuestType::Weekly, At(2027, 1, 4, 0, 0, 0),
         "7D 00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(CountdownText::WithDays(QuestResetClock::NextReset(c.type, c.now) - c.now),
                  c.text);
    }
    // Clock drops whole days, so 26 hours leave 2. A time already past is shown as zero and not as
    // a negative.
    EXPECT_EQ(CountdownText::Clock(hours{26}), "02:00:00");
    EXPECT_EQ(CountdownText::WithDays(seconds{-5}), "00:00:00");
}

// The progress follows the completed flag, 10 of 10 or 4 of 10. By default the reward is soft
// currency only, which sets off one batch of icons when collected.
Ref<Quest> MakeQuest(int id, const char* type, bool completed, bool redeemed, float soft = 50,
                     float hard = 0) {
    auto quest = std::make_shared<Quest>();
    quest->quest_id = id;
    quest->quest_type = type;
    quest->quest_description = "Quest " + std::to_string(id);
    quest->is_completed = completed;
    quest->is_redeemed = redeemed;
    quest->current_progression = completed ? 10 : 4;
    quest->max_progression = 10;
    quest->soft_currency_amount = soft;
    quest->hard_currency_amount = hard;
    return quest;
}

// Counts redeem events. Tests wait on it to learn that a reply has been handled, so it must be 0
// before each click that is waited for.
int& RedeemQuestEvents() {
    static int count = 0;
    return count;
}
void OnRedeemQuest() {
    ++RedeemQuestEvents();
}

class QuestScreenTest : public ::testing::Test {
  protected:
    // The server address and the guest account are set before the screen exists. The header is
    // built first and handed to the animation, and the screen comes last because it takes the
    // navigation bar.
    QuestScreenTest() {
        RedeemQuestEvents() = 0;
        AccountManager::Instance().Reset();
        ErrorPopup::Reset();
        EnvironmentConfig::OverrideServerUrl(backend_.BaseUrl());
        auto account = std::make_shared<Account>();
        account->id = 31;
        account->IsGuestAccount = true;
        AccountManager::Instance().CurrentAccount = account;
        // Answers the account refresh that follows a collected quest.
        backend_.Script("GET", "/guests/31", {ScriptedReply{200, R"({"id":31})"}});
        EventManager::Get<GameEvent::OnRedeemQuest>().Subscribe(
            Engine::EventHandler<>(&OnRedeemQuest));
        // The clock is installed before the screen is built, so the timer has no chance to read
        // the real time.
        Engine::WallClock::Install(clock_);

        session_ = &Engine::GameObject::Create("Session").AddComponent<SessionManager>();
        Engine::GameObject& canvas = Engine::UiFactory::CreateCanvas("Menu");
        popup_ = &BuildInformationPopup(canvas);
        RegisterCurrencyIconPrefabs();
        animation_ = &BuildCurrencyAnimation(canvas, BuildBalanceHeader(canvas));
        MenuNavigationBar navigation = MenuNavigationBar::Build(canvas);
        screen_ = &BuildQuestScreen(Engine::UiFactory::CreateRect("Screens", canvas), navigation);
    }
    // The event, clock, server address, account and prefabs outlive the fixture. They are undone
    // here so that the next test does not inherit them.
    ~QuestScreenTest() override {
        EventManager::Get<GameEvent::OnRedeemQuest>().Unsubscribe(
            Engine::EventHandler<>(&OnRedeemQuest));
        Engine::WallClock::Install(nullptr);
        EnvironmentConfig::OverrideServerUrl(std::nullopt);
        AccountManager::Instance().Reset();
        Engine::PrefabRegistry::Clear();
    }
    // The quests go into the session first, because that is where the screen reads them. A test
    // may call this again to show a new list on the same screen.
    void Show(RefList<Quest> quests) {
        session_->SetActiveQuests(std::move(quests));
        screen_->DisplayScreen();
    }
    QuestContainerUI& Row(std::size_t i) { return *screen_->_questContainers[i]; }
    // Gives the visibility of every row in order, hidden ones included, since the rows are kept
    // and only switched on or off.
    std::vector<bool> RowsShown() {
        std::vector<bool> shown;
        for (auto* row : screen_->_questContainers)
            shown.push_back(row->GetGameObject().ActiveSelf());
        return shown;
    }
    bool CollectAllEnabled() const { return screen_->_collectAllButton->Interactable(); }

    Testing::ClientTestLoop loop_;
    Testing::FaultServer backend_;
    // Monday noon, which makes the weekly countdown start at six days and twelve hours. The
    // pointer is shared with the installed clock, so advancing it here moves the time the screen
    // reads.
    std::shared_ptr<Engine::ManualWallClock> clock_ =
        std::make_shared<Engine::ManualWallClock>(At(2027, 1, 4, 12, 0, 0));
    SessionManager* session_ = nullptr;
    InformationPopup* popup_ = nullptr;
    CurrencyAnimation* animation_ = nullptr;
    QuestScreen* screen_ = nullptr;
};

TEST_F(QuestScreenTest, RowStatesFollowTheQuest) {
    // A row shows either its collect button or its status panel, not both. The status text is null
    // for the case where the panel is hidden and there is nothing to read.
    struct Case {
        const char* label;
        bool completed;
        bool redeemed;
        int sprite;
        bool button;
        bool status;
        const char* statusText;  // an unfinished quest never reads as collected
    } cases[] = {
        {"to collect", true, false, QuestContainerUI::CompletedSprite, true, false, nullptr},
        {"collected", true, true, QuestContainerUI::CollectedSprite, false, true, "Collected"},
        {"in progress", false, false, QuestContainerUI::InProgressSprite, false, true,
         "In progress"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Show({MakeQuest(1, "DAILY", c.completed, c.redeemed)});
        EXPECT_EQ(Row(0).ShownState(), c.sprite);
        EXPECT_EQ(Row(0)._collectButton->GetGameObject().ActiveSelf(), c.button);
        EXPECT_EQ(Row(0)._statusPanel->ActiveSelf(), c.status);
        if (c.statusText) {
            EXPECT_EQ(Row(0)._statusPanel->GetComponent<Engine::Text>()->GetText(), c.statusText);
        }
    }
    // The row still shows the last case of the table, the unfinished quest with 4 of 10.
    EXPECT_EQ(Row(0)._progressText->GetText(), "4/10");
    EXPECT_EQ(QuestContainerUI::HardRewardText(1.5f), "<sprite=0>$1.50");
    EXPECT_EQ(QuestContainerUI::SoftRewardText(20), "<sprite=3>20");
    // The fill is held between 0 and 1. A quest with nothing to do counts as full, which avoids
    // dividing by zero.
    EXPECT_EQ(QuestContainerUI::ProgressFill(15, 10), 1.0f);
    EXPECT_EQ(QuestContainerUI::ProgressFill(-1, 10), 0.0f);
    EXPECT_EQ(QuestContainerUI::ProgressFill(0, 0), 1.0f);
}

TEST_F(QuestScreenTest, TabsTakeAtMostFourQuestsOfTheirKindAndHideTheRest) {
    RefList<Quest> quests;
    // One daily quest more than there are rows. The fifth must be left out, so the last row shows
    // id 4.
    for (int i = 1; i <= 5; ++i) quests.push_back(MakeQuest(i, "DAILY", false, false));
    quests.push_back(MakeQuest(10, "WEEKLY", false, false));
    quests.push_back(MakeQuest(11, "MONTHLY", false, false));
    Show(quests);
    EXPECT_EQ(RowsShown(), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(Row(3).ShownQuest()->quest_id, 4);
    EXPECT_EQ(screen_->DailyTabState(), QuestScreen::ActiveTab);
    screen_->SwitchToWeeklyTab();
    // The rows left over from the daily tab must be switched off, or they would still show daily
    // quests under the weekly heading.
    EXPECT_EQ(RowsShown(), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(Row(1).ShownQuest()->quest_id, 11) << "any other type is weekly";
    EXPECT_EQ(screen_->WeeklyTabState(), QuestScreen::ActiveTab);
    EXPECT_EQ(screen_->DailyTabState(), QuestScreen::InactiveTab);
    EXPECT_EQ(screen_->_timerText->GetText(), "6D 12:00:00");
    // Moving the clock changes nothing on the screen by itself. It takes a frame for the timer to
    // write the new text.
    clock_->Advance(hours{1});
    loop_.RunFrames(1);
    EXPECT_EQ(screen_->_timerText->GetText(), "6D 11:00:00") << "late update runs the timer";
}

TEST_F(QuestScreenTest, AbsentQuestsShowNoRowsAndAnInertCollectAll) {
    // No list at all, which is not the same as an empty one. The screen must cope with it and
    // still show its countdown.
    session_->SetActiveQuests(std::nullopt);
    screen_->DisplayScreen();
    EXPECT_EQ(RowsShown(), (std::vector<bool>{false, false, false, false}));
    EXPECT_FALSE(CollectAllEnabled());
    EXPECT_EQ(screen_->_collectAllText->Alpha(), 0.5f);
    EXPECT_FALSE(screen_->_timerText->GetText().empty());
}

TEST_F(QuestScreenTest, CollectAllIsEnabledByAQuestOfEitherTab) {
    // The daily tab is open and has nothing left to collect. The finished weekly quest is out of
    // sight, yet it must enable the button, because collecting all covers both tabs.
    Show({MakeQuest(1, "DAILY", true, true), MakeQuest(2, "WEEKLY", true, false)});
    EXPECT_EQ(screen_->CurrentType(), Quest::QuestType::Daily);
    EXPECT_TRUE(CollectAllEnabled());
    // An unfinished quest is not collectable, so with the daily one already redeemed the button
    // goes dead.
    Show({MakeQuest(1, "DAILY", true, true), MakeQuest(2, "WEEKLY", false, false)});
    EXPECT_FALSE(CollectAllEnabled());
}

TEST_F(QuestScreenTest, ACollectedQuestShowsCollectedAndItsCoinsFly) {
    backend_.Script("POST", "/guests/31/rewards/quests/1/redeem",
                    {ScriptedReply{200, R"({"state":true})"}});
    // The quest pays both currencies, so two batches of icons are expected below.
    Show({MakeQuest(1, "DAILY", true, false, 50, 0.5f)});
    Row(0)._collectButton->Click();
    Row(0)._collectButton->Click();
    // The event marks the point where the reply has been handled. Before it, the row and the icons
    // may not have changed yet.
    ASSERT_TRUE(loop_.RunUntil([] { return RedeemQuestEvents() > 0; }));
    EXPECT_EQ(backend_.Received("POST", "/guests/31/rewards/quests/1/redeem").size(), 1u)
        << "a double tap sends one request";
    EXPECT_EQ(Row(0).ShownState(), QuestContainerUI::CollectedSprite);
    EXPECT_EQ(animation_->IconsInFlight(), 2 * animation_->_gemAmountToSpawn);
    // The refresh of the account may reach the server after the event, so it gets a wait of its
    // own.
    ASSERT_TRUE(loop_.RunUntil([this] { return !backend_.Received("GET", "/guests/31").empty(); }));
}

TEST_F(QuestScreenTest, ARefusedOrUnansweredQuestStaysAsItWasWithoutCoins) {
    struct Case {
        const char* label;
        ScriptedReply reply;
        const char* message;
    } cases[] = {
        {"refused",
         {409, R"({"state":false,"message":"This quest cannot be redeemed."})"},
         "This quest cannot be redeemed."},
        {"server error", {500, "oops"}, QuestScreen::NoReplyError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Without this reset the wait would end at once on the event of the earlier case, before
        // the new reply arrived.
        RedeemQuestEvents() = 0;
        // The same reply is scripted twice, so that a repeated request gets the same answer as the
        // first.
        backend_.Script("POST", "/guests/31/rewards/quests/1/redeem", {c.reply, c.reply});
        // Each case begins with a fresh, finished quest, so the state left by the case before it
        // cannot decide the result.
        Show({MakeQuest(1, "DAILY", true, false)});
        Row(0)._collectButton->Click();
        ASSERT_TRUE(loop_.RunUntil([] { return RedeemQuestEvents() > 0; }));
        EXPECT_EQ(popup_->Description(), c.message);
        EXPECT_EQ(Row(0).ShownState(), QuestContainerUI::CompletedSprite);
        EXPECT_TRUE(Row(0)._collectButton->Interactable()) << "the row can be tried again";
        EXPECT_EQ(animation_->IconsInFlight(), 0);
    }
}

TEST_F(QuestScreenTest, CollectAllAnimatesTheRewardsOfBothTabsOnSuccessOnly) {
    backend_.Script("POST", "/guests/31/rewards/quests/redeemall",
                    {ScriptedReply{200, R"({"state":true})"}});
    // One quest pays only soft currency and the other only hard, each on its own tab. Counting the
    // open tab alone would give one batch of icons and not two.
    Show({MakeQuest(1, "DAILY", true, false, 50, 0), MakeQuest(2, "WEEKLY", true, false, 0, 1)});
    screen_->_collectAllButton->Click();
    // The button is dead as soon as it is clicked, before any reply, so a second click cannot send
    // the request again.
    EXPECT_FALSE(CollectAllEnabled());
    ASSERT_TRUE(loop_.RunUntil([] { return RedeemQuestEvents() > 0; }));
    EXPECT_EQ(animation_->IconsInFlight(), 2 * animation_->_gemAmountToSpawn)
        << "coins from the daily quest, premium from the weekly one";
}

}  // namespace
}  // namespace Velmora
