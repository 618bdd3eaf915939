/*
 * Builds and fills one leaderboard row, either for a ranked player or for a place nobody has taken
 * yet. Create makes the widgets and copies the theme colours into the row, then Initialize or
 * InitializeWaiting decides which of them show. ToggleOwnRanking and SetBackground depend on, or
 * override, what filling the row left behind, so they belong after it. The fade-in acts on the row
 * as a whole and does not depend on its contents.
 */
#include "client/meta/results/ranking_container_ui.hpp"

#include "client/core/session/global_variables.hpp"
#include "client/meta/results/leaderboard_ranking.hpp"
#include "client/meta/shared/avatar_preview.hpp"
#include "client/ui/ui_art.hpp"
#include "engine/core/game_object.hpp"
#include "engine/tween/object_tweens.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

namespace {
// Places a child between two fractions of its direct parent's width, at full height with an inset
// of 6. Fractions do not carry over from the row: Score spans 0.56 to 0.8 of Info, which starts at
// 0.24 of the row, so it lands at about 0.67 to 0.85 of the row.
void Span(GameObject& object, float from, float to) {
    RectTransform* rect = object.GetComponent<RectTransform>();
    rect->SetStretch({6, 6}, {6, 6});
    rect->SetAnchors({from, 0}, {to, 1});
}
}  // namespace

RankingContainerUI& RankingContainerUI::Create(GameObject& parent) {
    const UiTheme& theme = UiFactory::Theme();
    Image& panel = UiFactory::CreatePanel("RankingRow", parent, theme.panel, 18);
    GameObject& row = panel.GetGameObject();
    row.AddComponent<LayoutElement>().SetPreferredSize(-1, 140);
    auto& ui = row.AddComponent<RankingContainerUI>();
    ui._background = &panel;
    ui._textColors[0] = theme.accent;
    ui._textColors[1] = theme.text;
    ui._textColors[2] = theme.mutedText;
    ui._rankingBackground[0] = theme.Named("ranking.ongoing");
    ui._rankingBackground[1] = theme.Named("ranking.over");
    // The group sits on the row itself, so a single alpha fades the row with its children.
    ui._rankCG = &row.AddComponent<OpacityGroup>();
    // Behind the rank written in the row's own colours (the own row is in the accent colour).
    ui._rankIcon = &UiFactory::CreateImage("RankIcon", row, theme.primary);
    Span(ui._rankIcon->GetGameObject(), 0.0f, 0.12f);
    ui._rankText = &UiFactory::CreateText("Rank", row, "", 44, theme.text);
    Span(ui._rankText->GetGameObject(), 0.0f, 0.12f);
    GameObject& avatar = UiFactory::CreateRect("Avatar", row);
    Span(avatar, 0.12f, 0.24f);
    ui._avatarPreview = &AvatarPreview::Create(avatar);
    ui._infoContainer = &UiFactory::CreateRect("Info", row);
    Span(*ui._infoContainer, 0.24f, 1.0f);
    ui._username = &UiFactory::CreateText("Username", *ui._infoContainer, "", 32, theme.text);
    Span(ui._username->GetGameObject(), 0.0f, 0.56f);
    ui._score = &UiFactory::CreateText("Score", *ui._infoContainer, "", 36, theme.text);
    Span(ui._score->GetGameObject(), 0.56f, 0.8f);
    ui._prize = &UiFactory::CreateText("Prize", *ui._infoContainer, "", 32, theme.accent);
    Span(ui._prize->GetGameObject(), 0.8f, 1.0f);
    ui._waitingIcon = &UiFactory::CreateRect("WaitingIcon", row);
    ui._waitContainer =
        &UiFactory::CreateText("Waiting", row, "Waiting...", 36, theme.mutedText).GetGameObject();
    // Takes the same span as Info, so the two must not be shown together; the two filling methods
    // switch them in opposite directions.
    Span(*ui._waitContainer, 0.24f, 1.0f);
    ui._waitingIcon->SetActive(false);
    ui._waitContainer->SetActive(false);
    return ui;
}

void RankingContainerUI::SetRank(int rank) {
    _rank = rank;
    const bool podium = rank >= 1 && rank <= 3;
    if (_rankIcon) {
        _rankIcon->GetGameObject().SetActive(podium);
        // The medal is set before the text below, because ShowsRankText looks at the icon to
        // decide whether a podium rank still needs its number.
        ShowPodiumMedal(*_rankIcon, rank);
    }
    if (_rankText) {
        _rankText->GetGameObject().SetActive(LeaderboardRanking::ShowsRankText(rank, _rankIcon));
        _rankText->SetText(std::to_string(rank));
    }
}

bool RankingContainerUI::IsStillPlaying() const {
    return _ranking && _ranking->player_match_state == GlobalVariables::OnGoingState;
}

// Sets each container explicitly, so a row that was waiting before can be filled with a player. A
// null ranking updates the rank alone and leaves the other widgets as they were.
void RankingContainerUI::Initialize(const ::Velmora::Ref<Ranking>& ranking, int rank) {
    _ranking = ranking;
    _isWaiting = false;
    SetRank(rank);
    if (!ranking) return;
    // Names are the players' own text: shown as typed, never as markup.
    if (_username) _username->SetText(LeaderboardRanking::EscapeRichText(ranking->ShownUsername()));
    if (_score) _score->SetText(std::to_string(ranking->score));
    if (_avatarPreview) _avatarPreview->DisplayCosmetics(ranking->equipped_cosmetics);
    if (_prize) {
        _prize->SetText(
            LeaderboardRanking::PrizeText(ranking->soft_rewards, ranking->hard_rewards));
        _prize->GetGameObject().SetActive(true);
    }
    if (_infoContainer) _infoContainer->SetActive(true);
    if (_waitContainer) _waitContainer->SetActive(false);
    if (_waitingIcon) _waitingIcon->SetActive(false);
    // Runs after the score and the waiting icon were set above, because it replaces both for a
    // player who has not finished.
    if (IsStillPlaying()) {
        if (_waitingIcon) _waitingIcon->SetActive(true);
        if (_score) _score->SetText(PlayingText);
    }
}

// Clears the ranking, so IsStillPlaying is false for a free place. Calling ToggleOwnRanking
// afterwards would therefore replace the muted colour set here.
void RankingContainerUI::InitializeWaiting(int rank) {
    _ranking = nullptr;
    _isWaiting = true;
    SetTextColour(_textColors[2]);
    SetRank(rank);
    if (_avatarPreview) _avatarPreview->DisplayCosmetics(GlobalVariables::WaitingCosmetics());
    if (_infoContainer) _infoContainer->SetActive(false);
    if (_prize) _prize->GetGameObject().SetActive(false);
    if (_waitContainer) _waitContainer->SetActive(true);
    if (_waitingIcon) _waitingIcon->SetActive(true);
}

// The prize is left out and keeps the accent colour from Create.
void RankingContainerUI::SetTextColour(const Color& colour) {
    for (Engine::Text* text : {_username, _score, _rankText}) {
        if (text) text->SetColor(colour);
    }
}

void RankingContainerUI::ToggleOwnRanking(bool state) {
    // Still playing wins over ownership for the text colour; the outline below marks the own row
    // in either case.
    SetTextColour(IsStillPlaying() ? _textColors[2] : (state ? _textColors[0] : _textColors[1]));
    if (_background) _background->SetOutline(_textColors[0], state ? 4.0f : 0.0f);
}

void RankingContainerUI::SetBackground(bool isMatchOver) {
    if (_background) _background->SetColor(_rankingBackground[isMatchOver ? 1 : 0]);
    // Initialize turns the prize on, so this has to come later to hide it while the match is
    // ongoing.
    if (_prize) _prize->GetGameObject().SetActive(isMatchOver);
}

void RankingContainerUI::StartDisplayAnimation(float delay) {
    if (!_rankCG) return;
    // A fade left from an earlier call would go on changing the alpha, so it is stopped before the
    // row is made transparent. With a delay of 0.1 and the default duration, the new fade starts
    // at 0.3 s and ends at 0.6 s.
    Tweens::KillTarget(_rankCG);
    _rankCG->SetAlpha(0.0f);
    Tweens::Fade(*_rankCG, 1.0f, _fadeInDuration)
        .SetDelay(delay + 0.2f)
        .SetEase(Ease::OutQuad)
        .SetUnscaled();
}

void RankingContainerUI::OnDestroy() {
    // Stops a running fade before the group it writes to goes away with the row.
    if (_rankCG) Tweens::KillTarget(_rankCG);
}

}  // namespace Velmora
