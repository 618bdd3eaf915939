// libFuzzer entry: any bytes as markup must parse and lay out without failing, and the
// layout's character count must match the parse's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/ui/rich_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Velmora::Engine;
    std::string_view markup(reinterpret_cast<const char*>(data), size);
    auto runs = RichText::Parse(markup, {});
    auto measure = [](std::string_view text, const RichStyle& style) {
        return Vector2{style.size * 0.5f * static_cast<float>(text.size()), style.size};
    };
    RichLayout layout = RichText::Layout(runs, 300.0f, measure, TextAlign::Center);
    if (layout.visibleLength != RichText::VisibleLength(runs)) std::abort();
    return 0;
}
