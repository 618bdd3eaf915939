/*
 * Drives the tournament list through real widget clicks and checks cards, popups, stored
 * preferences and session state. The fixture puts games into a SessionManager and balances into
 * the current account, then opens the list for game 1; from there a click on Play runs through the
 * first-game popup, the confirmation and the balance check. Preferences, tweens, the current
 * account and the events are shared by the whole process, so set-up and tear-down reset what the
 * tests touch. Effects of a click are read after some frames, as popups open and close over time.
 * The second half checks which onboarding tutorial the list starts.
 */
#include "client/meta/tournaments/tournament_selection_screen.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "client/backend/account/account_manager.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/scenes/game_so.hpp"
#include "client/core/session/global_variables.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/meta/selection/game_selection_screen.hpp"
#include "client/meta/tournaments/entry_fee_popup.hpp"
#include "client/meta/tournaments/first_game_popup.hpp"
#include "client/meta/tournaments/tournament_container_ui.hpp"
#include "client/meta/tournaments/tournament_entry.hpp"
#include "client/meta/tournaments/tournament_verification_popup.hpp"
#include "client/ui/screen_controller.hpp"
#include "engine/core/application.hpp"
#include "engine/core/time.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "tests/engine/ui/ui_test_fixture.hpp"

namespace Velmora {
namespace {

using namespace Engine;

::Velmora::Ref<Tournament> Template(int id, const char* name, const char* type, float price,
                                    bool cash) {
    // Four places suit every test here, as none of them reads the number; the price type and the
    // price are what decide a card's look and its entry path.
    auto t = std::make_shared<Tournament>();
    t->id_template = id;
    t->name = name;
    t->entry_price_type = type;
    t->entry_price = price;
    t->is_entry_cash = cash;
    t->max_places = 4;
    return t;
}

// Holds one open list with three cards, index 0 virtual, 1 premium and 2 ads, which the tests
// address by position. A change to the order of the templates in SetUp therefore changes what
// Card(0) to Card(2) mean.
class TournamentSelectionScreenTest : public Testing::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        TweenManager::Main().KillAll();
        // Tweens move only when a frame runs this hook, so a test that waits for a popup to close
        // must run enough frames after the click.
        engine->AddPhaseHook(FramePhase::Tweens, [] {
            TweenManager::Main().Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
        });
        // The process id keeps test processes that run side by side from writing to the same
        // preference file.
        prefsFile_ = std::filesystem::temp_directory_path() /
                     ("tournament-screen-prefs-" + std::to_string(::getpid()) + ".json");
        std::filesystem::remove(prefsFile_);
        PreferenceStore::Main().Open(prefsFile_);
        // The store outlives a single test, so its keys are cleared as well as the file; a
        // leftover FirstPopupKey would skip the first-game popup.
        PreferenceStore::Main().DeleteAll();

        GameObject& managers = UiFactory::CreateRect("Managers", UiFactory::CreateCanvas("M"));
        session_ = &managers.AddComponent<SessionManager>();
        game_ = std::make_shared<GameSO>();
        // IDGame 1 is what ties this game to the session entry with game_id 1 below, and so to its
        // three templates.
        game_->ReadFrom(nlohmann::json{{"IDGame", 1},
                                       {"gameName", "Match 3"},
                                       {"isPlayable", true},
                                       {"tutorialCompletedSettingKey", "match3Tutorial"}});
        session_->SetAvailableGames({game_});
        auto match3 = std::make_shared<Game>();
        match3->game_id = 1;
        match3->templates =
            RefList<Tournament>{Template(10, "TOURNAMENT_PRACTICE", "virtual", 100, false),
                                Template(11, "TOURNAMENT_CASH_DUEL", "premium", 2, true),
                                Template(14, "TOURNAMENT_AD_RUSH", "ads", 0, false)};
        // The second game is there to be left out: if the list ignored the chosen game, it would
        // show four cards instead of three.
        auto other = std::make_shared<Game>();
        other->game_id = 2;
        other->templates =
            RefList<Tournament>{Template(20, "TOURNAMENT_PRACTICE", "virtual", 1, false)};
        session_->SetUpdatedGames(RefList<Game>{match3, other});

        account_ = std::make_shared<Account>();
        // Each balance is picked against a fee: 99 coins are one short of the practice fee of 100,
        // while 5 of premium cover the duel's fee of 2 but not the 6 that a test sets later.
        account_->soft_currency_amount = 99;
        account_->hard_currency_amount = 5;
        AccountManager::Instance().CurrentAccount = account_;

        GameObject& canvas = UiFactory::CreateCanvas("Menu");
        controller_ = &canvas.AddComponent<ScreenController>();
        GameObject& popups = UiFactory::CreateCanvas("Popups", 10);
        screen_ = &TournamentSelectionScreen::Create(canvas, popups);
        Frames();
        // The list is opened only now, after the session has its games and the account its
        // balances, because the cards are made from that data.
        screen_->OpenFor(game_.get());
        Frames();
    }
    void TearDown() override {
        // The account manager is a singleton, so it must not hand this test's account to the next
        // one.
        AccountManager::Instance().CurrentAccount = nullptr;
        UiFixture::TearDown();
        // Tweens are dropped again after the base tear-down, so that none is left in the shared
        // manager to run in the next test.
        TweenManager::Main().KillAll();
        PreferenceStore::Main().DeleteAll();
        std::filesystem::remove(prefsFile_);
    }

    // An index past the last card throws from at() and fails the test, instead of reading beyond
    // the list.
    TournamentContainerUI& Card(int index) { return *screen_->DisplayedTournaments().at(index); }

    std::filesystem::path prefsFile_;
    // The plain pointers refer to components that their game objects hold; the fixture never
    // deletes them.
    SessionManager* session_ = nullptr;
    std::shared_ptr<GameSO> game_;
    ::Velmora::Ref<Account> account_;
    ScreenController* controller_ = nullptr;
    TournamentSelectionScreen* screen_ = nullptr;
};

TEST_F(TournamentSelectionScreenTest, OneCardPerTemplateOfTheChosenGameAndAdsCardsOnlyWatchAds) {
    ASSERT_EQ(screen_->DisplayedTournaments().size(), 3u);
    EXPECT_EQ(controller_->CurrentScreen(), screen_);
    // The sprite tag picks the currency icon in front of the price: 3 for virtual, 0 for premium
    // on a card. Premium prices also carry a dollar sign.
    EXPECT_EQ(Card(0)._entryFee->GetText(), "<sprite=3>100");
    EXPECT_EQ(Card(1)._entryFee->GetText(), "<sprite=0>$2");
    EXPECT_TRUE(Card(0)._playButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Card(0)._adButton->GetGameObject().ActiveSelf());
    // An ads card has no fee to show, so its price label and Play button are both hidden and the
    // ad button takes over.
    EXPECT_FALSE(Card(2)._playButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Card(2)._entryFee->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Card(2)._adButton->GetGameObject().ActiveSelf());

    // A templates update rebuilds the cards from the session's games.
    auto refreshed = std::make_shared<Game>();
    refreshed->game_id = 1;
    refreshed->templates =
        RefList<Tournament>{Template(10, "TOURNAMENT_PRACTICE", "virtual", 5, false)};
    session_->SetUpdatedGames(RefList<Game>{refreshed});
    // The event comes after the session has its new games: raised earlier, the rebuild would still
    // read the three old templates. One card at a price of 5 shows that old cards are removed and
    // not just added to.
    EventManager::Get<GameEvent::OnAccountTemplatesUpdated>().Invoke();
    Frames();
    ASSERT_EQ(screen_->DisplayedTournaments().size(), 1u);
    EXPECT_EQ(Card(0)._entryFee->GetText(), "<sprite=3>5");
}

TEST_F(TournamentSelectionScreenTest, APremiumEntryAsksOnceThenConfirmsThenChecksTheBalance) {
    // No preference is stored yet, so this first premium click must stop at the first-game popup.
    Card(1)._playButton->Click();
    Frames();
    FirstGamePopup& first = *screen_->_firstGamePopup;
    ASSERT_TRUE(first.GetGameObject().ActiveSelf());
    // The player has to tick the toggle before going on; until then the button ignores clicks and
    // is drawn at half opacity.
    EXPECT_FALSE(first._verificationButton->Interactable());
    EXPECT_FLOAT_EQ(first.VerificationButtonAlpha(), 0.5f);
    first._verificationToggle->SetIsOn(true);
    EXPECT_TRUE(first._verificationButton->Interactable());
    first._verificationButton->Click();
    // Thirty frames give the first popup time to close and the confirmation time to open.
    Frames(30);
    // The stored 1 is what keeps the first-game popup away on the next click.
    EXPECT_EQ(PreferenceStore::Main().GetInt(GlobalVariables::FirstPopupKey), 1);
    TournamentVerificationPopup& confirm = *screen_->_tournamentVerificationPopup;
    ASSERT_TRUE(confirm.GetGameObject().ActiveSelf());
    // The popup uses another icon than the card for the same premium fee: sprite 1 here, sprite 0
    // there.
    EXPECT_EQ(confirm._entryFee->GetText(), "<sprite=1>$2");

    // Asking never to see the confirmation again; the premium balance 5 is short of 6.
    confirm.Hide();
    Frames(30);
    // The price is changed on the tournament the card already holds, without a rebuild. The next
    // click must read the current value, 6 against a balance of 5, so the entry fails on money and
    // not on a missing step.
    screen_->DisplayedTournaments().at(1)->TournamentData()->entry_price = 6;
    Card(1)._playButton->Click();
    Frames();
    EXPECT_FALSE(first.GetGameObject().ActiveSelf()) << "the first-game popup shows only once";
    // The toggle is set before Confirm, and the key is looked up only after the popup has been
    // confirmed.
    confirm._hidePopupSetting->SetIsOn(true);
    confirm._confirmButton->Click();
    Frames(30);
    EXPECT_EQ(PreferenceStore::Main().GetInt(GlobalVariables::HideTournamentPopupKey), 1);
    // The confirmation comes before the balance check, so a short balance shows the fee popup only
    // after Confirm.
    EXPECT_TRUE(screen_->_entryFeePopup->GetGameObject().ActiveSelf());
    EXPECT_FALSE(screen_->IsJoining()) << "nothing is sent with a balance too low";
}

TEST_F(TournamentSelectionScreenTest,
       WithTheConfirmationHiddenAShortBalanceGoesStraightToTheFeePopup) {
    // Stored before the click, the key makes the list skip the confirmation as if the player had
    // asked for that earlier.
    PreferenceStore::Main().SetInt(GlobalVariables::HideTournamentPopupKey, 1);
    Card(0)._playButton->Click();  // 100 coins against 99
    Frames(30);
    EXPECT_FALSE(screen_->_tournamentVerificationPopup->GetGameObject().ActiveSelf());
    // The fee popup opens with no further click although FirstPopupKey is not set, so a virtual
    // entry does not wait for the first-game popup.
    EXPECT_TRUE(screen_->_entryFeePopup->GetGameObject().ActiveSelf());
    EXPECT_FALSE(screen_->IsJoining());
}

TEST_F(TournamentSelectionScreenTest, BackFromAMatchTheLastGamesListOpensAndTheMatchDataIsCleared) {
    ScreenBase& other =
        UiFactory::CreateRect("Other", controller_->GetGameObject()).AddComponent<ScreenBase>();
    // The list is left first; otherwise the check on the current screen would pass without
    // anything having been opened.
    controller_->ChangeScreen(&other);
    auto joined = std::make_shared<JoinMatch>();
    joined->match = std::make_shared<Match>();
    // The match carries its game, which is how the list knows what to open when the player comes
    // back.
    joined->match->gameData = game_;
    session_->JoinMatch(joined);
    TournamentEntry::OpenTournamentSelection(screen_);
    EXPECT_EQ(controller_->CurrentScreen(), screen_);
    EXPECT_EQ(screen_->SelectedGame(), game_);
    // Match data is used up by the return: if it stayed, the session would still look as if a
    // match were joined.
    EXPECT_EQ(session_->MatchData(), nullptr);

    // Outside the first run a tapped game opens its list.
    controller_->ChangeScreen(&other);
    session_->SetTutorialState(false);
    // With the tutorial state off nothing has to be awaited, so the task is already done when the
    // call returns and no frame is needed.
    Task<> tap = TournamentEntry::OnGameSelected(game_.get(), screen_);
    EXPECT_TRUE(tap.IsDone());
    EXPECT_EQ(controller_->CurrentScreen(), screen_);
}

// The game list handles OnOpenLastGame while it shows: back from a match, the list of the
// game just played opens, and the list stops answering once it is left.
TEST_F(TournamentSelectionScreenTest, TheGameListOpensTheLastGamesTournamentsOnOpenLastGame) {
    auto& games = UiFactory::CreateRect("Games", controller_->GetGameObject())
                      .AddComponent<GameSelectionScreen>();
    games.SetTournamentSelection(screen_);
    // Showing the game list is what makes it listen, so this must come before the event is raised.
    controller_->ChangeScreen(&games);
    auto joined = std::make_shared<JoinMatch>();
    joined->match = std::make_shared<Match>();
    joined->match->gameData = game_;
    session_->JoinMatch(joined);

    EventManager::Get<GameEvent::OnOpenLastGame>().Invoke();
    EXPECT_EQ(controller_->CurrentScreen(), screen_);
    EXPECT_EQ(session_->MatchData(), nullptr);

    // Joining again gives the session match data that a listener would clear. The first event
    // moved on to the tournament list, so the data must survive this second one.
    session_->JoinMatch(joined);
    EventManager::Get<GameEvent::OnOpenLastGame>().Invoke();
    EXPECT_NE(session_->MatchData(), nullptr) << "the hidden game list no longer listens";
}

// The confirmation popup is reused: a tournament without a fee or a prize shows none, never
// the previous tournament's.
TEST_F(TournamentSelectionScreenTest, TheConfirmationNeverKeepsThePreviousTournamentsTexts) {
    // Both calls to Show go to the same popup with no Hide between them, so the second has to
    // overwrite whatever the first left behind.
    TournamentVerificationPopup& popup = *screen_->_tournamentVerificationPopup;
    auto paid = Template(12, "TOURNAMENT_COIN_CLASH", "virtual", 20, false);
    paid->reward_type = "virtual";
    auto reward = std::make_shared<Reward>();
    auto amount = std::make_shared<IndividualReward>();
    amount->amount = 60;
    reward->virtual_rewards = RefList<IndividualReward>{amount};
    paid->rewards = RefList<Reward>{reward};
    popup.Show(paid, game_.get(), [](const ::Velmora::Ref<Tournament>&, bool) {});
    // The popup marks virtual currency with sprite 4, where the card uses sprite 3; fee and prize
    // share the icon.
    EXPECT_EQ(popup._entryFee->GetText(), "<sprite=4>20");
    EXPECT_EQ(popup._prize->GetText(), "<sprite=4>60");
    EXPECT_TRUE(popup._entryFeeRow->ActiveSelf() && popup._prizeRow->ActiveSelf());

    auto bare = Template(14, "TOURNAMENT_AD_RUSH", "ads", 0, false);
    // The reward type is set but there is no reward list, so a prize row that looked at the type
    // alone would wrongly appear.
    bare->reward_type = "virtual";
    popup.Show(bare, game_.get(), [](const ::Velmora::Ref<Tournament>&, bool) {});
    EXPECT_EQ(popup._entryFee->GetText(), "");
    EXPECT_EQ(popup._prize->GetText(), "");
    // Clearing the text is not enough, as an empty row would still take up its strip; the row
    // itself is switched off.
    EXPECT_FALSE(popup._entryFeeRow->ActiveSelf()) << "no empty fee strip";
    EXPECT_FALSE(popup._prizeRow->ActiveSelf()) << "no empty prize strip";
}

}  // namespace
}  // namespace Velmora

namespace Velmora {
namespace {

// The count lives outside the fixture because the handler is a plain function with no object to
// store it in. It lasts for the whole process, so each case sets it back to 0.
int& TutorialStarts() {
    static int count = 0;
    return count;
}
void OnTutorialStart(GameSO*) {
    ++TutorialStarts();
}

// Which menu tutorial the list starts, by the keys stored and the cards listed. A tutorial
// whose card is not listed (the catalogue has the coin-exchange card for one game only) starts
// nothing, and each start is raised once whatever the number of matching cards.
TEST_F(TournamentSelectionScreenTest, TheListStartsAtMostOneOnboardingTutorial) {
    struct Case {
        const char* name;
        std::vector<const char*> keys;
        std::vector<const char*> cards;
        const char* started;  // "coin", "brawl" or "" for none
    };
    const char* app = GlobalVariables::AppTutorialCompletedKey;
    const char* reward = GlobalVariables::RewardTutorialCompletedKey;
    const char* coin = TournamentSelectionScreen::CoinExchangeCompletedKey;
    const char* brawl = TournamentSelectionScreen::StarterBrawlCompletedKey;
    // The keys form a chain: app and reward must be stored before coin exchange is due, and coin
    // exchange before starter brawl. With app alone nothing starts even though the card is there,
    // and with all four stored nothing is left to start.
    const std::vector<Case> cases{
        {"coin exchange due, its card listed", {app, reward}, {"GAMES_TUTO_COINEXCHANGE"}, "coin"},
        {"coin exchange due, no card", {app, reward}, {"TOURNAMENT_PRACTICE"}, ""},
        {"reward tutorial not done", {app}, {"GAMES_TUTO_COINEXCHANGE"}, ""},
        {"starter brawl due, two cards",
         {app, reward, coin},
         {"GAMES_TUTO_STARTERBRAWL", "GAMES_TUTO_STARTERBRAWL"},
         "brawl"},
        {"starter brawl due, no card", {app, reward, coin}, {"TOURNAMENT_PRACTICE"}, ""},
        {"everything done", {app, reward, coin, brawl}, {"GAMES_TUTO_STARTERBRAWL"}, ""},
    };
    EventManager::Get<GameEvent::OnStartTutorial>().Subscribe(
        Engine::EventHandler<GameSO*>(&OnTutorialStart));
    // Bare objects are enough here, since only their active flags are looked at.
    GameObject& appTutorial = GameObject::Create("AppTutorial");
    GameObject& coinTutorial = GameObject::Create("CoinExchangeTutorial");
    GameObject& brawlTutorial = GameObject::Create("StarterBrawlTutorial");
    screen_->_appTutorial = &appTutorial;
    screen_->_coinExchangeTutorial = &coinTutorial;
    screen_->_starterBrawlTutorial = &brawlTutorial;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keys from the case before would otherwise add up and make a later tutorial due.
        PreferenceStore::Main().DeleteAll();
        for (const char* key : c.keys) PreferenceStore::Main().SetInt(key, 1);
        RefList<Tournament> templates;
        int id = 30;
        for (const char* card : c.cards)
            templates.push_back(Template(id++, card, "virtual", 0, false));
        auto match3 = std::make_shared<Game>();
        match3->game_id = 1;
        match3->templates = templates;
        session_->SetUpdatedGames(RefList<Game>{match3});
        // A case that starts a tutorial leaves the session in one, which would keep the next case
        // from starting its own.
        session_->SetTutorialState(false);
        // The app tutorial begins active and the other two inactive, so each flag has to change
        // when a tutorial starts and stay put when none does.
        appTutorial.SetActive(true);
        coinTutorial.SetActive(false);
        brawlTutorial.SetActive(false);
        TutorialStarts() = 0;

        screen_->DisplayScreen();
        const std::string started = c.started;
        // Two starter brawl cards still give a count of 1, which shows that the start is raised
        // per list and not per card.
        EXPECT_EQ(TutorialStarts(), started.empty() ? 0 : 1);
        EXPECT_EQ(coinTutorial.ActiveSelf(), started == "coin");
        EXPECT_EQ(brawlTutorial.ActiveSelf(), started == "brawl");
        // A tutorial that starts switches the app tutorial off; with nothing to start it is left
        // as it was.
        EXPECT_EQ(appTutorial.ActiveSelf(), started.empty());
        EXPECT_EQ(session_->IsInTutorial(), !started.empty());

        // Shown again while its tutorial runs, the list starts nothing more.
        screen_->DisplayScreen();
        EXPECT_EQ(TutorialStarts(), started.empty() ? 0 : 1);
    }
    // The event outlives the test, so the handler is taken off again, using an equal handler built
    // from the same function.
    EventManager::Get<GameEvent::OnStartTutorial>().Unsubscribe(
        Engine::EventHandler<GameSO*>(&OnTutorialStart));
}

// Keys and card match the first case of the table, where coin exchange starts; only the tutorial
// object is not set. The session must stay out of the tutorial state, as nothing would be there to
// end it.
TEST_F(TournamentSelectionScreenTest, WithoutItsTutorialObjectTheListStartsNothing) {
    PreferenceStore::Main().SetInt(GlobalVariables::AppTutorialCompletedKey, 1);
    PreferenceStore::Main().SetInt(GlobalVariables::RewardTutorialCompletedKey, 1);
    auto match3 = std::make_shared<Game>();
    match3->game_id = 1;
    match3->templates =
        RefList<Tournament>{Template(30, "GAMES_TUTO_COINEXCHANGE", "virtual", 0, false)};
    session_->SetUpdatedGames(RefList<Game>{match3});
    session_->SetTutorialState(false);
    screen_->DisplayScreen();
    EXPECT_FALSE(session_->IsInTutorial());
}

}  // namespace
}  // namespace Velmora
