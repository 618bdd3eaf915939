/*
 * Checks the leaderboard popup, the way from the end of a game through it to the menu, and the
 * list of past results, by reading their texts, active flags and alpha values. MakeJoin builds a
 * join reply in memory, ShowAfterMatch runs the popup's coroutine on it with the player's final
 * score, and Frames advances the engine so that coroutines, tweens and destruction take effect.
 * The other fixtures extend the popup's: one adds an installed match session, a host and a game
 * overlay, and the other only lends its set-up to the results screen.
 */
#include "client/meta/results/leaderboard_popup.hpp"

#include <gtest/gtest.h>

#include "client/backend/account/account_manager.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/session/global_variables.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/match/core/match_session.hpp"
#include "client/match/display/gameplay_ui.hpp"
#include "client/meta/results/after_match_leaderboard.hpp"
#include "client/meta/results/ranking_container_ui.hpp"
#include "client/meta/results/results_container_ui.hpp"
#include "client/meta/results/results_screen.hpp"
#include "client/meta/shared/avatar_preview.hpp"
#include "client/ui/win_celebration.hpp"
#include "engine/core/application.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "tests/engine/ui/ui_test_fixture.hpp"

namespace Velmora {
namespace {

using namespace Engine;

// SetUp signs in an account with this id, so the ranking that carries it is the player's own and
// takes the score passed to ShowAfterMatch.
constexpr int Me = 7;

// One ranking row in short form. The name comes last with a default, so that most rows can leave
// it out.
struct Player {
    int id;
    int score;
    const char* state;
    float soft;
    float hard;
    const char* name = "player";
};

::Velmora::Ref<JoinMatch> MakeJoin(int places, const std::vector<Player>& players) {
    auto join = std::make_shared<JoinMatch>();
    join->state = true;
    join->match = std::make_shared<Match>();
    join->match->match_id = 99;
    join->match->match_state = "ongoing";
    join->match->tournament = std::make_shared<Tournament>();
    join->match->tournament->id_template = 12;
    // Places may outnumber players, and the difference becomes waiting rows: 4 places with 2
    // players leave 2 waiting.
    join->match->tournament->max_places = places;
    RefList<Ranking> rows;
    // Rows keep the order and the scores they are given. Nothing is sorted here, so any ranking
    // seen on screen is the popup's work.
    for (const Player& p : players) {
        auto r = std::make_shared<Ranking>();
        r->id = p.id;
        r->username = p.name;
        r->score = p.score;
        r->player_match_state = p.state;
        r->soft_rewards = p.soft;
        r->hard_rewards = p.hard;
        rows.push_back(r);
    }
    join->ranking = rows;
    return join;
}

class LeaderboardPopupTest : public Testing::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The tween manager is shared by the whole process, so tweens left by an earlier test are
        // dropped before this one starts; TearDown does the same at the end.
        TweenManager::Main().KillAll();
        // Tweens move only when Update is called. Without this hook the rows' fades would never
        // progress, however many frames a test runs.
        engine->AddPhaseHook(FramePhase::Tweens, [] {
            TweenManager::Main().Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
        });
        PreferenceStore::Main().DeleteAll();  // reward tutorial not done: nothing is redeemed
        auto account = std::make_shared<Account>();
        account->id = Me;
        AccountManager::Instance().CurrentAccount = account;
        popup_ = &LeaderboardPopup::Create(UiFactory::CreateCanvas("Popups"));
        // Lets the new popup go through its first frames before a test shows it.
        Frames();
    }
    void TearDown() override {
        AccountManager::Instance().CurrentAccount = nullptr;
        UiFixture::TearDown();
        TweenManager::Main().KillAll();
    }
    // Thirty frames are enough for the rows to be built but not for the last one to finish fading
    // in, which the first test relies on. The return action captures the fixture, so returns_
    // counts how often the popup calls it.
    void ShowAfterMatch(::Velmora::Ref<JoinMatch> join, int score) {
        popup_->StartCoroutine(popup_->ShowAfterMatch(join, score, [this] { ++returns_; }));
        Frames(30);
    }
    // Looks the row up on every call, since rows are rebuilt after each match and a kept reference
    // would go stale. An index past the last row throws instead of reading out of range.
    RankingContainerUI& Row(int i) { return *popup_->PlayersDisplayed().at(i); }

    LeaderboardPopup* popup_ = nullptr;
    int returns_ = 0;
};

TEST_F(LeaderboardPopupTest, FreePlacesWaitAndPlayersStillPlayingShowPlaying) {
    // The player's row arrives with score 0, but the 800 passed in replaces it and beats 500, so
    // the player comes first. The rival is still ongoing, so the row shows the playing text in
    // place of 500.
    ShowAfterMatch(MakeJoin(4, {{1, 500, "ongoing", 100, 0}, {Me, 0, "ongoing", 0, 0}}), 800);
    ASSERT_EQ(popup_->PlayersDisplayed().size(), 4u);
    EXPECT_EQ(Row(0).RankingData()->id, Me);
    EXPECT_EQ(Row(0)._score->GetText(), "800");
    EXPECT_EQ(Row(1)._score->GetText(), RankingContainerUI::PlayingText);
    EXPECT_FALSE(Row(1).IsWaiting());
    EXPECT_TRUE(Row(2).IsWaiting());
    EXPECT_TRUE(Row(3).IsWaiting());
    EXPECT_TRUE(Row(3)._waitContainer->ActiveSelf());
    // A waiting place shows no avatar and no border, only the dotted background.
    EXPECT_EQ(Row(3)._avatarPreview->AvatarPath(), "");
    EXPECT_EQ(Row(3)._avatarPreview->BorderPath(), "");
    EXPECT_EQ(Row(3)._avatarPreview->BackgroundPath(), "backgrounds/Border_dots.png");
    // With two places free and a rival still playing, the popup shows the waiting panel and holds
    // back the placement.
    EXPECT_TRUE(popup_->_waitingContainer->ActiveSelf());
    EXPECT_FALSE(popup_->_placementContainer->ActiveSelf());
    EXPECT_FALSE(popup_->IsRewardRedeemAndFinished());
    EXPECT_LT(Row(3)._rankCG->Alpha(), 1.0f) << "the last row starts fading in later";
    Frames(60);  // rows fade in one after the other
    for (auto* row : popup_->PlayersDisplayed()) EXPECT_FLOAT_EQ(row->_rankCG->Alpha(), 1.0f);

    // Both clicks land before a frame has run, so the second arrives while the first is still
    // being handled.
    popup_->_closeButton->Click();
    popup_->_closeButton->Click();
    Frames(30);
    EXPECT_EQ(returns_, 1) << "the return action runs once";
}

TEST_F(LeaderboardPopupTest, AFinishedFullMatchShowsThePlacementWithThePlacesPrize) {
    // All three places are taken and both rivals are finished. The player's row still says
    // ongoing, yet the match counts as over, because passing the final score settles it. 1200
    // beats 900 and 500, so the player is first.
    ShowAfterMatch(MakeJoin(3, {{1, 900, "finished", 100, 0},
                                {2, 500, "finished", 50, 0},
                                {Me, 0, "ongoing", 0, 0}}),
                   1200);
    EXPECT_TRUE(popup_->IsRewardRedeemAndFinished());
    EXPECT_TRUE(popup_->_placementContainer->ActiveSelf());
    EXPECT_TRUE(popup_->_winContainer->ActiveSelf());
    EXPECT_TRUE(popup_->_rankIcon->GetGameObject().ActiveSelf());
    EXPECT_TRUE(popup_->_winHighlight->ActiveSelf());
    // The prize belongs to the place, not to the player who held it: the player's row came with 0,
    // but first place pays the 100 that arrived on the row of the former leader.
    EXPECT_EQ(popup_->_prize->GetText(), "<sprite=4>100");
    EXPECT_EQ(Row(0)._prize->GetText(), "<sprite=4>100");
    EXPECT_TRUE(Row(0)._prize->GetGameObject().ActiveSelf());
    EXPECT_EQ(popup_->_winVFX->Plays(), 1) << "a win is celebrated once per opening";
    EXPECT_TRUE(popup_->_winVFX->IsPlaying());
    // Runs well past the celebration, so the effect must have ended by itself.
    Frames(120);
    EXPECT_FALSE(popup_->_winVFX->IsPlaying()) << "the confetti is gone after the celebration";
}

TEST_F(LeaderboardPopupTest, AWinAtRankFiveShowsTheOrdinalAndALossShowsThePlacement) {
    std::vector<Player> players;
    // The rivals score 1000 to 4000 and the player 1, so the player is fifth of five. Fifth place
    // pays 5, and a paid place counts as a win even at the bottom of the table.
    for (int i = 1; i <= 4; ++i) players.push_back({i, 1000 * i, "finished", 10, 0});
    players.push_back({Me, 0, "ongoing", 5, 0});
    ShowAfterMatch(MakeJoin(5, players), 1);
    EXPECT_TRUE(popup_->_winContainer->ActiveSelf());
    // Rank five has no icon or highlight, so the rank is written out. Only its first character is
    // compared, which leaves the ordinal's ending open.
    EXPECT_FALSE(popup_->_rankIcon->GetGameObject().ActiveSelf());
    EXPECT_FALSE(popup_->_winHighlight->ActiveSelf());
    EXPECT_TRUE(popup_->_rankText->GetGameObject().ActiveSelf());
    EXPECT_EQ(popup_->_rankText->GetText().substr(0, 1), "5");

    // Reuses the open popup: 10 against 900 puts the player second, where the prize is 0, so the
    // lose panel must replace the win panel. The five earlier rows must be gone as well, not added
    // to.
    ShowAfterMatch(MakeJoin(2, {{1, 900, "finished", 100, 0}, {Me, 0, "ongoing", 0, 0}}), 10);
    EXPECT_TRUE(popup_->_loseContainer->ActiveSelf());
    EXPECT_FALSE(popup_->_winContainer->ActiveSelf());
    EXPECT_EQ(popup_->_losePlacement->GetText().substr(0, 1), "2");
    EXPECT_EQ(popup_->PlayersDisplayed().size(), 2u) << "rows are rebuilt after each match";
}

TEST_F(LeaderboardPopupTest, UsernamesCannotInjectMarkup) {
    // The player's 10 beats 5, which puts the tagged name in row 1.
    ShowAfterMatch(MakeJoin(2, {{1, 5, "finished", 0, 0, "<color=red>Admin</color>"},
                                {Me, 0, "ongoing", 0, 0}}),
                   10);
    EXPECT_EQ(Row(1)._username->GetText().find("<color"), std::string::npos);
}

// The match session a game scene reads, holding one joined match.
class JoinedSession : public LocalMatchSession {
  public:
    // Shares the join reply with the fixture instead of copying it. A test can therefore change
    // the reply before the leaderboard opens, and can see afterwards whether the game altered it.
    explicit JoinedSession(::Velmora::Ref<JoinMatch> joined) : joined_(std::move(joined)) {}
    const JoinMatch* MatchData() const override { return joined_.get(); }

  private:
    ::Velmora::Ref<JoinMatch> joined_;
};

// Sets up the whole route: the overlay reads the installed match session, the host shows the
// popup, and a load-menu event marks the end. The session, the reachability check and the event
// are global, so TearDown puts each of them back before the base fixture goes.
class AfterMatchLeaderboardTest : public LeaderboardPopupTest {
  protected:
    void SetUp() override {
        LeaderboardPopupTest::SetUp();
        joined_ = MakeJoin(3, {{1, 900, "finished", 100, 0}, {Me, 123, "ongoing", 0, 0}});
        MatchSession::Install(std::make_shared<JoinedSession>(joined_));
        // Answers yes without touching the network, so the outcome does not depend on the
        // machine's connection.
        GameplayUI::SetReachabilityCheck([]() -> Task<bool> { co_return true; });
        // The subscription holds a pointer to this fixture, so TearDown must remove it before the
        // fixture is destroyed.
        EventManager::Get<GameEvent::OnLoadMenu>().Subscribe(this,
                                                             &AfterMatchLeaderboardTest::Loaded);
        host_ = &UiFactory::CreateRect("Managers", UiFactory::CreateCanvas("M"))
                     .AddComponent<AfterMatchLeaderboard>();
        host_->SetPopup(popup_);
        overlay_ = &UiFactory::CreateRect("Overlay", UiFactory::CreateCanvas("Game"))
                        .AddComponent<GameplayUI>();
        Frames();
    }
    void TearDown() override {
        EventManager::Get<GameEvent::OnLoadMenu>().Unsubscribe(this,
                                                               &AfterMatchLeaderboardTest::Loaded);
        GameplayUI::SetReachabilityCheck({});
        MatchSession::Install(nullptr);
        LeaderboardPopupTest::TearDown();
    }
    // Ignores which scene is loaded and counts only that the menu was asked for.
    void Loaded(GameSceneSO*, bool) { ++menuLoads_; }

    ::Velmora::Ref<JoinMatch> joined_;
    AfterMatchLeaderboard* host_ = nullptr;
    GameplayUI* overlay_ = nullptr;
    int menuLoads_ = 0;
};

// The final score's leaderboard button opens the popup on a ranked copy of the join reply,
// and leaving it returns to the menu once.
TEST_F(AfterMatchLeaderboardTest, TheFinalScoreOpensTheLeaderboardThenTheMenu) {
    overlay_->ShowLeaderboard();
    Frames(30);
    ASSERT_TRUE(popup_->GetGameObject().ActiveSelf());
    ASSERT_EQ(popup_->PlayersDisplayed().size(), 3u);
    EXPECT_EQ(menuLoads_, 0) << "the menu waits for the player to leave the leaderboard";
    // The player is still at index 1 with 123 and, below, still ongoing. Work done directly on the
    // shared reply could have changed the score, the order or the state.
    EXPECT_EQ(joined_->ranking->at(1)->score, 123) << "the session's record is not re-ranked";
    EXPECT_EQ(joined_->ranking->at(1)->player_match_state, "ongoing");

    popup_->_closeButton->Click();
    Frames(30);
    EXPECT_EQ(menuLoads_, 1);
    EXPECT_FALSE(popup_->GetGameObject().ActiveSelf());
}

// A game scene that went while its leaderboard was open cannot be returned from; without the
// host the button goes straight back to the menu.
TEST_F(AfterMatchLeaderboardTest, TheWayBackNeverOutlivesTheGameSceneNorTheHost) {
    overlay_->ShowLeaderboard();
    Frames(30);
    // The popup belongs to the fixture and stays open while the overlay goes. The frame that
    // follows lets the destruction take effect before the click.
    World::Destroy(overlay_->GetGameObject());
    Frames();
    popup_->_closeButton->Click();
    Frames(30);
    // The close button still works, but its way back led through the destroyed overlay, so no menu
    // load follows.
    EXPECT_EQ(menuLoads_, 0);

    // The old overlay is gone, so a new one has to replace the pointer before it is used again. It
    // finds no host, and so asks for the menu itself without opening the popup.
    World::Destroy(host_->GetGameObject());
    overlay_ = &UiFactory::CreateRect("Overlay", UiFactory::CreateCanvas("Game"))
                    .AddComponent<GameplayUI>();
    Frames();
    overlay_->ShowLeaderboard();
    Frames(30);
    // The first load in this test, since the closing above added none.
    EXPECT_EQ(menuLoads_, 1);
    EXPECT_FALSE(popup_->GetGameObject().ActiveSelf());
}

// A first match of a game without templates carries no tournament: one place, no starter brawl.
TEST_F(AfterMatchLeaderboardTest, AMatchWithoutATournamentShowsOnePlace) {
    // These edits reach the overlay because the installed session shares joined_, and they must
    // come before ShowLeaderboard reads it.
    joined_->match->tournament = nullptr;
    // The new list is built from the old one before it is assigned, so the player's row is kept
    // while the rival's is dropped.
    joined_->ranking = RefList<Ranking>{joined_->ranking->at(1)};
    overlay_->ShowLeaderboard();
    Frames(30);
    ASSERT_EQ(popup_->PlayersDisplayed().size(), 1u);
    EXPECT_EQ(Row(0).RankingData()->id, Me);
    EXPECT_TRUE(popup_->_placementContainer->ActiveSelf()) << "alone, the match is over";
}

// Adds nothing of its own; it gives the results tests their own suite name on top of the popup's
// set-up.
class ResultsScreenTest : public LeaderboardPopupTest {};

::Velmora::Ref<MatchResult> Result(int id, const char* state, bool collected, float soft) {
    auto m = std::make_shared<MatchResult>();
    m->match_id = id;
    m->match_state = state;
    m->reward_collected = collected;
    m->soft_currency_amount = soft;
    m->ranked = 2;
    m->name = "TOURNAMENT_PRACTICE";
    return m;
}

TEST_F(ResultsScreenTest, MatchesFallIntoTheirGroupsInTheServersOrder) {
    // The results screen gets its matches from this SessionManager, which starts without a list.
    GameObject& managers = UiFactory::CreateRect("Managers", UiFactory::CreateCanvas("M"));
    auto& session = managers.AddComponent<SessionManager>();
    GameObject& canvas = UiFactory::CreateCanvas("Menu");
    ResultsScreen& screen = ResultsScreen::Create(canvas, UiFactory::CreateCanvas("Popups2", 5));
    Frames();

    // No list has been stored yet, which is shown as an error and not as an empty list.
    screen.DisplayMatches();
    EXPECT_TRUE(screen._errorContainer->ActiveSelf()) << "no match list: the error panel";
    EXPECT_FALSE(screen._scrollContainer->ActiveSelf());

    // One result for each case: 1 is finished and collected, 2 is ongoing, 3 is finished with 20
    // to collect, and 4 is finished with nothing to collect.
    session.SetAccountMatches(
        RefList<MatchResult>{Result(1, "finished", true, 50), Result(2, "ongoing", false, 0),
                             Result(3, "finished", false, 20), Result(4, "finished", false, 0)});
    // A second screen on the same canvas starts without the error state of the first.
    ResultsScreen& screen2 = ResultsScreen::Create(canvas, UiFactory::CreateCanvas("Popups3", 5));
    Frames();
    screen2.DisplayMatches();
    EXPECT_FALSE(screen2._errorContainer->ActiveSelf());
    std::vector<int> order;
    for (auto* row : screen2.DisplayedMatches()) order.push_back(row->MatchResultData()->match_id);
    // Claimable comes first (3), then ongoing (2), then the settled ones. Matches 1 and 4 share
    // that last group and keep the order in which they were stored.
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1, 4}));
    // None of the three groups is empty here, so each one must have a header.
    EXPECT_NE(screen2.GroupHeader(0), nullptr);
    EXPECT_NE(screen2.GroupHeader(1), nullptr);
    EXPECT_NE(screen2.GroupHeader(2), nullptr);
    // Row 0 is match 3, which can still be collected. Row 2 is match 1, already collected, so it
    // shows the rank in place of the button.
    EXPECT_TRUE(screen2.DisplayedMatches()[0]->_collectButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(screen2.DisplayedMatches()[2]->_collectButton->GetGameObject().ActiveSelf());
    // Either form of the rank will do, the text or the icon.
    EXPECT_TRUE(screen2.DisplayedMatches()[2]->_rankText->GetGameObject().ActiveSelf() ||
                screen2.DisplayedMatches()[2]->_rankIcon->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace Velmora
