#pragma once

#include <string>
#include <vector>

namespace Velmora::Engine {

// The editing keys an input field reads.
enum class TextKey { Left, Right, Home, End, Backspace, Delete, Tab, Enter, Escape, A, C, X, V };

// Bits of TextEvent::modifiers.
enum TextModifier : unsigned { kNoModifier = 0, kShiftModifier = 1, kCtrlModifier = 2 };

// Typed text for the focused input field, from the keyboard (SDL text events) or the injector.
struct TextEvent {
    // Insert: committed UTF-8 text. Key: an editing key with modifiers. Compose: the input
    // method's uncommitted text (empty when the composition ends), cursor in code points.
    enum class Kind { Insert, Key, Compose };
    Kind kind = Kind::Insert;
    std::string text;
    TextKey key = TextKey::Enter;
    unsigned modifiers = kNoModifier;
    int cursor = 0;

    static TextEvent Typed(std::string text) { return {Kind::Insert, std::move(text)}; }
    static TextEvent Pressed(TextKey key, unsigned modifiers = kNoModifier) {
        return {Kind::Key, {}, key, modifiers};
    }
    static TextEvent Composing(std::string text, int cursor) {
        return {Kind::Compose, std::move(text), TextKey::Enter, kNoModifier, cursor};
    }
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
