/*
 * Serves the installed clipboard, or a function-local in-memory one while none is set; the
 * installed pointer is borrowed, never deleted here.
 */
#include "engine/input/clipboard.hpp"

namespace Velmora::Engine {
namespace {

MemoryClipboard& Fallback() {
    static MemoryClipboard clipboard;
    return clipboard;
}

Clipboard* current = nullptr;

}  // namespace

Clipboard& Clipboard::Current() {
    return current ? *current : Fallback();
}

void Clipboard::SetCurrent(Clipboard* clipboard) {
    current = clipboard;
}

}  // namespace Velmora::Engine
