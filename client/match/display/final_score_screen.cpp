/*
 * Fills the end-of-match window and plays it back as a timed sequence. Initialize builds the
 * layout in one go, a row for each breakdown entry with the window stretched to fit, then starts
 * the Scoreboard coroutine, which walks breakdown and rows by the same index and hands non-zero
 * numbers to CountUp. One tween handle and one audio source serve all the counts, which works
 * because Scoreboard awaits a count before it starts the next. Floating score numbers stay hidden
 * from Initialize until OnDestroy.
 */
#include "client/match/display/final_score_screen.hpp"

#include <cmath>

#include "client/core/events/event_manager.hpp"
#include "client/core/scenes/game_so.hpp"
#include "client/match/display/score_details_ui.hpp"
#include "client/match/scoring/score_number_crowd.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefab_registry.hpp"
#include "engine/core/world.hpp"
#include "engine/i18n/localization.hpp"
#include "engine/services/haptics/haptics_service.hpp"
#include "engine/tasks/awaitables.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/typewriter.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {
namespace {

constexpr const char* kTable = "Game_General";
constexpr double kPauseBetweenRows = 0.1;

}  // namespace

void FinalScoreScreen::SetReferences(Engine::GameObject* scoreDetailsContainer,
                                     Engine::RectTransform* window,
                                     Engine::Typewriter* finalScoreTitle,
                                     Engine::Text* finalScore) {
    _scoreDetailsContainer = scoreDetailsContainer;
    _finalScoreWindow = window;
    _finalScoreTitle = finalScoreTitle;
    _finalScore = finalScore;
}

void FinalScoreScreen::SetSounds(AudioCueSO* counter, AudioCueSO* gameOver) {
    _counterSFX = counter;
    _gameOverSFX = gameOver;
}

void FinalScoreScreen::Initialize(const ScoringManager::ScoreDetails& scoreDetails, int totalScore,
                                  GameSO* game) {
    // The window takes the stage: floating numbers still in flight are not drawn over it.
    ScoreNumberCrowd::SetHidden(true);
    // The registry is asked first, so a game that names an unregistered prefab simply gets no
    // effect and the scoreboard still runs.
    if (game && !game->FinalScoreVFX().empty() &&
        Engine::PrefabRegistry::Has(game->FinalScoreVFX())) {
        Engine::World::Instantiate(game->FinalScoreVFX(), _finalScoreWindow
                                                              ? &_finalScoreWindow->GetGameObject()
                                                              : nullptr);
    }
    _scoresToDisplayCount = static_cast<int>(scoreDetails.size());
    for (int i = 0; i < _scoresToDisplayCount; ++i) _scoreDetailsUI.push_back(&CreateRow(i));
    // Window and container grow by the same amount on top of their present height: three entries
    // add 3 * 90 = 270 units to both.
    const float grow = kRowHeight * static_cast<float>(_scoresToDisplayCount);
    if (_finalScoreWindow) {
        auto size = _finalScoreWindow->SizeDelta();
        _finalScoreWindow->SetSizeDelta({size.x, size.y + grow});
    }
    if (_scoreDetailsContainer) {
        if (auto* rect = _scoreDetailsContainer->GetComponent<Engine::RectTransform>()) {
            auto size = rect->SizeDelta();
            rect->SetSizeDelta({size.x, size.y + grow});
        }
    }
    StartCoroutine(Scoreboard(scoreDetails, totalScore));
}

ScoreDetailsUI& FinalScoreScreen::CreateRow(int index) {
    namespace UI = Engine::UiFactory;
    Engine::GameObject& parent = _scoreDetailsContainer ? *_scoreDetailsContainer : GetGameObject();
    Engine::GameObject& row = UI::CreateRect("ScoreDetails" + std::to_string(index), parent);
    if (auto* rect = row.GetComponent<Engine::RectTransform>()) {
        rect->SetAnchors({0, 1}, {1, 1});
        rect->SetSizeDelta({0, kRowHeight});
        // Rows hang from the parent's top edge, and the extra half row makes the offset point at
        // the row's middle: index 0 sits at -45, index 1 at -135, index 2 at -225.
        rect->SetAnchoredPosition({0, -kRowHeight * (static_cast<float>(index) + 0.5f)});
    }
    Engine::Text& title = UI::CreateText("Title", row, "", UI::Theme().fontSize, UI::Theme().text);
    Engine::Text& score =
        UI::CreateText("Score", row, "", UI::Theme().fontSize, UI::Theme().accent);
    // The line's name on the left, its points on the right.
    title.SetAlignment(Engine::TextAlign::Left);
    UI::Span(title.GetGameObject(), {0, 0}, {kTitleShare, 1});
    score.SetAlignment(Engine::TextAlign::Right);
    UI::Span(score.GetGameObject(), {kTitleShare, 0}, {1, 1});
    auto& typewriter = title.GetGameObject().AddComponent<Engine::Typewriter>();
    auto& details = row.AddComponent<ScoreDetailsUI>();
    details._scoreTitle = &typewriter;
    details._score = &score;
    return details;
}

// Runs the text from 0 to the points while the counter sound and a constant vibration play, and
// returns once the tween has ended. The tween callbacks read and write `shown`, a local of this
// coroutine, so the tween must not go on running after the coroutine is gone.
Engine::Task<> FinalScoreScreen::CountUp(Engine::Text& text, int points, float duration,
                                         float frequency) {
    counterSource_.Play(_counterSFX);
    Engine::HapticsService::Current().PlayConstant(0.3f, frequency, duration);
    text.SetText("0");
    Engine::Text* target = &text;
    float shown = 0;
    countTween_ = Engine::Tweens::To(
                      [&shown] { return shown; },
                      [target, &shown](float value) {
                          shown = value;
                          target->SetText(std::to_string(static_cast<long>(std::lround(value))));
                      },
                      static_cast<float>(points), duration)
                      .SetEase(Engine::Ease::OutQuart)
                      .SetTarget(this);
    Engine::TweenHandle tween = countTween_;
    auto counted = [tween] { return !tween.IsActive(); };
    co_await Engine::Until(counted);
    // The tween works in float, which cannot hold every int above 16777216: a score of 16777217
    // would end as 16777216. Writing the int itself makes the final text exact.
    text.SetText(std::to_string(points));
    counterSource_.Stop();
}

// Takes the breakdown by value because the coroutine outlives the Initialize call that started it,
// and `key` and `points` refer into this copy across the waits. A non-zero row takes its typing
// time plus 0.7 s of counting and a 0.1 s pause.
Engine::Task<> FinalScoreScreen::Scoreboard(ScoringManager::ScoreDetails details, int total) {
    scoreboardDone_ = false;
    if (_gameOverSFX) {
        EventManager::Get<GameEvent::OnSFXPlayRequested>().Invoke(_gameOverSFX, nullptr);
    }
    Engine::Localization& texts = Engine::Localization::Main();
    for (std::size_t i = 0; i < details.size() && i < _scoreDetailsUI.size(); ++i) {
        const auto& [key, points] = details[i];
        ScoreDetailsUI& row = *_scoreDetailsUI[i];
        if (row._scoreTitle) {
            row._scoreTitle->Show(texts.Get(kTable, key));
            co_await row._scoreTitle->Shown();
        }
        // A zero has nothing to count, so the row gets its text and a light tap at once, without
        // the counter sound.
        if (points == 0) {
            if (row._score) row._score->SetText("0");
            Engine::HapticsService::Current().PlayPreset(Engine::HapticPreset::LightImpact);
        } else if (row._score) {
            co_await CountUp(*row._score, points, _scoreDisplayDuration, 0.2f);
        }
        co_await Engine::Seconds(kPauseBetweenRows);
    }
    if (_finalScoreTitle) {
        _finalScoreTitle->Show(texts.Get(kTable, _totalScoreLS));
        co_await _finalScoreTitle->Shown();
    }
    // The else branch also takes a non-zero total when no total text is wired, so the closing
    // haptic still plays.
    if (total != 0 && _finalScore) {
        co_await CountUp(*_finalScore, total, _finalScoreDisplayDuration, 0.4f);
    } else {
        if (_finalScore) _finalScore->SetText("0");
        Engine::HapticsService::Current().PlayPreset(Engine::HapticPreset::Success);
    }
    scoreboardDone_ = true;
}

// Ends a running sequence wherever it stands. Stopping the coroutines skips the rest of CountUp,
// including its own Stop of the counter sound, so tween and sound are ended here by hand.
// IsScoreboardDone stays false if the sequence had not finished.
void FinalScoreScreen::StopScoreboard() {
    StopAllCoroutines();
    countTween_.Kill();
    counterSource_.Stop();
}

// A looping counter must not outlive the screen that counts.
void FinalScoreScreen::OnDisable() {
    counterSource_.Stop();
}

void FinalScoreScreen::OnDestroy() {
    countTween_.Kill();
    // The hidden flag is set through a static call and does not go away with this screen, so it is
    // lifted here for the next match.
    ScoreNumberCrowd::SetHidden(false);
}

}  // namespace Velmora
