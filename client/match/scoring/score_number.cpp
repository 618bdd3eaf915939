/*
 * Runs a floating score number from spawn to its return to the pool. Initialize resets the state,
 * joins the merge group and the crowd, and may link the number to an absorber. Update then takes
 * one of two paths: a free number drifts and fades out by its display time, while a linked one
 * waits, flies to its absorber and hands over its points. Timing rests on each number's own clock,
 * which starts at 0 in Initialize.
 */
#include "client/match/scoring/score_number.hpp"

#include <algorithm>
#include <cmath>

#include "client/core/events/event_manager.hpp"
#include "client/match/scoring/score_number_crowd.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/pool/object_pool.hpp"
#include "engine/random/shared_random.hpp"
#include "engine/tween/object_tweens.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace Velmora {
namespace {

constexpr float kAbsorbCountUpSeconds = 0.5f;

float Distance(Engine::Vector3 a, Engine::Vector3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

std::map<std::string, std::vector<ScoreNumber*>> ScoreNumber::spawnGroupDictionary;

// 25 gives "+25", 0 gives "0" and -5 gives "-5", the minus coming from to_string.
std::string ScoreNumber::FormatScore(int score) {
    return score > 0 ? "+" + std::to_string(score) : std::to_string(score);
}

// Scale is restored because a flight may have changed it, and the position is set before the
// shared part below, which measures merge distances from it.
void ScoreNumber::Initialize(int score, Engine::Vector3 initialPosition) {
    GetTransform().SetLocalScale({1, 1, 1});
    GetTransform().SetPosition(initialPosition);
    PlaceRect();
    Number = score;
    shownNumber_ = static_cast<float>(score);
    if (_score) _score->SetText(FormatScore(score));
    Initialize();
}

void ScoreNumber::Initialize() {
    myAbsorber_ = {};
    flying_ = false;
    clock_ = 0.0;
    fadeOutAt_ = static_cast<double>(_fadeInDuration) + displayDuration_;
    if (_score) {
        _score->SetAlpha(0);
        Engine::Tweens::Fade(*_score, 1.0f, _fadeInDuration);
    }
    JoinGroup();
    remainingOffset_ = {};
    if (_enableLerp) {
        // Drawn in two statements so that x always takes its value from the shared generator
        // before y; swapping them would change the offsets.
        const float x = Engine::SharedRandom::RangeFloat(_minX, _maxX);
        const float y = Engine::SharedRandom::RangeFloat(_minY, _maxY);
        remainingOffset_ = GetTransform().Right() * x + GetTransform().Up() * y;
    }
    // Needs the group joined above and the final spawn position, as the range check uses where the
    // number stands now, not where it will drift.
    TryMerge();
    ready_ = true;
    ScoreNumberCrowd::Join(*this);
    ShowIfRoom();
}

void ScoreNumber::ShowIfRoom() {
    if (!_score) return;
    const bool shown = ScoreNumberCrowd::IsShown(*this);
    if (_score->Enabled() != shown) _score->SetEnabled(shown);
}

void ScoreNumber::Start() {
    if (_autoInit) Initialize();
}

bool ScoreNumber::CanMerge() const {
    return _enableCombination && !_spamGroup.empty();
}

void ScoreNumber::JoinGroup() {
    if (_spamGroup.empty()) return;
    auto& group = spawnGroupDictionary[_spamGroup];
    // Initializing a live number again must not list it twice.
    if (std::find(group.begin(), group.end(), this) == group.end()) group.push_back(this);
}

void ScoreNumber::LeaveGroup() {
    auto it = spawnGroupDictionary.find(_spamGroup);
    if (it == spawnGroupDictionary.end()) return;
    std::erase(it->second, this);
    if (it->second.empty()) spawnGroupDictionary.erase(it);
}

// A new absorber links every free number within range, other absorbers included. A new victim
// links itself to the first absorber in range in joining order, which need not be the nearest.
void ScoreNumber::TryMerge() {
    if (!CanMerge()) return;
    auto it = spawnGroupDictionary.find(_spamGroup);
    if (it == spawnGroupDictionary.end()) return;
    const std::vector<ScoreNumber*> group = it->second;
    const Engine::Vector3 here = GetTransform().Position();
    if (_combinationMethod == CombinationMethod::IS_ABSORBER) {
        for (ScoreNumber* other : group) {
            if (other == this || !other->CanMerge() || other->MyAbsorber()) continue;
            if (Distance(other->GetTransform().Position(), here) <= _maxDistance)
                other->AttachTo(*this);
        }
        return;
    }
    for (ScoreNumber* other : group) {
        if (other == this || !other->CanMerge() || other->MyAbsorber()) continue;
        if (other->_combinationMethod != CombinationMethod::IS_ABSORBER) continue;
        if (Distance(other->GetTransform().Position(), here) <= _maxDistance) {
            AttachTo(*other);
            return;
        }
    }
}

void ScoreNumber::AttachTo(ScoreNumber& absorber) {
    myAbsorber_ = absorber.RefAs<ScoreNumber>();
    attachedAt_ = clock_;
    flying_ = false;
}

// Follows the links to the last number: if A flies to B and B to C, A's result is C. Null means
// this number is free. The hop limit keeps the loop finite even if links formed a ring.
ScoreNumber* ScoreNumber::FinalAbsorber() const {
    ScoreNumber* absorber = MyAbsorber();
    for (int hops = 0; absorber && absorber->MyAbsorber() && hops < 64; ++hops) {
        absorber = absorber->MyAbsorber();
    }
    return absorber;
}

void ScoreNumber::Update() {
    if (!ready_) return;
    ShowIfRoom();
    const float dt = Engine::Time::DeltaTime();
    clock_ += dt;
    Engine::Transform& transform = GetTransform();
    ScoreNumber* absorber = FinalAbsorber();
    if (!absorber) {
        Drift(dt);
        RunDisplayTime();
        return;
    }
    // While waiting, a linked number neither drifts nor fades by display time. With the default
    // 0.5 s delay and 1 s flight, it is halfway 1 s after linking.
    if (clock_ - attachedAt_ < _spawnDelay) return;
    if (!flying_) {
        flying_ = true;
        flightStart_ = transform.Position();
    }
    const double flown = clock_ - attachedAt_ - _spawnDelay;
    const float t =
        _absorbDuration > 0 ? std::min(1.0f, static_cast<float>(flown / _absorbDuration)) : 1.0f;
    // Read afresh each frame, so the flight still ends on an absorber that is itself moving.
    const Engine::Vector3 target = absorber->GetTransform().Position();
    transform.SetPosition(flightStart_ + (target - flightStart_) * t);
    PlaceRect();
    const float scale = _scaleCurve.Evaluate(t);
    transform.SetLocalScale({scale, scale, scale});
    if (_score) _score->SetAlpha(_alphaCurve.Evaluate(t));
    // Stays last, since arriving gives the object back to the pool or destroys it.
    if (t >= 1.0f) Arrive(*absorber);
}

void ScoreNumber::Drift(float dt) {
    Engine::Transform& transform = GetTransform();
    // Each frame covers a share of what is left, so the drift slows down: at speed 4 and 0.05 s
    // frames, 100 units shrink by 20, then by 16. The cap at 1 prevents overshooting on a long
    // frame.
    const float fraction = std::min(1.0f, dt * _speed);
    const Engine::Vector3 step = remainingOffset_ * fraction;
    transform.SetPosition(transform.Position() + step);
    remainingOffset_ = remainingOffset_ - step;
    PlaceRect();
}

void ScoreNumber::RunDisplayTime() {
    if (displayDuration_ <= 0.0f) return;
    if (HasIncoming()) {
        // Points still on their way: stay fully shown until they have arrived.
        fadeOutAt_ = std::max(fadeOutAt_, clock_ + displayDuration_);
        // Waits for the fade-in to finish, so as not to fight its tween over the alpha.
        if (_score && clock_ >= _fadeInDuration) _score->SetAlpha(1.0f);
        return;
    }
    if (clock_ < fadeOutAt_) return;
    const double faded = clock_ - fadeOutAt_;
    // With a fade-out of 0.35 s, 0.175 s past the start gives t = 0.5 and half alpha. A duration
    // of 0 lands at once.
    const float t =
        fadeOutDuration_ > 0 ? std::min(1.0f, static_cast<float>(faded / fadeOutDuration_)) : 1.0f;
    if (_score) _score->SetAlpha(1.0f - t);
    if (t >= 1.0f) Land();
}

// Compares final absorbers, so numbers that reach this one through a chain count as well.
bool ScoreNumber::HasIncoming() const {
    if (!CanMerge()) return false;
    auto it = spawnGroupDictionary.find(_spamGroup);
    if (it == spawnGroupDictionary.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [this](const ScoreNumber* other) {
        return other != this && other->FinalAbsorber() == this;
    });
}

void ScoreNumber::Land() {
    ready_ = false;
    ScoreNumberCrowd::Leave(*this);
    LeaveGroup();
    // ScoringManager answers this with its current total; the number itself adds no points.
    EventManager::Get<GameEvent::RequestForceUpdateScore>().Invoke();
    ReturnToPool();
}

void ScoreNumber::Arrive(ScoreNumber& absorber) {
    absorber.Absorb(Number);
    ready_ = false;
    ScoreNumberCrowd::Leave(*this);
    LeaveGroup();
    myAbsorber_ = {};
    ReturnToPool();
}

void ScoreNumber::ReturnToPool() {
    if (Engine::ObjectPool::IsPooled(GetGameObject())) {
        Engine::ObjectPool::Release(GetGameObject());
    } else {
        Engine::World::Destroy(GetGameObject());
    }
}

void ScoreNumber::PlaceRect() {
    auto* rect = GetGameObject().GetComponent<Engine::RectTransform>();
    if (!rect) return;
    const Engine::Vector3 position = GetTransform().Position();
    // Both anchors sit in the parent's lower-left corner, so the transform's x and y serve
    // directly as the anchored position.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetAnchoredPosition({position.x, position.y});
}

void ScoreNumber::Absorb(int points) {
    // Only ever extends the stay: at clock 0.6 with 0.5 s of display, the fade-out moves to 1.6,
    // leaving time for the count-up.
    fadeOutAt_ = std::max(fadeOutAt_, clock_ + kAbsorbCountUpSeconds + displayDuration_);
    if (_score) _score->SetAlpha(1.0f);
    Number += points;
    // Number holds the full sum at once while the text catches up. The running count is stopped
    // first so that two tweens never write the text, and the new one continues from the value on
    // show.
    countUp_.Kill();
    const float end = static_cast<float>(Number);
    countUp_ = Engine::Tweens::To(
                   [this] { return shownNumber_; },
                   [this](float value) {
                       shownNumber_ = value;
                       if (_score) {
                           _score->SetText(std::to_string(static_cast<int>(std::lround(value))));
                       }
                   },
                   end, kAbsorbCountUpSeconds)
                   .SetTarget(this);
}

// Also covers numbers switched off midway. The tweens must stop here, or they would keep writing
// to an object that is out of use; leaving twice does no harm.
void ScoreNumber::OnDisable() {
    LeaveGroup();
    ScoreNumberCrowd::Leave(*this);
    countUp_.Kill();
    if (_score) Engine::Tweens::KillTarget(_score);
    ready_ = false;
}

}  // namespace Velmora
