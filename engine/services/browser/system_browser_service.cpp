/*
 * Hands the address to SDL and turns a refusal into a reason that is never empty, since empty
 * means opened.
 */
#include "engine/services/browser/system_browser_service.hpp"

#include <SDL.h>

namespace Velmora::Engine {

Task<std::string> SystemBrowserService::Open(std::string url) {
    if (SDL_OpenURL(url.c_str()) == 0) co_return std::string();
    const char* error = SDL_GetError();
    co_return std::string(error && *error ? error : "the browser did not open");
}

}  // namespace Velmora::Engine
