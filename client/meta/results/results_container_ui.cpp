/*
 * Builds one row of the results list and fills it from a match record. Create lays out the
 * widgets, and Initialize picks colours, rank, texts and the visible button from the rules in
 * MatchRedemption, LeaderboardRanking and ResultAge, so the row itself decides little. A click
 * passes the row's match to the leaderboard callback, whichever button is showing.
 */
#include "client/meta/results/results_container_ui.hpp"

#include "client/core/scenes/game_so.hpp"
#include "client/meta/results/leaderboard_ranking.hpp"
#include "client/meta/results/match_redemption.hpp"
#include "client/meta/results/result_age.hpp"
#include "client/ui/ui_art.hpp"
#include "engine/core/game_object.hpp"
#include "engine/i18n/localization.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/svg_image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

namespace {

// Anchors a child to a rectangle given in fractions of the parent, with an inset of 6 on its
// sides.
void Area(GameObject& object, Vector2 min, Vector2 max) {
    RectTransform* rect = object.GetComponent<RectTransform>();
    rect->SetStretch({6, 6}, {6, 6});
    rect->SetAnchors(min, max);
}

// Ongoing, over with the reward pending, over and collected.
Color StateColour(int state) {
    // The order of the colours must match the values of MatchRedemption::RowState, as Initialize
    // casts that enum to the index. There is no range check, so the state has to be 0, 1 or 2.
    const UiTheme& theme = UiFactory::Theme();
    const Color colours[3] = {theme.Named("results.ongoing"), theme.Named("results.rewardPending"),
                              theme.raised};
    return colours[state];
}
// Over in full writing, ongoing in muted writing.
Color AgeColour(bool over) {
    return over ? UiFactory::Theme().text : UiFactory::Theme().mutedText;
}

}  // namespace

// The rank (medal or number) at the left, the game's logo, three lines of writing, and the
// action on the right.
ResultsContainerUI& ResultsContainerUI::Create(GameObject& parent) {
    const UiTheme& theme = UiFactory::Theme();
    Image& panel = UiFactory::CreatePanel("ResultRow", parent, theme.panel, theme.cornerRadius);
    GameObject& row = panel.GetGameObject();
    row.AddComponent<LayoutElement>().SetPreferredSize(-1, 170);
    auto& ui = row.AddComponent<ResultsContainerUI>();
    ui._background = &panel;
    ui._rankIcon = &UiFactory::CreateImage("RankIcon", row, theme.accent);
    Area(ui._rankIcon->GetGameObject(), {0.01f, 0.2f}, {0.12f, 0.8f});
    ui._rankText = &UiFactory::CreateText("Rank", row, "", 48, theme.text);
    ui._rankText->SetBold(true);
    // Shares its horizontal span with the icon and is created after it, so a number can stand over
    // a medal that has no picture.
    Area(ui._rankText->GetGameObject(), {0.01f, 0}, {0.12f, 1});
    GameObject& logo = UiFactory::CreateRect("GameLogo", row);
    logo.GetComponent<RectTransform>()->SetFixed({0.12f, 0.5f}, {112, 112}, {62, 0});
    ui._gameLogoArt = &logo.AddComponent<SvgImage>();
    ui._gameName = &UiFactory::CreateText("Game", row, "", 28, theme.mutedText);
    ui._templateName = &UiFactory::CreateText("Template", row, "", 38, theme.text);
    ui._templateName->SetBold(true);
    ui._matchDate = &UiFactory::CreateText("Date", row, "", 28, theme.mutedText);
    Engine::Text* lines[3] = {ui._gameName, ui._templateName, ui._matchDate};
    for (int i = 0; i < 3; ++i) {
        lines[i]->SetAlignment(TextAlign::Left);
        // Each line is 0.29 of the row high and starts where the previous one ends: 0.94 to 0.65,
        // 0.65 to 0.36, then 0.36 to 0.07.
        const float top = 0.94f - 0.29f * static_cast<float>(i);
        Area(lines[i]->GetGameObject(), {0.26f, top - 0.29f}, {0.66f, top});
    }
    ui._collectButton = &UiFactory::CreateButton("Collect", row, "Collect", theme.success);
    Area(ui._collectButton->GetGameObject(), {0.67f, 0.16f}, {0.97f, 0.84f});
    ui._leaderboardButton = &UiFactory::CreateButton("Leaderboard", row, "Results", theme.primary);
    // Same rectangle as the collect button; Initialize leaves just one of the two active.
    Area(ui._leaderboardButton->GetGameObject(), {0.67f, 0.16f}, {0.97f, 0.84f});
    ui._clickAnim = &UiFactory::CreateRect("ClickAnim", row);
    ui._clickAnim->SetActive(false);
    return ui;
}

// Adds listeners to both buttons on each call, so a row is meant to be initialised once after
// Create; a second call would make one click run the callback twice. A null match returns early,
// before any widget is touched.
void ResultsContainerUI::Initialize(::Velmora::Ref<MatchResult> matchResult,
                                    std::shared_ptr<GameSO> gameData, Callback callbackRedeem,
                                    Callback callbackLeaderboard, std::chrono::sys_seconds now) {
    _matchResult = std::move(matchResult);
    _gameData = std::move(gameData);
    if (!_matchResult) return;
    const MatchResult& m = *_matchResult;
    const auto state = MatchRedemption::RowStateOf(m);
    if (_background) _background->SetColor(StateColour(static_cast<int>(state)));
    // Without game data the name comes from the match record, or stays blank if the record has
    // none.
    if (_gameName) _gameName->SetText(_gameData ? _gameData->GameName() : m.game_name.value_or(""));
    if (_gameLogoArt) _gameLogoArt->SetArtName(_gameData ? _gameData->SmallLogo() : "");

    const bool showRank = MatchRedemption::ShowsRank(m);
    const bool podium = m.ranked >= 1 && m.ranked <= 3;
    if (_rankIcon) {
        // Medal and number both need ShowsRank, so an uncollected match does not give its rank
        // away. Once collected, rank 2 gets a medal, while rank 5 hides the icon and shows "5".
        _rankIcon->GetGameObject().SetActive(showRank && podium);
        ShowPodiumMedal(*_rankIcon, m.ranked);
    }
    if (_rankText) {
        _rankText->GetGameObject().SetActive(
            showRank && LeaderboardRanking::ShowsRankText(m.ranked, _rankIcon));
        _rankText->SetText(std::to_string(m.ranked));
    }
    if (_templateName)
        _templateName->SetText(Localization::Main().Get("Menu_General", m.name.value_or("")));
    if (_matchDate) {
        // The age is measured against the passed time, and _secondsLS stands in when it is under a
        // minute or the date cannot be read.
        std::string date = ResultAge::Of(m.match_date, now).Describe(_secondsLS);
        // A score the backend is still checking, or holds, says so beside its age.
        if (const std::string note = m.VerificationNoteKey(); !note.empty())
            date += " · " + Localization::Main().Get("Menu_General", note);
        _matchDate->SetText(date);
        _matchDate->SetColor(AgeColour(m.IsMatchOver()));
    }

    const bool collect = MatchRedemption::ShowsCollectButton(m);
    if (_collectButton) _collectButton->GetGameObject().SetActive(collect);
    if (_leaderboardButton) _leaderboardButton->GetGameObject().SetActive(!collect);
    // The listeners capture their own reference to the match and a copy of the callback, so they
    // do not reach back into the row.
    const ::Velmora::Ref<MatchResult> data = _matchResult;
    if (_collectButton) {
        // Collecting goes through the leaderboard as well, since opening it is what redeems the
        // prize.
        _collectButton->OnClick().AddListener([callbackLeaderboard, data] {
            if (callbackLeaderboard) callbackLeaderboard(data);
        });
    }
    if (_leaderboardButton) {
        _leaderboardButton->OnClick().AddListener([callbackLeaderboard, data] {
            if (callbackLeaderboard) callbackLeaderboard(data);
        });
    }
    (void)callbackRedeem;  // the leaderboard redeems; the list reloads on OnRedeemMatch
}

// Shows the click marker, which Create leaves hidden, until RemoveAnim is called.
void ResultsContainerUI::SetTutorialTrigger() {
    if (_clickAnim) _clickAnim->SetActive(true);
}

void ResultsContainerUI::RemoveAnim() {
    if (_clickAnim) _clickAnim->SetActive(false);
}

}  // namespace Velmora
