#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/scene_singleton.hpp"

namespace Velmora {

class AudioCueSO;
namespace Engine {
class GameObject;
}

// Currency icons that burst out of a button and fly to the balance counter, launched
// by redemptions and purchases. One shared instance.
class CurrencyAnimation : public Engine::Component {
  public:
    static CurrencyAnimation* Instance() { return instance_.Get(); }

    struct Parts {
        // Prefab names of the premium and coin icons.
        std::string hardIconPrefab;
        std::string softIconPrefab;
        Engine::GameObject* hardTarget = nullptr;
        Engine::GameObject* softTarget = nullptr;
        AudioCueSO* hardCurrencySFX = nullptr;
        AudioCueSO* softCurrencySFX = nullptr;
    };
    void SetParts(const Parts& parts) { parts_ = parts; }

    int _gemAmountToSpawn = 20;
    float _originpunchStrength = 0.5f;
    int _originpunchVibrato = 2;
    float _originpunchDuration = 0.6f;
    float _originElasticity = 0.7f;
    float _punchStrength = 0.5f;
    int _punchVibrato = 2;
    float _punchDuration = 0.6f;
    float _elasticity = 0.7f;

    void LaunchCurrencyAnimation(bool isHardCurrency, Engine::GameObject& origin);
    // Icons still flying.
    int IconsInFlight() const { return inFlight_; }

    void Awake() override;
    void OnDestroy() override;

  private:
    void LaunchIcon(const std::string& prefab, Engine::GameObject& origin,
                    Engine::GameObject* target, AudioCueSO* sound);
    void OnIconArrived(Engine::GameObject* icon, Engine::GameObject* target, AudioCueSO* sound);

    static Engine::SceneSingleton<CurrencyAnimation> instance_;
    Parts parts_;
    int inFlight_ = 0;
};

}  // namespace Velmora
