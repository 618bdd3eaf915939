/*
 * Opens match results UI against a real server process, with the fixture's test server standing
 * between the two. The client's requests reach `server`, whose fallback counts redemptions of a
 * single match and passes the request on to the backend, so a test can check both what was sent
 * and what the UI made of the answer. Each test saves a finished match through the DAOs and then
 * drives the UI with engine frames. StartEngine has to run before FramesUntil, and TearDown takes
 * the engine down before the backend.
 */
#include <httplib.h>

#include <atomic>

#include "client/backend/matches/dao_matches.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/meta/results/leaderboard_popup.hpp"
#include "client/meta/results/results_container_ui.hpp"
#include "client/meta/results/results_screen.hpp"
#include "client/ui/screen_controller.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/virtual_clock.hpp"
#include "engine/net/http_client.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/client/backend/account/account_fixture.hpp"
#include "tests/client/backend/integration/server_process.hpp"

namespace Velmora {
namespace {

using Testing::ReceivedRequest;
using Testing::ScriptedReply;

// Opening a finished match's leaderboard from the results list against a real server.
class RedemptionServerTest : public Testing::AccountTest {
  protected:
    void SetUp() override {
        AccountTest::SetUp();
        backend = std::make_unique<Testing::ServerProcess>(folder / "server");
        ASSERT_TRUE(backend->IsRunning());
        Testing::UseFreshDeviceUid();
        // The address is copied: a request still in flight at tear-down outlives the process.
        server.Fallback([this, url = backend->BaseUrl()](const ReceivedRequest& request) {
            // Picks out the redemption of one match, which has an id between the two path parts.
            // "/rewards/matches/7/redeemall" counts; "/rewards/matches/redeemall" passes the first
            // two tests and is left out by the third.
            if (request.path.find("/rewards/matches/") != std::string::npos &&
                request.path.ends_with("/redeemall") &&
                request.path.find("/rewards/matches/redeemall") == std::string::npos) {
                ++singleRedeems;
            }
            return Testing::ForwardToServer(url, request);
        });
        EventManager::Get<GameEvent::OnRedeemMatch>().Subscribe(this,
                                                                &RedemptionServerTest::Redeemed);
    }
    void TearDown() override {
        EventManager::Get<GameEvent::OnRedeemMatch>().Unsubscribe(this,
                                                                  &RedemptionServerTest::Redeemed);
        // The engine exists only in tests that called StartEngine. It shuts down first, then the
        // UI system lets go of `renderer`, which is a member and dies with the fixture.
        if (engine) {
            engine->Shutdown();
            engine.reset();
            Engine::UiSystem::Main().SetRenderer(nullptr);
        }
        backend.reset();
        AccountTest::TearDown();
    }
    void Redeemed() { ++redeemEvents; }

    // Puts the UI on a renderer that draws nothing and a virtual clock. The hook pumps the HTTP
    // client in each frame's PlatformEvents phase, so replies that the UI's tasks wait for can
    // arrive while FramesUntil runs.
    void StartEngine() {
        Engine::UiSystem::Main().SetRenderer(&renderer);
        engine = std::make_unique<Engine::Engine>(std::make_unique<Engine::VirtualClock>());
        Engine::UiSystem::Main().Install(*engine);
        engine->AddPhaseHook(Engine::FramePhase::PlatformEvents,
                             [] { Engine::HttpClient::Main().Pump(); });
    }
    // Checks `done` before each frame, so a condition that already holds costs none. It gives up
    // silently after 20000 frames; a caller that depends on the condition has to assert it
    // afterwards.
    void FramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 20000 && !done(); ++i) engine->RunFrame();
    }

    std::unique_ptr<Testing::ServerProcess> backend;
    Engine::NullRenderer renderer{{1080.0f, 1920.0f}};
    std::unique_ptr<Engine::Engine> engine;
    // Atomic so that the fallback may count on another thread than the one the test reads from.
    std::atomic<int> singleRedeems{0};
    int redeemEvents = 0;
};

TEST_F(RedemptionServerTest, AFinishedMatchIsRedeemedOnceWhenItsLeaderboardOpensTwice) {
    auto guest = Run(DAOAccount::Instance().CreateGuestAccount());
    ASSERT_NE(guest, nullptr);
    AccountManager::Instance().SetAccount(guest);
    // A one-place practice match is over as soon as it is saved.
    auto join = Run(DAOMatches::Instance().JoinMatch(guest->id, 1, 10, false));
    ASSERT_TRUE(join && join->state && join->match);
    auto saved = Run(
        DAOMatches::Instance().SaveMatch(guest->id, join->match->match_id, 500, 180, std::nullopt));
    ASSERT_TRUE(saved && saved->state);
    auto matches = Run(DAOMatches::Instance().GetAccountMatches(guest->id));
    ASSERT_TRUE(matches && !matches->empty());
    ::Velmora::Ref<MatchResult> result = matches->front();
    // Both are needed for the counts below to mean anything: a match still running, or one already
    // collected, would give the first opening nothing to redeem.
    ASSERT_TRUE(result->IsMatchOver());
    ASSERT_FALSE(result->reward_collected);

    StartEngine();
    LeaderboardPopup& popup = LeaderboardPopup::Create(Engine::UiFactory::CreateCanvas("Popups"));
    engine->RunFrame();

    // Show hands back a task, kept here while frames carry it forward. It has to be done before
    // the counts are read, since the redemption is part of what opening does.
    Engine::Task<> first = popup.Show(result, nullptr);
    FramesUntil([&] { return first.IsDone(); });
    ASSERT_TRUE(first.IsDone());
    EXPECT_EQ(singleRedeems.load(), 1);
    EXPECT_EQ(redeemEvents, 1);
    // Read from the popup's current match, not from `result`, which is the row the second opening
    // passes in again.
    EXPECT_TRUE(popup.CurrentMatch()->reward_collected);
    EXPECT_EQ(popup.PlayersDisplayed().size(), 1u);

    // The list has not reloaded yet: the same stale row opens the leaderboard again.
    Engine::Task<> second = popup.Show(result, nullptr);
    FramesUntil([&] { return second.IsDone(); });
    // The counters run on from the first opening, so still 1 means the second sent no redemption
    // and raised no event.
    EXPECT_EQ(singleRedeems.load(), 1) << "a collected match is never redeemed again";
    EXPECT_EQ(redeemEvents, 1);
}

// The list shown comes from the last refresh; opening the screen asks the server again, so
// a match that ended since shows as over, ready to collect.
TEST_F(RedemptionServerTest, OpeningTheResultsScreenShowsMatchesEndedSinceTheLastRefresh) {
    auto guest = Run(DAOAccount::Instance().CreateGuestAccount());
    ASSERT_NE(guest, nullptr);
    AccountManager::Instance().SetAccount(guest);
    StartEngine();
    using Engine::UiFactory::CreateCanvas;
    auto& session =
        Engine::UiFactory::CreateRect("Managers", CreateCanvas("M")).AddComponent<SessionManager>();
    // The session starts with a known but empty list and the match is only joined further down. A
    // row on the screen can therefore come only from asking the server after the screen opens.
    session.SetAccountMatches(RefList<MatchResult>{});
    Engine::GameObject& menu = CreateCanvas("Menu");
    auto& controller = menu.AddComponent<ScreenController>();
    ResultsScreen& results = ResultsScreen::Create(menu, CreateCanvas("Popups", 10));
    engine->RunFrame();

    auto join = Run(DAOMatches::Instance().JoinMatch(guest->id, 1, 10, false));
    ASSERT_TRUE(join && join->state && join->match);
    auto saved = Run(
        DAOMatches::Instance().SaveMatch(guest->id, join->match->match_id, 500, 180, std::nullopt));
    ASSERT_TRUE(saved && saved->state);

    controller.ChangeScreen(&results);
    // Waits for the list to fill instead of for a fixed number of frames, as the reply comes from
    // another process in its own time.
    FramesUntil([&] { return !results.DisplayedMatches().empty(); });
    ASSERT_EQ(results.DisplayedMatches().size(), 1u);
    const auto& row = *results.DisplayedMatches().front();
    EXPECT_EQ(row.MatchResultData()->match_id, join->match->match_id);
    // An active collect button is how the row shows that the match is over and its reward still
    // open.
    EXPECT_TRUE(row._collectButton->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace Velmora
