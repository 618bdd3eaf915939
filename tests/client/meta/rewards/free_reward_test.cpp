/*
 * Checks the hourly and daily free coin reward in two layers. The first tests feed account
 * counters, caps and a fixed time straight to FreeRewardAvailability. The rest build the widget
 * against a scripted backend, a simulated advert network and a manual wall clock. There, a click
 * posts a redemption, the reply and the account refresh that follows decide the next state, and
 * the button, label and countdown show it. The fixture installs its clock, network and server
 * address globally and takes them back in its destructor.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "client/audio/audio_cue_library.hpp"
#include "client/backend/account/account_manager.hpp"
#include "client/backend/pipeline/environment_config.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/meta/rewards/free_reward_availability.hpp"
#include "client/meta/rewards/free_reward_ui.hpp"
#include "client/meta/rewards/free_reward_ui_builder.hpp"
#include "client/meta/shared/countdown_text.hpp"
#include "client/ui/error_popup.hpp"
#include "client/ui/information_popup.hpp"
#include "client/ui/information_popup_builder.hpp"
#include "engine/audio/null_audio_device.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/wall_clock.hpp"
#include "engine/services/ads/simulated_ad_network.hpp"
#include "engine/settings/content_root.hpp"
#include "engine/tasks/scheduler.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "tests/client/core/scenes/client_test_loop.hpp"
#include "tests/engine/net/fault_server.hpp"

namespace Velmora {
namespace {

using namespace std::chrono;
using Case = FreeRewardAvailability::Case;
using Testing::ScriptedReply;

// 2027-01-04 12:00:00 UTC.
const sys_seconds kNoon = sys_days{year{2027} / 1 / 4} + hours{12};

// The limits that the counters in this file are measured against: 10 redemptions fill a day and 3
// fill an hour.
GlobalValues Caps() {
    GlobalValues values;
    values.SHOP_BONUS_COINS_AMOUNT = 50;
    values.SHOP_BONUS_COINS_PER_DAY = 10;
    values.SHOP_BONUS_COINS_PER_HOUR = 3;
    return values;
}

// A null reset date leaves the field as a new Account has it, which stands for never having
// redeemed.
Account Counters(const char* dailyReset, int daily, const char* hourlyReset, int hourly) {
    Account account;
    if (dailyReset) account.last_daily_reset_date = dailyReset;
    if (hourlyReset) account.last_hourly_reset_time = hourlyReset;
    account.daily_coin_redemptions = static_cast<float>(daily);
    account.hourly_coin_redemptions = static_cast<float>(hourly);
    return account;
}

// Several rows would fit more than one case, which pins the order of the rules. "redeemed
// yesterday" has both counts at their cap and is still a new day. "hour over" has 3 of 3 used, but
// its window opened at 10:59:59, an hour and a second before noon, so HourPassed wins over
// HourlyCap. "day used up" has only 1 of 3 in its hour, yet the daily cap comes before the advert.
TEST(FreeRewardAvailabilityTest, TheFirstCaseThatHoldsDecides) {
    const GlobalValues caps = Caps();
    struct Row {
        const char* label;
        Account account;
        Case which;
        bool unlocked;
        bool ad;
        // Tells which countdown goes with the case: true when the hour's window is what runs out,
        // false otherwise.
        bool hourly;
    } rows[] = {
        {"never redeemed", Counters(nullptr, 0, nullptr, 0), Case::NewDay, true, false, false},
        {"redeemed yesterday", Counters("2027-01-03T23:59:00Z", 10, "2027-01-03T23:59:00Z", 3),
         Case::NewDay, true, false, false},
        {"day used up", Counters("2027-01-04T08:00:00Z", 10, "2027-01-04T11:30:00Z", 1),
         Case::DailyCap, false, false, false},
        {"hour over", Counters("2027-01-04T08:00:00Z", 4, "2027-01-04T10:59:59Z", 3),
         Case::HourPassed, true, false, false},
        {"hour used up", Counters("2027-01-04T08:00:00Z", 4, "2027-01-04T11:30:00Z", 3),
         Case::HourlyCap, false, false, true},
        {"some left this hour", Counters("2027-01-04T08:00:00Z", 1, "2027-01-04T11:30:00Z", 1),
         Case::AdNeeded, true, true, true},
        // 23:30Z on the 3rd written from a UTC+13 zone is yesterday, not today.
        {"offset date of yesterday", Counters("2027-01-04T12:30:00+13:00", 10, nullptr, 0),
         Case::NewDay, true, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        const auto got = FreeRewardAvailability::Of(r.account, &caps, kNoon);
        EXPECT_EQ(got.which, r.which);
        EXPECT_EQ(got.unlocked, r.unlocked);
        EXPECT_EQ(got.watchAd, r.ad);
        EXPECT_EQ(got.isHourly, r.hourly);
    }
    // No known caps: only the windows decide.
    EXPECT_EQ(FreeRewardAvailability::Of(rows[2].account, nullptr, kNoon).which, Case::AdNeeded);
}

// The time left at noon depends on how the timer is read. An hourly timer of 11:30 ends at 12:30,
// leaving 30 minutes. A daily one of 08:00 ends at midnight, leaving 12 hours whatever its own
// hour. An exact one of 12:10 is the target itself, leaving 10 minutes. Text that is no time
// leaves zero.
TEST(FreeRewardAvailabilityTest, TimersEndAtTheirOwnTarget) {
    struct Row {
        const char* label;
        const char* timer;
        bool hourly;
        bool exact;
        const char* text;
    } rows[] = {
        {"an hour after the window opened", "2027-01-04T11:30:00Z", true, false, "00:30:00"},
        {"the day's end, not an hour later", "2027-01-04T08:00:00Z", false, false, "12:00:00"},
        {"the reply's own time", "2027-01-04T12:10:00Z", true, true, "00:10:00"},
        {"unreadable", "soon", true, false, "00:00:00"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        EXPECT_EQ(
            CountdownText::Clock(FreeRewardAvailability::Left(r.timer, r.hourly, r.exact, kNoon)),
            r.text);
    }
}

// Holds the last waiting screen state for OnWaiting, a plain function with no object to keep it
// in. It outlives a test, so the fixture sets it back to false each time.
bool& WaitingShown() {
    static bool shown = false;
    return shown;
}
void OnWaiting(bool shown) {
    WaitingShown() = shown;
}

// Builds the body of a redemption's answer. The two counts are what is left, not what is used. A
// null `next` leaves the field out altogether, so the widget has to find its countdown elsewhere.
std::string Reply(int daily, int hourly, const char* next) {
    std::string text = R"({"state":true,"coins_awarded":50,"daily_redemptions_remaining":)" +
                       std::to_string(daily) + R"(,"hourly_redemptions_remaining":)" +
                       std::to_string(hourly);
    if (next) text += std::string(R"(,"next_redeem_time":")") + next + "\"";
    return text + "}";
}

// Gives each test a guest who has never redeemed, at noon UTC. Build comes after the account and
// global values a test wants, since the widget reads them when it starts; Reenable makes it read
// them again.
class FreeRewardTest : public ::testing::Test {
  protected:
    FreeRewardTest() {
        WaitingShown() = false;
        AccountManager::Instance().Reset();
        ErrorPopup::Reset();
        EnvironmentConfig::OverrideServerUrl(backend_.BaseUrl());
        EventManager::Get<GameEvent::OnToggleWaitingScreen>().Subscribe(
            Engine::EventHandler<bool>(&OnWaiting));
        // A device at UTC+13: only UTC counts.
        Engine::WallClock::Install(clock_);
        network_.Initialise();
        // The network is registered by address and is a member, so the destructor has to clear the
        // pointer before the member goes.
        Engine::RewardedAds::SetCurrent(&network_);
        session_ = &Engine::GameObject::Create("Session").AddComponent<SessionManager>();
        canvas_ = &Engine::UiFactory::CreateCanvas("Menu");
        popup_ = &BuildInformationPopup(*canvas_);
        SetAccount(Counters(nullptr, 0, nullptr, 0));
    }
    ~FreeRewardTest() override {
        EventManager::Get<GameEvent::OnToggleWaitingScreen>().Unsubscribe(
            Engine::EventHandler<bool>(&OnWaiting));
        Engine::RewardedAds::SetCurrent(nullptr);
        Engine::WallClock::Install(nullptr);
        EnvironmentConfig::OverrideServerUrl(std::nullopt);
        AccountManager::Instance().Reset();
    }
    // Puts a fresh account in place of the current one. Id 31 and the guest flag match the
    // "/guests/31" paths scripted below; with another id the requests would miss them.
    void SetAccount(Account counters) {
        auto account = std::make_shared<Account>(std::move(counters));
        account->id = 31;
        account->IsGuestAccount = true;
        AccountManager::Instance().CurrentAccount = account;
    }
    // Parsing the startup data is a task, so a few frames run to let it finish before a test calls
    // Build.
    void WithGlobalValues() {
        auto data = std::make_shared<StartupData>();
        data->velmora_values = std::make_shared<GlobalValues>(Caps());
        Engine::Scheduler::Main().Spawn(session_->ParseStartupData(data));
        loop_.RunFrames(3);
    }
    // Sets `reward_`, which Reenable and Unlocked use unchecked, so it has to be called before
    // them.
    FreeRewardUI& Build() {
        reward_ = &BuildFreeReward(*canvas_);
        return *reward_;
    }
    // Switching the object off and on stands for closing and reopening the menu, which makes the
    // widget judge the account anew.
    void Reenable() {
        reward_->GetGameObject().SetActive(false);
        reward_->GetGameObject().SetActive(true);
    }
    bool Unlocked() const { return reward_->_button->Interactable(); }
    void ScriptRedeems(std::vector<ScriptedReply> replies) {
        backend_.Script("POST", "/guests/31/rewards/shop/redeem", std::move(replies));
    }
    // Scripts the account that the refresh after a redemption or a finished countdown receives.
    // These counters reach the widget only through that request, unlike those given to SetAccount.
    void ScriptAccount(Account counters, double delay = 0) {
        counters.id = 31;
        backend_.Script("GET", "/guests/31", {ScriptedReply{200, WriteJson(counters), delay}});
    }
    // Counts requests as the backend saw them since the test began, so tests compare totals, not
    // differences.
    std::size_t Refreshes() const { return backend_.Received("GET", "/guests/31").size(); }
    std::size_t Redeems() const {
        return backend_.Received("POST", "/guests/31/rewards/shop/redeem").size();
    }

    Testing::ClientTestLoop loop_;
    Testing::FaultServer backend_;
    // At UTC+13 this noon is 01:00 on the 5th by local time. Code that took the local date would
    // see a new day and unlock rewards that are used up.
    std::shared_ptr<Engine::ManualWallClock> clock_ =
        std::make_shared<Engine::ManualWallClock>(kNoon, hours{13});
    Engine::SimulatedAdNetwork network_{{1.0, 0.0, 0.5, 1, 3}};
    SessionManager* session_ = nullptr;
    Engine::GameObject* canvas_ = nullptr;
    InformationPopup* popup_ = nullptr;
    FreeRewardUI* reward_ = nullptr;
};

// Without caps and amounts the new account still counts as a new day, so the button stays usable
// and only the amount is blank.
TEST_F(FreeRewardTest, WithoutGlobalValuesTheAmountIsEmptyAndNothingBreaks) {
    Build();
    EXPECT_EQ(reward_->_amountText->GetText(), "");
    EXPECT_TRUE(Unlocked());
}

TEST_F(FreeRewardTest, OneFreeThenAdvertsUntilTheHourIsUsedUp) {
    WithGlobalValues();
    Build();
    EXPECT_EQ(reward_->_amountText->GetText(), "50");
    EXPECT_TRUE(Unlocked());
    EXPECT_TRUE(reward_->IsFreeLabelShown());
    // Each reply leaves one fewer in the hour: 2, 1, 0. Only the third names 12:40, so a countdown
    // of 40 minutes at the end shows that the latest reply's time is used; 13:00 would give a full
    // hour.
    ScriptRedeems({{200, Reply(9, 2, "2027-01-04T13:00:00Z")},
                   {200, Reply(8, 1, "2027-01-04T13:00:00Z")},
                   {200, Reply(7, 0, "2027-01-04T12:40:00Z")}});
    // The refreshed account speaks of one redemption this hour. The lock after the third press
    // therefore comes from the reply's 0 left, not from these counters.
    ScriptAccount(Counters("2027-01-04T12:00:00Z", 1, "2027-01-04T12:00:00Z", 1));

    reward_->_button->Click();
    // Falls while the first redemption is still on its way. The button has to be locked by the
    // first click itself, as no frame runs in between.
    reward_->_button->Click();
    ASSERT_TRUE(loop_.RunUntil([this] { return Unlocked(); }));
    EXPECT_EQ(Redeems(), 1u) << "a double tap redeems once";
    EXPECT_TRUE(reward_->ShouldWatchAd());
    // The label changes over some frames after the state does, so it gets time before it is
    // checked.
    loop_.RunFrames(30);
    EXPECT_FALSE(reward_->IsFreeLabelShown()) << "the ad label swaps in";

    // Presses 2 and 3 have an advert before the redemption. The first press already brought one
    // refresh, so the total of refreshes equals the number of the press.
    for (std::size_t press = 2; press <= 3; ++press) {
        reward_->_button->Click();
        // Settled once the refresh after the redemption is back.
        ASSERT_TRUE(loop_.RunUntil([this, press] { return Refreshes() == press; }));
        loop_.RunFrames(5);
        EXPECT_EQ(Redeems(), press);
    }
    EXPECT_FALSE(Unlocked()) << "the hour is used up";
    // The countdown runs to the reply's time itself, not an hour after it.
    EXPECT_EQ(reward_->_timerText->GetText(), "00:40:00");
    EXPECT_TRUE(reward_->_timerText->GetGameObject().ActiveSelf());
}

TEST_F(FreeRewardTest, ReopenedOrRestartedTheAccountDecides) {
    WithGlobalValues();
    // All 10 of the day are used, so the daily cap locks the button.
    SetAccount(Counters("2027-01-04T08:00:00Z", 10, "2027-01-04T11:30:00Z", 3));
    Build();
    EXPECT_FALSE(Unlocked());
    // A new day unlocks a button that an earlier state had locked.
    SetAccount(Counters("2027-01-03T08:00:00Z", 10, "2027-01-03T11:30:00Z", 3));
    Reenable();
    EXPECT_TRUE(Unlocked());
    EXPECT_TRUE(reward_->IsFreeLabelShown());
    EXPECT_FALSE(reward_->ShouldWatchAd());
    // Restarted in the middle of a window with some left: the advert is still asked for.
    SetAccount(Counters("2027-01-04T08:00:00Z", 1, "2027-01-04T11:50:00Z", 1));
    Reenable();
    // One of 3 is used and the hour opened at 11:50, so the button is open but not free.
    EXPECT_TRUE(Unlocked());
    EXPECT_TRUE(reward_->ShouldWatchAd());
    EXPECT_FALSE(reward_->IsFreeLabelShown());
}

TEST_F(FreeRewardTest, ACountdownEndingRefreshesOnceThenChecksOnce) {
    WithGlobalValues();
    // The hour is full and its window opened at 11:30, so the countdown ends at 12:30, the time
    // the clock is moved to below.
    SetAccount(Counters("2027-01-04T08:00:00Z", 4, "2027-01-04T11:30:00Z", 3));
    Build();
    EXPECT_FALSE(Unlocked());
    // The refresh takes several frames.
    ScriptAccount(Counters("2027-01-04T08:00:00Z", 4, "2027-01-04T11:30:00Z", 3), 0.2);
    clock_->Set(kNoon + minutes{30});
    ASSERT_TRUE(loop_.RunUntil([this] { return Unlocked(); }));
    // The countdown stays at zero during the frames in which the delayed reply is awaited, and
    // they must not each send a refresh. The refreshed counters are the same as before; the button
    // unlocks because exactly one hour since 11:30 already counts as passed.
    EXPECT_EQ(backend_.Received("GET", "/guests/31").size(), 1u);
    EXPECT_EQ(reward_->CountdownRefreshes(), 1);
    EXPECT_TRUE(reward_->IsFreeLabelShown());
}

TEST_F(FreeRewardTest, AnUnreadableNextTimeLeavesTheCountersToDecide) {
    WithGlobalValues();
    Build();
    // The reply says none are left this hour but gives no time, so the countdown has to come from
    // the refreshed account.
    ScriptRedeems({{200, Reply(9, 0, nullptr)}});
    ScriptAccount(Counters("2027-01-04T12:00:00Z", 3, "2027-01-04T11:45:00Z", 3));
    reward_->_button->Click();
    // The timer stays empty until the refresh is back, which makes it the sign to wait for.
    ASSERT_TRUE(loop_.RunUntil([this] { return !reward_->CurrentTimer().empty(); }));
    EXPECT_FALSE(Unlocked());
    EXPECT_EQ(reward_->CurrentTimer(), "2027-01-04T11:45:00Z");
    loop_.RunFrames(1);
    // The account's hour opened at 11:45 and ends at 12:45, which is 45 minutes after noon.
    EXPECT_EQ(reward_->_timerText->GetText(), "00:45:00");
}

TEST_F(FreeRewardTest, WithoutAReplyTheButtonWaitsForTheNextCheck) {
    WithGlobalValues();
    Build();
    // Two failures for one click: the request is tried again once before the widget gives up, and
    // the total below is therefore 2.
    ScriptRedeems({{500, "{}"}, {500, "{}"}});
    reward_->_button->Click();
    ASSERT_TRUE(loop_.RunUntil([this] { return Redeems() == 2u; }));
    // The second failing reply comes over the wire on the wall clock, frames later.
    ASSERT_TRUE(
        loop_.RunUntil([this] { return popup_->Description() == FreeRewardUI::NoReplyError; }));
    EXPECT_FALSE(Unlocked());
    // The failed attempt left the account untouched, so checking it again finds a new day and
    // unlocks the button.
    Reenable();
    EXPECT_TRUE(Unlocked());
}

TEST_F(FreeRewardTest, AdvertsThatEndBadlyUnlockTheButton) {
    WithGlobalValues();
    SetAccount(Counters("2027-01-04T08:00:00Z", 1, "2027-01-04T11:50:00Z", 1));
    Build();
    ASSERT_TRUE(reward_->ShouldWatchAd());
    reward_->_button->Click();
    ASSERT_TRUE(loop_.RunUntil([this] { return network_.IsShowing(); }));
    // Closes the advert before it has paid out. The button opens again at once and still asks for
    // an advert, as nothing was redeemed.
    network_.CloseAd();
    EXPECT_TRUE(Unlocked());
    EXPECT_TRUE(reward_->ShouldWatchAd());
    EXPECT_FALSE(reward_->IsFreeLabelShown());

    Engine::SimulatedAdSettings never = network_.Settings();
    // With a fill rate of zero no advert ever turns up, which leads to the other bad ending.
    never.fillRate = 0.0;
    network_.SetSettings(never);
    reward_->_button->Click();
    // The click locks the button and raises the waiting screen straight away. Both have to be
    // undone when the search for an advert ends, or the player would be stuck behind the screen.
    EXPECT_FALSE(Unlocked());
    EXPECT_TRUE(WaitingShown());
    ASSERT_TRUE(loop_.RunUntil([this] { return Unlocked(); }, 60.0));
    EXPECT_FALSE(WaitingShown());
    EXPECT_EQ(popup_->Description(), FreeRewardUI::NoAdError);
    EXPECT_EQ(Redeems(), 0u);
}

// The coins' arrival sounds once per redemption the backend answered, never for one without
// an answer.
TEST_F(FreeRewardTest, ARedeemedRewardSoundsAndAnUnansweredOneDoesNot) {
    Engine::NullAudioDevice device;
    ASSERT_TRUE(AudioCueLibrary::Main().Load(
        Engine::ContentRoot::Get() / AudioCueLibrary::kManifest, device));
    // Keeps every cue asked for, so the count below has to pick out the one for the coins'
    // arrival. It is subscribed by address and has to be unsubscribed before it goes out of scope.
    struct Heard {
        std::vector<AudioCueSO*> cues;
        void Played(AudioCueSO* cue, AudioConfiguration*) { cues.push_back(cue); }
    } heard;
    EventManager::Get<GameEvent::OnSFXPlayRequested>().Subscribe(&heard, &Heard::Played);
    WithGlobalValues();
    Build();
    AudioCueSO* receive = AudioCueLibrary::Main().Find("FreeReward_Receive");
    ASSERT_NE(receive, nullptr);
    ScriptRedeems({{200, Reply(9, 2, "2027-01-04T13:00:00Z")}, {500, "{}"}, {500, "{}"}});
    ScriptAccount(Counters("2027-01-04T12:00:00Z", 1, "2027-01-04T12:00:00Z", 0));
    reward_->_button->Click();
    ASSERT_TRUE(loop_.RunUntil([this] { return Refreshes() == 1u; }));
    loop_.RunFrames(5);
    auto receives = [&] { return std::count(heard.cues.begin(), heard.cues.end(), receive); };
    EXPECT_EQ(receives(), 1);

    Reenable();
    reward_->_button->Click();
    // One answered redemption and the two tries of the unanswered one make 3.
    ASSERT_TRUE(loop_.RunUntil([this] { return Redeems() == 3u; }));
    ASSERT_TRUE(
        loop_.RunUntil([this] { return popup_->Description() == FreeRewardUI::NoReplyError; }));
    EXPECT_EQ(receives(), 1) << "no reply, no coins, no sound";
    EventManager::Get<GameEvent::OnSFXPlayRequested>().Unsubscribe(&heard, &Heard::Played);
    // The library was loaded with the local `device`, so it is emptied before the device is
    // destroyed.
    AudioCueLibrary::Main().Clear();
}

}  // namespace
}  // namespace Velmora
