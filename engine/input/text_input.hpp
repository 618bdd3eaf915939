#pragma once

#include <string>
#include <vector>

namespace Velmora::Engine {

// Typed text for the focused input field, from the keyboard (SDL text events) or the injector.
struct TextEvent {
    enum class Kind { Insert, Backspace, Submit };
    Kind kind = Kind::Insert;
    std::string text;  // UTF-8, for Insert
};

// Collects text events; BeginFrame hands the ones queued so far to this frame.
class TextInput {
  public:
    static TextInput& Main();

    void Enqueue(TextEvent event) { queue_.push_back(std::move(event)); }
    // Platform-events phase: what was queued becomes this frame's events.
    void BeginFrame();
    const std::vector<TextEvent>& FrameEvents() const { return frame_; }

    // Whether a field has the focus (the platform shows its keyboard and sends text).
    bool IsWanted() const { return wanted_; }
    void SetWanted(bool wanted) { wanted_ = wanted; }

    void Reset();

  private:
    std::vector<TextEvent> queue_;
    std::vector<TextEvent> frame_;
    bool wanted_ = false;
};

}  // namespace Velmora::Engine
