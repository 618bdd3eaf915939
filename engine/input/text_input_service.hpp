#pragma once

#include <vector>

#include "engine/render/rect.hpp"

namespace Velmora::Engine {

// What a field edits, so the platform can offer the right keyboard.
enum class ContentType { Standard, Email, Password, Pin };

// Starts and stops the platform's text input when a field gains and loses the focus. The
// current one records the calls (tests, headless runs) until the platform installs its own.
class TextInputService {
  public:
    virtual ~TextInputService() = default;
    // rect: the field on the screen, in pixels, for the input method's candidate window.
    virtual void Begin(Rect rect, ContentType type) = 0;
    virtual void End() = 0;

    static TextInputService& Current();
    // Null restores the recording service.
    static void SetCurrent(TextInputService* service);
};

class RecordingTextInputService : public TextInputService {
  public:
    struct Call {
        bool begin = false;
        Rect rect;
        ContentType type = ContentType::Standard;
    };
    void Begin(Rect rect, ContentType type) override { calls_.push_back({true, rect, type}); }
    void End() override { calls_.push_back({false, {}, ContentType::Standard}); }
    const std::vector<Call>& Calls() const { return calls_; }
    bool IsActive() const { return !calls_.empty() && calls_.back().begin; }
    void Clear() { calls_.clear(); }

    // The one the engine falls back to.
    static RecordingTextInputService& Default();

  private:
    std::vector<Call> calls_;
};

}  // namespace Velmora::Engine
