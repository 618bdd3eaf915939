/*
 * Turns queued text events into one frame's batch; events arriving after BeginFrame wait for the
 * next call.
 */
#include "engine/input/text_input.hpp"

namespace Velmora::Engine {

TextInput& TextInput::Main() {
    static TextInput input;
    return input;
}

void TextInput::BeginFrame() {
    frame_ = std::move(queue_);
    queue_.clear();
}

void TextInput::Reset() {
    queue_.clear();
    frame_.clear();
    wanted_ = false;
}

}  // namespace Velmora::Engine
