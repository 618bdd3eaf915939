#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/virtual_clock.hpp"
#include "engine/input/input_injector.hpp"
#include "engine/input/input_system.hpp"
#include "engine/log/log.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pointer_handlers.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora::Engine::Testing {

// A real engine on a virtual clock with the UI installed on a 1080 x 1920 null screen, so
// canvas units equal screen pixels (canvas y up, screen y down).
class UiFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetStderrEnabled(false);
        InputSystem::Main().Reset();
        UiSystem::Main().SetRenderer(&renderer);
        UiSystem::Main().Events().Reset();
        engine = std::make_unique<Engine>(std::make_unique<VirtualClock>());
        UiSystem::Main().Install(*engine);
    }
    void TearDown() override {
        engine->Shutdown();
        engine.reset();
        UiSystem::Main().SetRenderer(nullptr);
        InputSystem::Main().Reset();
        Log::SetStderrEnabled(true);
    }
    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) engine->RunFrame();
    }
    // Queues the gesture and runs frames until the injector is done (and one more).
    void RunInput() {
        for (int i = 0; i < 200 && !injector.IsIdle(); ++i) Frames();
        Frames();
    }
    // An image of the given size whose centre is at the given screen point.
    static Image& Box(GameObject& parent, const std::string& name, Vector2 screenCenter,
                      Vector2 size) {
        Image& image = UiFactory::CreateImage(name, parent, Color::White());
        image.GetGameObject().GetComponent<RectTransform>()->SetFixed(
            {0, 0}, size, {screenCenter.x, 1920.0f - screenCenter.y});
        return image;
    }

    NullRenderer renderer{{1080.0f, 1920.0f}};
    std::unique_ptr<Engine> engine;
    InputInjector injector;
};

// Writes each pointer event it receives as "<name>:<event>" into a shared log.
class RecordingHandler : public Component,
                         public PointerDownHandler,
                         public PointerUpHandler,
                         public PointerClickHandler,
                         public BeginDragHandler,
                         public DragHandler,
                         public EndDragHandler,
                         public DropHandler {
  public:
    RecordingHandler(std::string name, std::vector<std::string>& log)
        : name_(std::move(name)), log_(log) {}
    void OnPointerDown(PointerEventData&) override { log_.push_back(name_ + ":down"); }
    void OnPointerUp(PointerEventData&) override { log_.push_back(name_ + ":up"); }
    void OnPointerClick(PointerEventData& d) override {
        log_.push_back(name_ + ":click" + std::to_string(d.clickCount));
    }
    void OnBeginDrag(PointerEventData&) override { log_.push_back(name_ + ":begindrag"); }
    void OnDrag(PointerEventData&) override {
        if (log_.empty() || log_.back() != name_ + ":drag") log_.push_back(name_ + ":drag");
    }
    void OnEndDrag(PointerEventData&) override { log_.push_back(name_ + ":enddrag"); }
    void OnDrop(PointerEventData&) override { log_.push_back(name_ + ":drop"); }

  private:
    std::string name_;
    std::vector<std::string>& log_;
};

}  // namespace Velmora::Engine::Testing
