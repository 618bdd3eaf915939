#pragma once

#include <string>

namespace Velmora::Engine {

// The text clipboard input fields copy to and paste from. The current one is an in-memory
// clipboard (tests, headless runs, the injector's pastes) until the platform installs its own.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    virtual std::string GetText() = 0;
    virtual void SetText(const std::string& text) = 0;

    static Clipboard& Current();
    // Null restores the in-memory clipboard.
    static void SetCurrent(Clipboard* clipboard);
};

class MemoryClipboard : public Clipboard {
  public:
    std::string GetText() override { return text_; }
    void SetText(const std::string& text) override { text_ = text; }

  private:
    std::string text_;
};

}  // namespace Velmora::Engine
