/*
 * Plays injected taps and swipes against small UI trees and compares the handler calls with an
 * expected log. A typical test builds a canvas and boxes, attaches handlers through Record, runs a
 * frame so that a layout exists, queues input on the injector and lets RunInput play it. The
 * handlers of a test write to one shared log, so a single comparison checks both which element was
 * hit and in which order the events came. Boxes are placed by their centre, and the positions fit
 * a screen of 1080 by 1920.
 */
#include "engine/ui/event_system.hpp"

#include <utility>

#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "tests/engine/ui/ui_test_fixture.hpp"

namespace Velmora::Engine::Testing {
namespace {

using Log = std::vector<std::string>;

class EventSystemTest : public UiFixture {
  protected:
    // Entries of the handler read name:event, such as front:down, so the name is what tells the
    // elements apart in the log.
    RecordingHandler& Record(Image& image, const std::string& name) {
        return image.GetGameObject().AddComponent<RecordingHandler>(name, log);
    }
    Log log;
};

TEST_F(EventSystemTest, TopMostHitWinsBySiblingOrderAndCanvasSortingOrder) {
    // Created first but with the higher sorting order, so creation order and drawing order
    // disagree and the test can tell which one decides.
    GameObject& high = UiFactory::CreateCanvas("High", 5);
    GameObject& low = UiFactory::CreateCanvas("Low", 0);  // created later, drawn earlier
    Record(Box(low, "under", {540, 960}, {400, 400}), "low");
    Record(Box(high, "back", {540, 960}, {400, 400}), "back");
    Record(Box(high, "front", {540, 960}, {100, 100}), "front");
    Frames();

    injector.Tap({540, 960});
    RunInput();
    // front starts at 540 - 50 = 490 and back at 540 - 200 = 340, so x = 400 hits back alone on
    // this canvas.
    injector.Tap({400, 960});  // outside "front", inside "back"
    RunInput();
    // At -1 this canvas falls below Low, which has 0, so the same centre point now belongs to the
    // other canvas.
    high.GetComponent<Canvas>()->SetSortingOrder(-1);
    injector.Tap({540, 960});
    RunInput();
    // Each tap lands on a different object, so each click is counted as a first one.
    EXPECT_EQ(log, (Log{"front:down", "front:up", "front:click1", "back:down", "back:up",
                        "back:click1", "low:down", "low:up", "low:click1"}));
}

// Moves its element to a new anchored position in its first Update.
class MoveInUpdate : public Component {
  public:
    explicit MoveInUpdate(Vector2 to) : to_(to) {}
    void Update() override {
        // exchange returns the old flag: the first Update gets past this line and sets it, later
        // ones stop here. The move thus happens once, in the middle of a frame.
        if (std::exchange(moved_, true)) return;
        GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition(to_);
    }

  private:
    Vector2 to_;
    bool moved_ = false;
};

// Headless, with no picture due: a frame lays out again at its end only while the gate asks
// for it, and the next frame's event pass lays out before it hit-tests, so taps land alike.
TEST_F(EventSystemTest, AFrameThatDrawsNothingLaysOutAtItsEndOnlyForAReader) {
    UiSystem::Main().SetDrawGate([] { return false; });
    GameObject& canvas = UiFactory::CreateCanvas("Canvas");
    // Both rounds do the same steps; they differ in the position read after the move, while the
    // taps must give the same events.
    for (bool reader : {true, false}) {
        const std::string name = reader ? "read" : "unread";
        Image& box = Box(canvas, name, {300, 960}, {200, 200});
        Record(box, name);
        // The flag is captured by copy, because the gate stays installed after this round's
        // variable is gone.
        UiSystem::Main().SetFrameEndLayoutGate([reader] { return reader; });
        Frames();
        box.GetGameObject().AddComponent<MoveInUpdate>(Vector2{800, 960});
        Frames();
        const Vector2 at = box.GetGameObject().GetComponent<RectTransform>()->CanvasPosition();
        // With a reader the move is laid out at the end of the frame and reads 800; without one
        // the position is still the 300 of the earlier layout.
        EXPECT_EQ(at.x, reader ? 800.0f : 300.0f) << name;
        // The box covers x from 700 to 900 once it is laid out again, so this tap hits only if the
        // event pass does that first.
        injector.Tap({800, 960});
        RunInput();
        // The second round puts its box on the same spot, so the finished one is hidden to keep it
        // out of the way.
        box.GetGameObject().SetActive(false);
    }
    // The gates sit in the UiSystem reached through Main, not in this test, so they are taken out
    // again.
    UiSystem::Main().SetFrameEndLayoutGate({});
    UiSystem::Main().SetDrawGate({});
    EXPECT_EQ(log, (Log{"read:down", "read:up", "read:click1", "unread:down", "unread:up",
                        "unread:click1"}));
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestHandlingAncestor) {
    GameObject& canvas = UiFactory::CreateCanvas("Canvas");
    Image& parent = Box(canvas, "parent", {540, 960}, {400, 400});
    Record(parent, "parent");
    // The child has an image but no handler, so a tap that hits it has to climb to the parent to
    // be logged.
    Image& child = UiFactory::CreateImage("child", parent.GetGameObject(), Color::White());
    (void)child;
    Frames();
    injector.Tap({540, 960});
    RunInput();
    EXPECT_EQ(log, (Log{"parent:down", "parent:up", "parent:click1"}));
}

TEST_F(EventSystemTest, OpacityGroupsBlockOrPassAndDisableInteraction) {
    GameObject& canvas = UiFactory::CreateCanvas("Canvas");
    Button& button = UiFactory::CreateButton("Play", canvas, "Play", Color::White());
    int clicks = 0;
    button.OnClick().AddListener([&] { ++clicks; });
    // Created after the button and therefore drawn above it, which puts it first in line for the
    // tap.
    Image& overlay = UiFactory::CreateImage("Overlay", canvas, {0, 0, 0, 0.5f});
    auto& group = overlay.GetGameObject().AddComponent<OpacityGroup>();
    Frames();

    injector.Tap({540, 960});
    RunInput();
    EXPECT_EQ(clicks, 0) << "a blocking overlay catches the tap";

    group.SetBlocksInput(false);
    injector.Tap({540, 960});
    RunInput();
    EXPECT_EQ(clicks, 1) << "a non-blocking overlay lets it through";

    // The overlay still lets taps through, so if this tap has no effect, the button's own group is
    // the reason.
    auto& buttonGroup = button.GetGameObject().AddComponent<OpacityGroup>();
    buttonGroup.SetInteractable(false);
    injector.Tap({540, 960});
    RunInput();
    EXPECT_EQ(clicks, 1) << "a non-interactable group disables the button";
    // A direct call involves no hit test, so the button itself has to respect the group.
    button.Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, DisabledClickReceiverStopsTheWholeCanvas) {
    GameObject& canvas = UiFactory::CreateCanvas("Canvas");
    Record(Box(canvas, "box", {540, 960}, {200, 200}), "box");
    // The box is still there under the tap; without its canvas's receiver nothing on that canvas
    // can be hit.
    canvas.GetComponent<ClickReceiver>()->SetEnabled(false);
    Frames();
    injector.Tap({540, 960});
    RunInput();
    EXPECT_TRUE(log.empty());
}

TEST_F(EventSystemTest, ClickCountCountsQuickPressesOnTheSameObject) {
    GameObject& canvas = UiFactory::CreateCanvas("Canvas");
    Record(Box(canvas, "a", {300, 960}, {200, 200}), "a");
    Record(Box(canvas, "b", {800, 960}, {200, 200}), "b");
    Frames();
    injector.Tap({300, 960});
    injector.Tap({300, 960});  // two frames later: well within 0.3 s
    RunInput();
    // This is longer than the 0.3 s limit, so the next tap on a starts again at click1.
    Frames(30);  // half a second passes
    injector.Tap({300, 960});
    injector.Tap({800, 960});  // quick, but another object
    RunInput();
    Log clicks;
    // Down and up entries are left out here, as the count is found at the end of the click entries
    // alone.
    for (const std::string& e : log)
        if (e.find(":click") != std::string::npos) clicks.push_back(e);
    EXPECT_EQ(clicks, (Log{"a:click1", "a:click2", "a:click1", "b:click1"}));
}

TEST_F(EventSystemTest, DragAndDropRunsUpThenClickThenDropThenEndDrag) {
    GameObject& canvas = UiFactory::CreateCanvas("Canvas");
    Record(Box(canvas, "zone", {800, 960}, {300, 300}), "zone");
    // The card spans x from 200 to 400 and the zone from 650 to 950, so press and release fall on
    // different elements.
    Image& card = Box(canvas, "card", {300, 960}, {200, 200});
    Record(card, "card");
    // The dragged card stops catching events, so the drop lands on what lies under it.
    struct StopCatching : Component, BeginDragHandler {
        Image* image;
        explicit StopCatching(Image* i) : image(i) {}
        // Runs when the drag begins, which is before the release looks for a drop target.
        void OnBeginDrag(PointerEventData&) override { image->SetRaycastTarget(false); }
    };
    card.GetGameObject().AddComponent<StopCatching>(&card);
    Frames();

    injector.Swipe({300, 960}, {800, 960}, 5);
    RunInput();
    // There is no click entry, as the press began on the card and ended over the zone. The drop
    // comes before enddrag, so a drop handler runs while the drag has not yet been closed.
    EXPECT_EQ(log, (Log{"card:down", "card:begindrag", "card:drag", "card:up", "zone:drop",
                        "card:enddrag"}));
}

TEST_F(EventSystemTest, DragTakenByAnAncestorCancelsTheChildsClick) {
    GameObject& canvas = UiFactory::CreateCanvas("Canvas");
    Image& list = Box(canvas, "list", {540, 960}, {600, 600});
    // Takes drags but no presses, so it competes with the row for the gesture and not for the
    // press itself.
    struct DragOnly : Component, BeginDragHandler, DragHandler, EndDragHandler {
        Log& log;
        explicit DragOnly(Log& l) : log(l) {}
        void OnBeginDrag(PointerEventData&) override { log.push_back("list:begindrag"); }
        // Logs nothing, so the expected log does not depend on how many drag events the swipe
        // produces.
        void OnDrag(PointerEventData&) override {}
        void OnEndDrag(PointerEventData&) override { log.push_back("list:enddrag"); }
    };
    list.GetGameObject().AddComponent<DragOnly>(log);
    Image& row = UiFactory::CreateImage("row", list.GetGameObject(), Color::White());
    // Takes presses but no drags, so a drag that starts on the row has to climb to the list.
    struct PressOnly : Component, PointerDownHandler, PointerUpHandler, PointerClickHandler {
        Log& log;
        explicit PressOnly(Log& l) : log(l) {}
        void OnPointerDown(PointerEventData&) override { log.push_back("row:down"); }
        void OnPointerUp(PointerEventData&) override { log.push_back("row:up"); }
        void OnPointerClick(PointerEventData&) override { log.push_back("row:click"); }
    };
    row.GetGameObject().AddComponent<PressOnly>(log);
    Frames();
    injector.Swipe({540, 900}, {540, 1000}, 4);
    RunInput();
    // The row still gets its up, to match its down, but no click once the list has taken the drag.
    EXPECT_EQ(log, (Log{"row:down", "list:begindrag", "row:up", "list:enddrag"}));
}

TEST_F(EventSystemTest, MasksCutHitsOutsideTheirRectangle) {
    GameObject& canvas = UiFactory::CreateCanvas("Canvas");
    Image& viewport = Box(canvas, "viewport", {540, 960}, {200, 200});
    // The viewport's own image must not catch the taps, so that inner is the one element that can
    // answer them.
    viewport.SetRaycastTarget(false);
    viewport.GetGameObject().AddComponent<Mask>();
    Image& inner = UiFactory::CreateImage("inner", viewport.GetGameObject(), Color::White());
    // inner reaches from y = 460 to 1460, while the mask lets through 860 to 1060.
    inner.GetGameObject().GetComponent<RectTransform>()->SetFixed({0.5f, 0.5f}, {1000, 1000});
    Record(inner, "inner");
    Frames();
    injector.Tap({540, 600});  // inside inner, outside the mask
    injector.Tap({540, 960});
    RunInput();
    EXPECT_EQ(log, (Log{"inner:down", "inner:up", "inner:click1"}));
}

TEST_F(EventSystemTest, NestedCanvasWithOwnReceiverRisesAboveAnOverlay) {
    GameObject& menu = UiFactory::CreateCanvas("Menu", 0);
    Image& highlighted = Box(menu, "highlighted", {300, 960}, {200, 200});
    Record(highlighted, "highlighted");
    Record(Box(menu, "other", {800, 960}, {200, 200}), "other");
    GameObject& overlay = UiFactory::CreateCanvas("Overlay", 10);
    // Covers the whole screen above the menu, so the first tap ends here although it aims at the
    // highlighted box.
    Record(Box(overlay, "dim", {540, 960}, {1080, 1920}), "dim");
    Frames();
    injector.Tap({300, 960});
    RunInput();
    // The button gets its own drawing layer and click receiver above the overlay.
    auto& layer = highlighted.GetGameObject().AddComponent<Canvas>();
    // With the override on, the nested canvas sorts by its own 20, above the overlay's 10, while
    // the menu around it stays at 0.
    layer.SetOverrideSorting(true);
    layer.SetSortingOrder(20);
    highlighted.GetGameObject().AddComponent<ClickReceiver>();
    Frames();
    injector.Tap({300, 960});
    injector.Tap({800, 960});
    RunInput();
    // The second tap of the last pair aims at other, which was not raised, so dim still catches
    // it.
    EXPECT_EQ(log, (Log{"dim:down", "dim:up", "dim:click1", "highlighted:down", "highlighted:up",
                        "highlighted:click1", "dim:down", "dim:up", "dim:click1"}));
}

TEST_F(EventSystemTest, WorldCanvasIsHitThroughItsCamera) {
    Camera camera;
    camera.SetScreenSize({1080, 1920});
    camera.SetOrthographicSize(5);
    camera.SetPosition({0, 0, -10});
    GameObject& board = UiFactory::CreateCanvas("Board");
    board.GetComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::World);
    board.GetComponent<Canvas>()->SetWorldCamera(&camera);
    // The board's centre is at x = 1 in the world, so the card's offset of -1 below puts the
    // card's centre at {0, 2}.
    board.GetTransform().SetPosition({1, 2, 0});
    board.GetComponent<RectTransform>()->SetFixed({0.5f, 0.5f}, {6, 8});
    Image& card = UiFactory::CreateImage("card", board, Color::White());
    card.GetGameObject().GetComponent<RectTransform>()->SetFixed({0.5f, 0.5f}, {1, 1.5f}, {-1, 0});
    Record(card, "card");
    Frames();
    Vector3 centre = camera.WorldToScreen({0, 2, 0});
    // This is the centre of the board. The card is 1 wide around x = 0 and ends at 0.5, so the
    // point lies on the board but beside the card, and its tap must leave no entry.
    Vector3 beside = camera.WorldToScreen({1, 2, 0});
    injector.Tap({beside.x, beside.y});
    injector.Tap({centre.x, centre.y});
    RunInput();
    EXPECT_EQ(log, (Log{"card:down", "card:up", "card:click1"}));
}

TEST_F(EventSystemTest, RaycastSkipsWhatWasDestroyedSinceTheLastPass) {
    GameObject& canvas = UiFactory::CreateCanvas("Canvas");
    Image& box = Box(canvas, "box", {540, 960}, {200, 200});
    Frames();
    Rect onScreen = UiSystem::Main().ScreenRectOf(*box.GetRect());
    // A side of 200 around {540, 960} starts at 540 - 100 = 440 and 960 - 100 = 860.
    EXPECT_EQ(onScreen, (Rect{440, 860, 200, 200}));
    EXPECT_EQ(UiSystem::Main().RaycastTop(onScreen.Center()), &box.GetGameObject());
    World::Destroy(box.GetGameObject());
    // No frame runs between the flush and the next query, so the raycast has to notice by itself
    // that the box is gone.
    World::FlushDestroys();
    EXPECT_EQ(UiSystem::Main().RaycastTop(onScreen.Center()), nullptr);
}

TEST_F(EventSystemTest, ButtonTintKeepsAColourSetFromOutside) {
    GameObject& canvas = UiFactory::CreateCanvas("Canvas");
    Button& button = UiFactory::CreateButton("Tab", canvas, "Tab", Color::White());
    Image* image = button.GetGameObject().GetComponent<Image>();
    Frames();
    image->SetColor({1, 0, 0, 1});  // a screen marks the selected tab
    // Gives the button two frames in which it could wrongly put its own colour back.
    Frames(2);
    EXPECT_EQ(image->GetColor(), (Color{1, 0, 0, 1}));
    button.SetInteractable(false);
    Frames();
    // Red gets darker and green stays 0, so the tint works on the colour set from outside; tinting
    // the original white would normally leave some green.
    EXPECT_LT(image->GetColor().r, 1.0f) << "disabled tint applies to the new colour";
    EXPECT_EQ(image->GetColor().g, 0.0f);
    button.SetInteractable(true);
    Frames();
    // The exact red has to return, not a colour worked out from the tinted one.
    EXPECT_EQ(image->GetColor(), (Color{1, 0, 0, 1}));
}

TEST_F(EventSystemTest, ButtonListenersCanBeReplacedAndRemoved) {
    GameObject& canvas = UiFactory::CreateCanvas("Canvas");
    Button& button = UiFactory::CreateButton("B", canvas, "B", Color::White());
    Log calls;
    // The returned id is what RemoveListener needs later; the second listener is never removed
    // singly, so its id is dropped.
    int first = button.OnClick().AddListener([&] { calls.push_back("first"); });
    button.OnClick().AddListener([&] { calls.push_back("second"); });
    button.Click();
    button.OnClick().RemoveListener(first);
    button.Click();
    button.OnClick().ReplaceListeners([&] { calls.push_back("third"); });
    button.Click();
    button.SetInteractable(false);
    button.Click();
    // The first click calls both listeners, the next just second, and after the replacement just
    // third. The last click finds the button disabled and adds nothing.
    EXPECT_EQ(calls, (Log{"first", "second", "second", "third"}));
}

}  // namespace
}  // namespace Velmora::Engine::Testing
