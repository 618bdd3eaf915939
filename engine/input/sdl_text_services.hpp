#pragma once

#include "engine/input/clipboard.hpp"
#include "engine/input/text_input_service.hpp"

namespace Velmora::Engine {

// The system clipboard.
class SdlClipboard : public Clipboard {
  public:
    std::string GetText() override;
    void SetText(const std::string& text) override;
};

// SDL_StartTextInput with the field's rectangle for the input method; where SDL reports a
// screen keyboard, starting text input shows it.
class SdlTextInputService : public TextInputService {
  public:
    void Begin(Rect rect, ContentType type) override;
    void End() override;
};

// Makes the SDL clipboard and text input current for the process.
void InstallSdlTextServices();

}  // namespace Velmora::Engine
