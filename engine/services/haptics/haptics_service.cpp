/*
 * Routes haptic calls to the service set through SetCurrent, or to a built-in recorder while none
 * is set. The recorder turns each enabled effect into a line of text, and both play methods pass
 * through Record, which logs it if asked and keeps it in play order.
 */
#include "engine/services/haptics/haptics_service.hpp"

#include <cstdio>

#include "engine/log/log.hpp"

namespace Velmora::Engine {
namespace {

HapticsService*& CurrentService() {
    static HapticsService* current = nullptr;
    return current;
}

}  // namespace

const char* HapticPresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return "Selection";
        case HapticPreset::Success:
            return "Success";
        case HapticPreset::Warning:
            return "Warning";
        case HapticPreset::Failure:
            return "Failure";
        case HapticPreset::LightImpact:
            return "LightImpact";
        case HapticPreset::MediumImpact:
            return "MediumImpact";
        case HapticPreset::HeavyImpact:
            return "HeavyImpact";
        case HapticPreset::RigidImpact:
            return "RigidImpact";
        case HapticPreset::SoftImpact:
            return "SoftImpact";
    }
    // Reached just for a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

HapticsService& HapticsService::Current() {
    static RecordingHapticsService builtIn;
    HapticsService* current = CurrentService();
    return current ? *current : builtIn;
}

// The pointer is stored as given, so a service must be replaced or reset with null before it is
// destroyed.
void HapticsService::SetCurrent(HapticsService* service) {
    CurrentService() = service;
}

void RecordingHapticsService::SetEnabled(bool enabled) {
    // The switch is logged even when the effects are not: one line a change.
    if (enabled != enabled_) Log::Info(std::string("Haptics ") + (enabled ? "on" : "off"));
    enabled_ = enabled;
}

void RecordingHapticsService::PlayPreset(HapticPreset preset) {
    if (enabled_) Record(std::string("preset ") + HapticPresetName(preset));
}

void RecordingHapticsService::PlayConstant(float amplitude, float frequency, float seconds) {
    if (!enabled_) return;
    char text[64];
    // %g drops trailing zeros, so 0.5, 0.5 and 0.2 become "constant 0.5 0.5 0.2". Three floats
    // take at most 12 characters each, which fits the buffer.
    std::snprintf(text, sizeof text, "constant %g %g %g", amplitude, frequency, seconds);
    Record(text);
}

void RecordingHapticsService::Record(std::string effect) {
    // Logging comes first because the next line moves the text away.
    if (log_) Log::Info("Haptic " + effect);
    played_.push_back(std::move(effect));
}

}  // namespace Velmora::Engine
