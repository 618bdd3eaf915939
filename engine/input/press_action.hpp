#pragma once

#include <functional>
#include <vector>

namespace Velmora::Engine {

// A touch press as games read it: held, pressed this frame, released this frame, and a
// "performed" notification for a tap (a press that ended within the maximum tap duration).
// A disabled action reads as not pressed and notifies nobody.
class PressAction {
  public:
    using Handler = std::function<void()>;

    void Enable() { enabled_ = true; }
    void Disable() { enabled_ = false; }
    bool IsEnabled() const { return enabled_; }

    bool IsPressed() const { return enabled_ && pressed_; }
    bool WasPressedThisFrame() const { return enabled_ && pressedThisFrame_; }
    bool WasReleasedThisFrame() const { return enabled_ && releasedThisFrame_; }

    // Returns an id for RemovePerformed. Handlers run in registration order.
    int AddPerformed(Handler handler);
    void RemovePerformed(int id);

    double MaxTapDuration() const { return maxTapDuration_; }
    void SetMaxTapDuration(double seconds) { maxTapDuration_ = seconds; }

    // Fed by the input system.
    void SetFrameState(bool pressed, bool pressedThisFrame, bool releasedThisFrame);
    void NotifyPerformed();

  private:
    struct Registration {
        int id;
        Handler handler;
    };
    bool enabled_ = false;
    bool pressed_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    double maxTapDuration_ = 0.2;
    int nextId_ = 1;
    std::vector<Registration> handlers_;
};

}  // namespace Velmora::Engine
