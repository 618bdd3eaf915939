/*
 * Drives the tournament screen's join buttons against a real server process and checks what is
 * sent, charged and loaded. Client requests reach the fixture's scripted server, whose fallback
 * counts the joins and forwards everything to the real one. Tests click a card, then run engine
 * frames until a game-load event arrives or the join ends. Balances and preferences are changed on
 * the device only, so client and server can be made to disagree.
 */
#include <httplib.h>

#include <atomic>
#include <nlohmann/json.hpp>

#include "client/backend/games/dao_games.hpp"
#include "client/core/scenes/game_so.hpp"
#include "client/core/session/global_variables.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/match/entry/first_match_road.hpp"
#include "client/meta/tournaments/entry_fee_popup.hpp"
#include "client/meta/tournaments/tournament_container_ui.hpp"
#include "client/meta/tournaments/tournament_selection_screen.hpp"
#include "client/meta/tournaments/tournament_verification_popup.hpp"
#include "client/ui/screen_controller.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/virtual_clock.hpp"
#include "engine/net/http_client.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/services/ads/simulated_ad_network.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/client/backend/account/account_fixture.hpp"
#include "tests/client/backend/integration/server_process.hpp"

namespace Velmora {
namespace {

using Testing::ReceivedRequest;
using Testing::ScriptedReply;

// The tournament screen's join road against a real server.
class JoinServerTest : public Testing::AccountTest {
  protected:
    void SetUp() override {
        AccountTest::SetUp();
        backend = std::make_unique<Testing::ServerProcess>(folder / "server");
        ASSERT_TRUE(backend->IsRunning());
        Testing::UseFreshDeviceUid();
        // The address is copied: a request still in flight at tear-down outlives the process.
        server.Fallback([this, url = backend->BaseUrl()](const ReceivedRequest& request) {
            // Counts joins on their way through, whatever the server answers. The advert flag is
            // found by plain text search, so it depends on the body being written without a space
            // after the colon.
            if (request.path.ends_with("/matches/join")) {
                ++joins;
                if (request.body.find("\"isRewarded\":true") != std::string::npos) ++rewardedJoins;
            }
            return Testing::ForwardToServer(url, request);
        });
        EventManager::Get<GameEvent::OnLoadGame>().Subscribe(this, &JoinServerTest::Loaded);

        guest = Run(DAOAccount::Instance().CreateGuestAccount());
        ASSERT_NE(guest, nullptr);
        AccountManager::Instance().SetAccount(guest);
        // The account and tournaments are fetched through the fixture's Run, before the engine
        // exists; from then on only engine frames move requests forward.
        games = Run(DAOGames::Instance().GetGameTournaments(guest->id));
        ASSERT_TRUE(games.has_value());

        Engine::UiSystem::Main().SetRenderer(&renderer);
        engine = std::make_unique<Engine::Engine>(std::make_unique<Engine::VirtualClock>());
        Engine::UiSystem::Main().Install(*engine);
        // Pumps the HTTP client once per engine frame. Without this hook, running frames would not
        // deliver replies and a join would never finish.
        engine->AddPhaseHook(Engine::FramePhase::PlatformEvents,
                             [] { Engine::HttpClient::Main().Pump(); });
        using Engine::UiFactory::CreateCanvas;
        session = &Engine::UiFactory::CreateRect("Managers", CreateCanvas("M"))
                       .AddComponent<SessionManager>();
        game = std::make_shared<GameSO>();
        game->ReadFrom(nlohmann::json{{"IDGame", 1},
                                      {"gameName", "Match 3"},
                                      {"isPlayable", true},
                                      {"tutorialCompletedSettingKey", "match3Tutorial"}});
        session->SetAvailableGames({game});
        session->SetUpdatedGames(games);
        Engine::GameObject& canvas = CreateCanvas("Menu");
        canvas.AddComponent<ScreenController>();
        screen = &TournamentSelectionScreen::Create(canvas, CreateCanvas("Popups", 10));
        engine->RunFrame();
        // The starting state for every test is a hidden verification popup and a finished
        // tutorial, so a click on play goes straight to joining. Tests about either one delete its
        // key first.
        Engine::PreferenceStore::Main().SetInt(GlobalVariables::HideTournamentPopupKey, 1);
        Engine::PreferenceStore::Main().SetInt("match3Tutorial", 1);
        screen->OpenFor(game.get());
        engine->RunFrame();
        ads.Initialise();
        Engine::RewardedAds::SetCurrent(&ads);
    }
    void TearDown() override {
        EventManager::Get<GameEvent::OnLoadGame>().Unsubscribe(this, &JoinServerTest::Loaded);
        Engine::RewardedAds::SetCurrent(nullptr);
        // The engine is missing if an assertion stopped SetUp early. Otherwise it is shut down and
        // destroyed first, and only then is the renderer it drew with withdrawn.
        if (engine) {
            engine->Shutdown();
            engine.reset();
            Engine::UiSystem::Main().SetRenderer(nullptr);
        }
        backend.reset();
        AccountTest::TearDown();
    }
    void Loaded(GameSceneSO* scene, bool) { loaded.push_back(scene); }
    // The frame limit keeps a join that never completes from hanging the run. Reaching it is not
    // reported here, so callers must assert the condition afterwards.
    void FramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 20000 && !done(); ++i) engine->RunFrame();
    }
    // Returns null when the screen shows no card of that name, so each test asserts the result
    // before using it.
    TournamentContainerUI* CardNamed(const std::string& name) {
        for (auto* card : screen->DisplayedTournaments()) {
            if (card->TournamentData()->name == name) return card;
        }
        return nullptr;
    }

    std::unique_ptr<Testing::ServerProcess> backend;
    ::Velmora::Ref<Account> guest;
    Array<Game> games;
    Engine::NullRenderer renderer{{1080.0f, 1920.0f}};
    std::unique_ptr<Engine::Engine> engine;
    SessionManager* session = nullptr;
    std::shared_ptr<GameSO> game;
    TournamentSelectionScreen* screen = nullptr;
    // Atomic, so the reply handler can count while the test body reads, whichever thread the
    // handler runs on.
    std::atomic<int> joins{0};
    std::atomic<int> rewardedJoins{0};
    Engine::SimulatedAdNetwork ads{{1.0, 0.0, 0.1, 1, 5}};
    std::vector<GameSceneSO*> loaded;
};

TEST_F(JoinServerTest, APaidJoinKeepsTheMatchLoadsTheGameAndTakesTheFeeOnce) {
    TournamentContainerUI* card = CardNamed("TOURNAMENT_COIN_CLASH");
    ASSERT_NE(card, nullptr);
    const float coinsBefore = AccountManager::Instance().CurrentAccount->soft_currency_amount;
    const float fee = card->TournamentData()->entry_price;
    ASSERT_GE(coinsBefore, fee) << "a new guest can pay a coin tournament";

    card->_playButton->Click();
    FramesUntil([&] { return !loaded.empty(); });
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0], game.get());
    EXPECT_EQ(joins.load(), 1);
    ASSERT_TRUE(session->MatchData() && session->MatchData()->match);
    EXPECT_EQ(session->MatchData()->match->tournament, card->TournamentData());
    EXPECT_EQ(session->MatchData()->match->gameData, game);
    EXPECT_FALSE(session->IsInTutorial()) << "the game's tutorial was completed";
    // A reference to the manager's own pointer, not a copy, so the wait below still sees the
    // balance if the account object is replaced.
    auto& account = AccountManager::Instance().CurrentAccount;
    // The game may load before the new balance arrives, so the charge is waited for separately. A
    // fee taken twice at once would give coinsBefore - 2 * fee and fail the comparison.
    FramesUntil([&] { return account->soft_currency_amount != coinsBefore; });
    EXPECT_FLOAT_EQ(account->soft_currency_amount, coinsBefore - fee);
}

TEST_F(JoinServerTest, ARefusedJoinStaysOnTheScreenAndRestoresTheTutorialState) {
    TournamentContainerUI* card = CardNamed("TOURNAMENT_CASH_DUEL");
    ASSERT_NE(card, nullptr);
    // The device believes it can pay; the server knows better.
    AccountManager::Instance().CurrentAccount->hard_currency_amount = 1000;
    Engine::PreferenceStore::Main().DeleteKey("match3Tutorial");
    Engine::PreferenceStore::Main().SetInt(GlobalVariables::FirstPopupKey, 1);
    // Sets a known state of false, so that the true seen during the join and the false after the
    // refusal are both real changes.
    session->SetTutorialState(false);
    FirstMatchRoad::SetTutorialAvailable([](const GameSO&) { return true; });
    card->_playButton->Click();
    engine->RunFrame();
    // The override is static and would leak into later tests. It is cleared before the next
    // assertion, because a failing ASSERT leaves the test at once.
    FirstMatchRoad::SetTutorialAvailable(nullptr);
    ASSERT_TRUE(screen->IsJoining());
    EXPECT_TRUE(session->IsInTutorial()) << "a never-finished tutorial is played in the match";
    FramesUntil([&] { return !screen->IsJoining(); });
    // One join was counted, so the refusal came from the server and not from a check on the
    // device.
    EXPECT_EQ(joins.load(), 1);
    EXPECT_TRUE(loaded.empty());
    EXPECT_FALSE(session->IsInTutorial()) << "restored after the refusal";
    EXPECT_EQ(session->MatchData(), nullptr);
}

// Without a built tutorial a match is always a real one: a tutorial state would leave it
// without its clock and its score.
TEST_F(JoinServerTest, AGameWithoutABuiltTutorialJoinsARealMatch) {
    TournamentContainerUI* card = CardNamed("TOURNAMENT_COIN_CLASH");
    ASSERT_NE(card, nullptr);
    Engine::PreferenceStore::Main().DeleteKey("match3Tutorial");
    // Starts from the opposite state: the join itself has to switch the tutorial off. Because the
    // completion key is deleted too, only the lack of a built tutorial can decide this.
    session->SetTutorialState(true);
    card->_playButton->Click();
    FramesUntil([&] { return !loaded.empty(); });
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_FALSE(session->IsInTutorial());
}

TEST_F(JoinServerTest, AnAdsTournamentJoinsAfterTheAdvertWithoutAnyPopup) {
    TournamentContainerUI* card = CardNamed("TOURNAMENT_AD_RUSH");
    ASSERT_NE(card, nullptr);
    // SetUp suppressed the verification popup through this key. With the key still set, the last
    // check would pass without proving anything about adverts.
    Engine::PreferenceStore::Main().DeleteKey(GlobalVariables::HideTournamentPopupKey);
    ASSERT_TRUE(card->_adButton->GetGameObject().ActiveSelf());
    card->_adButton->Click();
    FramesUntil([&] { return !loaded.empty(); });
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(joins.load(), 1);
    EXPECT_EQ(rewardedJoins.load(), 1);
    EXPECT_FALSE(screen->_tournamentVerificationPopup->GetGameObject().ActiveSelf());
}

TEST_F(JoinServerTest, AShortBalancePaysACoinEntryByAdvertThroughTheFeePopup) {
    TournamentContainerUI* card = CardNamed("TOURNAMENT_COIN_CLASH");
    ASSERT_NE(card, nullptr);
    // Only the device's copy is emptied; the server still holds the new guest's coins and could
    // accept a paid join. That is why rewardedJoins, and not just the loaded game, shows that the
    // entry was paid by advert.
    AccountManager::Instance().CurrentAccount->soft_currency_amount = 0;
    card->_playButton->Click();
    engine->RunFrame();
    EntryFeePopup& popup = *screen->_entryFeePopup;
    ASSERT_TRUE(popup.GetGameObject().ActiveSelf());
    // Opening the popup must not send anything; the join goes out only after the advert has been
    // watched.
    EXPECT_EQ(joins.load(), 0);
    popup._watchAdButton->Click();
    FramesUntil([&] { return !loaded.empty(); });
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(rewardedJoins.load(), 1);
    EXPECT_FALSE(popup.Requester().IsAttached()) << "the hidden popup no longer listens";
}

TEST_F(JoinServerTest, AShortPremiumBalanceOffersTheShopButNoAdvert) {
    TournamentContainerUI* card = CardNamed("TOURNAMENT_CASH_DUEL");
    ASSERT_NE(card, nullptr);
    Engine::PreferenceStore::Main().SetInt(GlobalVariables::FirstPopupKey, 1);
    // The same shortage as in the coin test, but in premium currency: the popup still opens, now
    // with the shop button as the way out and no advert offered.
    AccountManager::Instance().CurrentAccount->hard_currency_amount = 0;
    card->_playButton->Click();
    engine->RunFrame();
    EntryFeePopup& popup = *screen->_entryFeePopup;
    ASSERT_TRUE(popup.GetGameObject().ActiveSelf());
    EXPECT_FALSE(popup._watchAdButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(popup._shopButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(joins.load(), 0);
}

}  // namespace
}  // namespace Velmora
