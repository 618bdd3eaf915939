/*
 * Measures the UI on a long scrolling list (layout refresh with a hit test, and drawing) and the
 * parsing and layout of rich text. The list benchmarks build a ListScene, which connects its own
 * renderer to the shared UiSystem and disconnects it when destroyed, so only one may exist at a
 * time. The text benchmarks need no scene: they run the same sample through two renderers' text
 * measurers.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/virtual_clock.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_system.hpp"

namespace {

using namespace Velmora::Engine;

// A scroll view of 200 leaderboard rows (panel + rich-text label each) on a 1080 x 1920 screen.
struct ListScene {
    // Declared before the engine, so it is destroyed after it.
    NullRenderer renderer{{1080.0f, 1920.0f}};
    // Created before the constructor body runs, so the engine exists when the first game object is
    // made.
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(std::make_unique<VirtualClock>());

    ListScene() {
        UiSystem::Main().SetRenderer(&renderer);
        GameObject& canvas = UiFactory::CreateCanvas("Canvas");
        ScrollView& list = UiFactory::CreateVerticalScrollView("List", canvas, 10);
        list.GetGameObject().GetComponent<RectTransform>()->SetFixed({0.5f, 0.5f}, {1000, 1600});
        // At 90 units each, the rows alone need 200 * 90 = 18,000 units against a view 1,600 high,
        // so most of the list lies outside it.
        for (int i = 0; i < 200; ++i) {
            Image& row =
                UiFactory::CreatePanel("Row", list.Content()->GetGameObject(), Color::White(), 18);
            row.GetGameObject().GetComponent<RectTransform>()->SetFixed({0, 1}, {960, 90});
            UiFactory::CreateText("Label", row.GetGameObject(),
                                  "<b>#" + std::to_string(i + 1) + "</b> Player <sprite=4>" +
                                      std::to_string(1000 + i),
                                  38, Color::White());
        }
        // The first layout of the new tree happens here, outside the timed loops.
        UiSystem::Main().Refresh();
    }
    ~ListScene() {
        // The engine shuts down while the renderer is still connected; only then is the shared
        // pointer cleared.
        engine->Shutdown();
        UiSystem::Main().SetRenderer(nullptr);
    }
};

void BM_ScrollViewLayoutAndHitTest(benchmark::State& state) {
    ListScene scene;
    for (auto _ : state) {
        UiSystem::Main().Refresh();
        // The point is the centre of the 1080 x 1920 screen, which the list covers. Nothing
        // changes between iterations, so this is the cost of an unchanged list.
        benchmark::DoNotOptimize(UiSystem::Main().RaycastTop({540, 960}));
    }
    state.counters["graphics"] = static_cast<double>(UiSystem::Main().DrawnGraphicCount());
}
BENCHMARK(BM_ScrollViewLayoutAndHitTest)->Unit(benchmark::kMicrosecond);

void BM_ScrollViewFrameWithNullDraw(benchmark::State& state) {
    ListScene scene;
    for (auto _ : state) {
        scene.renderer.BeginFrame(Color::Black());
        UiSystem::Main().Draw(scene.renderer);
        scene.renderer.EndFrame();
    }
}
BENCHMARK(BM_ScrollViewFrameWithNullDraw)->Unit(benchmark::kMicrosecond);

// Repeats a 124-character phrase and cuts the result to exactly 2000. Sixteen copies make 1984,
// and the last 16 characters end after the closed bold tag, so no tag is cut in half.
std::string RichSample() {
    std::string text;
    while (text.size() < 2000) {
        text +=
            "Win <b>big</b> in <color=#FFC933>today's</color> tournament: <sprite=4>250 or "
            "<size=60>more</size> for the top ten players. ";
    }
    return text.substr(0, 2000);
}

void BM_RichTextLayoutFixedMetrics(benchmark::State& state) {
    NullRenderer renderer;
    TextMeasurer measure = RichText::MeasurerFor(renderer);
    std::string text = RichSample();
    for (auto _ : state) {
        // Parsing is inside the loop, so the time covers both parsing and layout.
        auto runs = RichText::Parse(text, {40.0f, false, Color::White(), ""});
        benchmark::DoNotOptimize(RichText::Layout(runs, 1000.0f, measure));
    }
    // Counts the whole sample, markup included: 2000 bytes per iteration.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RichTextLayoutFixedMetrics)->Unit(benchmark::kMicrosecond);

void BM_RichTextLayoutFontMetrics(benchmark::State& state) {
    // The size hardly matters, as the renderer only supplies text measurements and nothing is
    // drawn.
    auto renderer = SdlRenderer::CreateOffscreen(64, 64);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    TextMeasurer measure = RichText::MeasurerFor(*renderer);
    std::string text = RichSample();
    for (auto _ : state) {
        auto runs = RichText::Parse(text, {40.0f, false, Color::White(), ""});
        benchmark::DoNotOptimize(RichText::Layout(runs, 1000.0f, measure));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RichTextLayoutFontMetrics)->Unit(benchmark::kMicrosecond);

}  // namespace
