#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/math/vector.hpp"
#include "engine/tween/curve.hpp"
#include "engine/tween/tween_handle.hpp"

namespace Velmora::Engine {
class Text;
}

namespace Velmora {

// How a floating number takes part in merging.
enum class CombinationMethod : int {
    IS_ABSORBER = 0,  // collects the others of its group
    IS_VICTIM = 1,    // joins an absorber of its group
};

// A floating score number. It fades in where the points were made, drifts by a
// random offset drawn from the shared generator (so the draws happen headless too
// and every client of a match stays in step), and may fly into another number of
// its group, which then shows the sum. Its position is in the units of the element it
// is parented under (the in-match display's canvas), measured from that element's
// lower-left corner; an element with a RectTransform is placed there every frame.
class ScoreNumber : public Engine::Component {
  public:
    // Groups of merging numbers, in the order the numbers joined.
    static std::map<std::string, std::vector<ScoreNumber*>> spawnGroupDictionary;

    // Scene and prefab wiring.
    Engine::Text* _score = nullptr;
    float _fadeInDuration = 0.2f;
    std::string _spamGroup;
    bool _enableLerp = true;
    float _speed = 1.0f;
    float _minX = 0.0f, _maxX = 0.0f, _minY = 0.0f, _maxY = 0.0f;
    bool _enableCombination = false;
    CombinationMethod _combinationMethod = CombinationMethod::IS_ABSORBER;
    float _maxDistance = 10.0f;
    float _spawnDelay = 0.5f;
    float _absorbDuration = 1.0f;
    Engine::Curve _scaleCurve = Engine::Curve::Linear(0, 1, 1, 1);
    Engine::Curve _alphaCurve = Engine::Curve::Linear(0, 1, 1, 1);
    bool _autoInit = false;
    // Seconds a number stays after fading in before it fades out over fadeOutDuration_ and
    // lands: it asks for the score display to be refreshed (the points it carried are
    // counted already) and goes back to its pool. 0 keeps it until it merges.
    float displayDuration_ = 0.0f;
    float fadeOutDuration_ = 0.3f;

    int Number = 0;
    ScoreNumber* MyAbsorber() const { return myAbsorber_.Get(); }
    bool IsReady() const { return ready_; }
    // "+{0}" for a positive score, "{0}" otherwise.
    static std::string FormatScore(int score);

    void Initialize(int score, Engine::Vector3 initialPosition);
    void Initialize();

    void Start() override;
    void Update() override;
    void OnDisable() override;

  private:
    void JoinGroup();
    void LeaveGroup();
    void TryMerge();
    void AttachTo(ScoreNumber& absorber);
    bool CanMerge() const;
    ScoreNumber* FinalAbsorber() const;
    void Arrive(ScoreNumber& absorber);
    void Absorb(int points);
    void Drift(float dt);
    // Holds while numbers fly into this one, then fades out and lands.
    void RunDisplayTime();
    bool HasIncoming() const;
    void Land();
    void ReturnToPool();
    void PlaceRect();
    // Drawn only while the crowd has room for it (ScoreNumberCrowd).
    void ShowIfRoom();

    Engine::ObjectRef<ScoreNumber> myAbsorber_;
    Engine::Vector3 remainingOffset_{};
    Engine::Vector3 flightStart_{};
    double clock_ = 0.0;
    double attachedAt_ = 0.0;
    double fadeOutAt_ = 0.0;
    bool flying_ = false;
    bool ready_ = false;
    float shownNumber_ = 0.0f;
    Engine::TweenHandle countUp_;
};

}  // namespace Velmora
