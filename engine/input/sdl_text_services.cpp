/*
 * Connects the engine's clipboard and text input interfaces to SDL's process-wide functions,
 * through one static instance of each that InstallSdlTextServices registers.
 */
#include "engine/input/sdl_text_services.hpp"

#include <SDL.h>

namespace Velmora::Engine {

std::string SdlClipboard::GetText() {
    char* text = SDL_GetClipboardText();
    if (!text) return {};
    std::string out(text);
    // SDL hands over ownership of the returned buffer, so it is copied first and then freed with
    // SDL's own function.
    SDL_free(text);
    return out;
}

void SdlClipboard::SetText(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

void SdlTextInputService::Begin(Rect rect, ContentType) {
    SDL_Rect area{static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.width),
                  static_cast<int>(rect.height)};
    SDL_SetTextInputRect(&area);
    SDL_StartTextInput();
}

void SdlTextInputService::End() {
    SDL_StopTextInput();
}

void InstallSdlTextServices() {
    // Static, so the registered pointers stay valid after this function returns.
    static SdlClipboard clipboard;
    static SdlTextInputService service;
    Clipboard::SetCurrent(&clipboard);
    TextInputService::SetCurrent(&service);
    // SDL starts text input with the video subsystem; a field starts it when focused.
    SDL_StopTextInput();
}

}  // namespace Velmora::Engine
