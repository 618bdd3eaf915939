/*
 * Holds the process's current text input service as a pointer it does not own, so an installed
 * service must outlive its use or be replaced first.
 */
#include "engine/input/text_input_service.hpp"

namespace Velmora::Engine {
namespace {

TextInputService* current = nullptr;

}  // namespace

RecordingTextInputService& RecordingTextInputService::Default() {
    static RecordingTextInputService service;
    return service;
}

TextInputService& TextInputService::Current() {
    return current ? *current : RecordingTextInputService::Default();
}

void TextInputService::SetCurrent(TextInputService* service) {
    current = service;
}

}  // namespace Velmora::Engine
