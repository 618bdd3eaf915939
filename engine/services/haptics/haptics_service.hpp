#pragma once

#include <string>
#include <vector>

namespace Velmora::Engine {

enum class HapticPreset {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

const char* HapticPresetName(HapticPreset preset);

// Vibration feedback. While disabled nothing is played.
class HapticsService {
  public:
    virtual ~HapticsService() = default;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() const = 0;
    virtual void PlayPreset(HapticPreset preset) = 0;
    // amplitude and frequency from 0 to 1.
    virtual void PlayConstant(float amplitude, float frequency, float seconds) = 0;

    // The device's service; a recording one that logs until another is set.
    static HapticsService& Current();
    // Not owned; null returns to the built-in one.
    static void SetCurrent(HapticsService* service);
};

// The desktop service: there is no motor, so each played effect is recorded (and
// logged unless quiet), which is what headless runs and tests look at. Turning it off or on
// is always logged.
class RecordingHapticsService : public HapticsService {
  public:
    explicit RecordingHapticsService(bool logEffects = true) : log_(logEffects) {}
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override { return enabled_; }
    void PlayPreset(HapticPreset preset) override;
    void PlayConstant(float amplitude, float frequency, float seconds) override;

    // "preset MediumImpact", "constant 0.5 0.5 0.2", in play order.
    const std::vector<std::string>& Played() const { return played_; }
    void ClearPlayed() { played_.clear(); }

  private:
    void Record(std::string effect);
    bool enabled_ = true;
    bool log_;
    std::vector<std::string> played_;
};

}  // namespace Velmora::Engine
