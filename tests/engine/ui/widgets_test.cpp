/*
 * Drives the UI widgets with injected gestures, typed text and direct calls, then reads back their
 * geometry, text, state and events. The tests build objects through the factory or by adding
 * components, and run engine frames where layout, input or time has to take effect. Gestures are
 * given in screen pixels with y down and anchored positions in canvas units with y up, so a widget
 * anchored 300 above the centre is tapped at 960 - 300 = 660. One frame is 1/60 of a second of
 * virtual time, which is how frame counts turn into durations. Text input and localization are
 * process-wide objects that the fixture does not reset, so the tests using them do it themselves.
 */
#include <algorithm>

#include "engine/input/text_input.hpp"
#include "engine/tasks/task.hpp"
#include "engine/ui/animation_controller.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/localized_text.hpp"
#include "engine/ui/particle_effect.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/typewriter.hpp"
#include "tests/engine/ui/ui_test_fixture.hpp"

namespace Velmora::Engine::Testing {
namespace {

class WidgetTest : public UiFixture {
  protected:
    // A 600-high scroll view centred on the screen with `rows` rows of 100 and no gaps.
    ScrollView& List(int rows) {
        // The list brings its own canvas and covers y 660 to 1260 on the screen. Swipes in the
        // tests must start inside that band to grab it.
        GameObject& canvas = UiFactory::CreateCanvas("Canvas");
        ScrollView& scroll = UiFactory::CreateVerticalScrollView("List", canvas, 0.0f);
        scroll.GetGameObject().GetComponent<RectTransform>()->SetFixed({0.5f, 0.5f}, {800, 600});
        // With the padding cleared and a spacing of 0, the content height is exactly rows x 100.
        // The scroll distances expected by the tests depend on that.
        scroll.Content()->GetGameObject().GetComponent<VerticalLayoutGroup>()->SetPadding({});
        for (int i = 0; i < rows; ++i) {
            Image& row = UiFactory::CreateImage("Row" + std::to_string(i),
                                                scroll.Content()->GetGameObject(), Color::White());
            row.GetGameObject().GetComponent<RectTransform>()->SetFixed({0, 1}, {800, 100});
        }
        // The layout is worked out during a frame, so this one lets callers read sizes and
        // positions as soon as they have the list.
        Frames();
        return scroll;
    }
};

// A span keeps the element's pivot: the insets must hold for a corner pivot as for a centred one.
TEST_F(WidgetTest, ASpanFillsItsPartOfTheParentInsetWhateverThePivot) {
    GameObject& canvas = UiFactory::CreateCanvas("Canvas");
    for (Vector2 pivot : {Vector2{0.5f, 0.5f}, Vector2{0.0f, 1.0f}, Vector2{1.0f, 0.0f}}) {
        // Each pass makes a band of its own, so no pivot or inset is left over from the pass
        // before.
        GameObject& band = UiFactory::CreateRect("Band", canvas);
        auto* rect = band.GetComponent<RectTransform>();
        // The pivot is set before the call to Span, because the point is that Span respects a
        // pivot it finds already there.
        rect->SetPivot(pivot);
        UiFactory::Span(band, {0.0f, 0.5f}, {1.0f, 1.0f}, {40, 10}, {60, 20});
        Frames();
        Vector2 corners[4];
        rect->CanvasCorners(corners);
        // Taking the minimum and maximum over the four corners gives the edges without relying on
        // the order in which the corners are returned.
        float left = corners[0].x, right = corners[0].x, bottom = corners[0].y, top = corners[0].y;
        for (Vector2 c : corners) {
            left = std::min(left, c.x);
            right = std::max(right, c.x);
            bottom = std::min(bottom, c.y);
            top = std::max(top, c.y);
        }
        // The band is anchored to the upper half of the canvas, y 960 to 1920. Insets of 40 and 10
        // at the lower left and 60 and 20 at the upper right leave x 40 to 1020 and y 970 to 1900.
        EXPECT_FLOAT_EQ(left, 40.0f) << pivot.x << "," << pivot.y;
        EXPECT_FLOAT_EQ(right, 1080.0f - 60.0f) << pivot.x << "," << pivot.y;
        EXPECT_FLOAT_EQ(bottom, 960.0f + 10.0f) << pivot.x << "," << pivot.y;
        EXPECT_FLOAT_EQ(top, 1920.0f - 20.0f) << pivot.x << "," << pivot.y;
    }
}

// The content is 300 high in a view of 600, so this also covers content shorter than its viewport:
// the rows hang from the top edge, with tops at 1260, 1160 and 1060.
TEST_F(WidgetTest, VerticalLayoutStacksChildrenAndContentFitsThem) {
    ScrollView& scroll = List(3);
    RectTransform& content = *scroll.Content();
    EXPECT_FLOAT_EQ(content.Height(), 300.0f);
    float tops[3];
    for (int i = 0; i < 3; ++i) {
        auto* rect = content.GetGameObject().Child(i).GetComponent<RectTransform>();
        Vector2 corners[4];
        rect->CanvasCorners(corners);
        // Corner 2 lies on the top edge of the rectangle.
        tops[i] = corners[2].y;
        EXPECT_FLOAT_EQ(rect->Width(), 800.0f);
    }
    EXPECT_FLOAT_EQ(tops[0], 960.0f + 300.0f);  // the viewport's top edge
    EXPECT_FLOAT_EQ(tops[0] - tops[1], 100.0f);
    EXPECT_FLOAT_EQ(tops[1] - tops[2], 100.0f);
}

TEST_F(WidgetTest, GridLayoutFillsRowsLeftToRight) {
    GameObject& canvas = UiFactory::CreateCanvas("Canvas");
    GameObject& grid = UiFactory::CreateRect("Grid", canvas);
    // Centred on the canvas, the grid covers x 390 to 690 and y 810 to 1110. Its width holds
    // exactly three cells of 100, so the fourth has to wrap.
    grid.GetComponent<RectTransform>()->SetFixed({0.5f, 0.5f}, {300, 300});
    auto& layout = grid.AddComponent<GridLayoutGroup>();
    layout.SetCellSize({100, 50});
    layout.SetChildAlignment(ChildAlignment::UpperLeft);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 4; ++i)
        cells.push_back(UiFactory::CreateRect("c", grid).GetComponent<RectTransform>());
    Frames();
    // Cell 2 starts two cells to the right, at 390 + 200 = 590. Cell 3 is back at 390 and one cell
    // height lower, at 1110 - 50 = 1060.
    struct Expect {
        int index;
        float left, top;
    } expected[] = {{0, 390, 1110}, {2, 590, 1110}, {3, 390, 1060}};
    for (const Expect& e : expected) {
        Vector2 corners[4];
        cells[e.index]->CanvasCorners(corners);
        // Corner 3 is the top left one, so a single corner gives both values.
        EXPECT_FLOAT_EQ(corners[3].x, e.left) << e.index;
        EXPECT_FLOAT_EQ(corners[3].y, e.top) << e.index;
    }
}

TEST_F(WidgetTest, ScrollViewDragsAndClampsAtBothEnds) {
    ScrollView& scroll = List(20);  // 2000 of content in 600 of view
    // Without this the content would coast on after release, and the position would no longer
    // equal the distance dragged.
    scroll.SetInertia(false);
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1.0f);
    injector.Swipe({540, 1100}, {540, 800}, 6);  // upwards on screen: content moves up
    RunInput();
    EXPECT_NEAR(scroll.ContentPosition().y, 300.0f, 0.5f);
    // The content can travel 2000 - 600 = 1400. It stands at 300 and these two swipes ask for 500
    // and 1200 more, 2000 in total, so the clamp has to act.
    injector.Swipe({540, 1200}, {540, 700}, 6);
    injector.Swipe({540, 1200}, {540, 0}, 6);
    RunInput();
    EXPECT_NEAR(scroll.ContentPosition().y, 1400.0f, 0.5f) << "clamped at the bottom";
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 0.0f);
    // One swipe of 1200 could not cover the 1400 back to the top, hence two of them.
    injector.Swipe({540, 700}, {540, 1900}, 6);
    injector.Swipe({540, 700}, {540, 1900}, 6);
    RunInput();
    EXPECT_NEAR(scroll.ContentPosition().y, 0.0f, 0.5f) << "clamped at the top";
}

TEST_F(WidgetTest, ScrollViewKeepsMovingAfterAFlickThenStops) {
    // Forty rows leave 4000 - 600 = 3400 to travel, so a swipe of 300 ends far from the bottom and
    // the coasting has room to show.
    ScrollView& scroll = List(40);
    injector.Swipe({540, 1200}, {540, 900}, 3);
    RunInput();
    float released = scroll.ContentPosition().y;
    Frames(5);
    float later = scroll.ContentPosition().y;
    EXPECT_GT(later, released + 10.0f);
    // Ten seconds of virtual time. The velocity is compared with zero exactly, so it must really
    // reach zero and not just shrink towards it.
    Frames(600);
    EXPECT_EQ(scroll.Velocity().y, 0.0f);
    float stopped = scroll.ContentPosition().y;
    Frames(10);
    EXPECT_EQ(scroll.ContentPosition().y, stopped);
    scroll.ScrollToTop();
    EXPECT_NEAR(scroll.ContentPosition().y, 0.0f, 0.5f);
    // The same flick that moved the list before must now leave it where ScrollToTop put it.
    scroll.SetScrollingEnabled(false);
    injector.Swipe({540, 1200}, {540, 900}, 3);
    RunInput();
    EXPECT_NEAR(scroll.ContentPosition().y, 0.0f, 0.5f);
}

TEST_F(WidgetTest, SnapPositionBringsAChildToTheTop) {
    ScrollView& scroll = List(20);
    auto* row = scroll.Content()->GetGameObject().Child(5).GetComponent<RectTransform>();
    // Five rows of 100 plus half of row 5 make the 550. The call only returns a position; the test
    // compares it and does not scroll there.
    Vector2 snap = ScrollRectExtensions::GetSnapToPositionToBringChildIntoView(scroll, *row);
    // Row 5's pivot sits 550 below the content's top; the viewport is at its parent's centre.
    EXPECT_NEAR(snap.y, 550.0f, 0.5f);
}

TEST_F(WidgetTest, ToggleSliderAndDropdownFollowTaps) {
    GameObject& canvas = UiFactory::CreateCanvas("Canvas");
    Toggle& toggle = UiFactory::CreateToggle("T", canvas, "Sound", false);
    toggle.GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition({0, 600});
    Slider& slider = UiFactory::CreateSlider("S", canvas, 0.5f);
    slider.GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition({0, 300});
    Dropdown& dropdown = UiFactory::CreateDropdown("D", canvas, {"English", "Français", "Deutsch"});
    std::vector<std::string> events;
    // The three listeners write into one list, so the final comparison checks the order of the
    // events as well as that none came twice.
    toggle.OnValueChanged().AddListener([&](bool on) { events.push_back(on ? "on" : "off"); });
    slider.OnValueChanged().AddListener([&](float) { events.push_back("slider"); });
    dropdown.OnValueChanged().AddListener(
        [&](int i) { events.push_back("lang" + std::to_string(i)); });
    // The widgets need a frame to be laid out before a tap can be aimed at them.
    Frames();

    injector.Tap({540, 360});  // the toggle
    RunInput();
    EXPECT_TRUE(toggle.IsOn());
    injector.Tap({540 + 349, 660});  // the slider's right end
    RunInput();
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
    injector.Tap({540, 960});  // open the dropdown
    RunInput();
    ASSERT_TRUE(dropdown.IsExpanded());
    // Rows hang below the dropdown: row i is centred (i + 0.5) rows under its bottom edge.
    float rowHeight = UiFactory::Theme().controlHeight * 0.85f;
    // The list opens 8 units below the lower edge of the dropdown. Tapping 2.5 rows further down
    // hits the middle of row 2, the third language.
    float bottom = 960 + UiFactory::Theme().controlHeight / 2 + 8;
    injector.Tap({540, bottom + rowHeight * 2.5f});
    RunInput();
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(dropdown.Value(), 2);
    // These setters change the values silently. If one of them notified its listeners, the event
    // list at the end would have more than three entries.
    dropdown.SetValueWithoutNotify(0);
    toggle.SetIsOnWithoutNotify(false);
    slider.SetValueWithoutNotify(0.2f);
    injector.Tap({540, 960});  // open, then tap outside: closes without a change
    injector.Tap({100, 100});
    RunInput();
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(events, (std::vector<std::string>{"on", "slider", "lang2"}));
}

TEST_F(WidgetTest, InputFieldTakesTextOnlyWhileFocused) {
    // The fixture resets the input system but not this object, so text or focus from an earlier
    // test could otherwise leak in.
    TextInput::Main().Reset();
    GameObject& canvas = UiFactory::CreateCanvas("Canvas");
    InputField& email = UiFactory::CreateInputField("Email", canvas, "E-mail");
    InputField& password = UiFactory::CreateInputField("Password", canvas, "Password");
    password.GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition({0, -300});
    password.SetPasswordMask(true);
    password.SetCharacterLimit(4);
    std::vector<std::string> ended;
    email.OnEndEdit().AddListener([&](const std::string& t) { ended.push_back(t); });
    Frames();

    injector.TypeText("ignored");  // nothing focused yet
    // The text has to be delivered before the tap below, while no field has the focus yet.
    Frames(2);
    EXPECT_EQ(email.GetText(), "");
    injector.Tap({540, 960});
    RunInput();
    ASSERT_TRUE(email.IsFocused());
    EXPECT_TRUE(TextInput::Main().IsWanted());
    injector.TypeText("ana@velmora.test<b>");
    // Removes the closing bracket, leaving an unfinished tag as the text of the field.
    injector.PressBackspace();
    Frames(2);
    EXPECT_EQ(email.GetText(), "ana@velmora.test<b");
    auto* label = email.GetGameObject().FindChild("Text")->GetComponent<Text>();
    EXPECT_NE(RichText::PlainText(label->GetText()).find('<'), std::string::npos)
        << "typed markup is shown, not applied";
    // No run may come out bold: what the user types must not be able to style the label.
    for (const RichRun& run : RichText::Parse(label->GetText(), {})) EXPECT_FALSE(run.style.bold);

    injector.Tap({540, 1260});  // the password field: the email edit ends
    RunInput();
    EXPECT_FALSE(email.IsFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"ana@velmora.test<b"});
    injector.TypeText("secret");
    // Submitting ends the edit, so the field loses its focus without a tap elsewhere.
    injector.Submit();
    Frames(2);
    EXPECT_EQ(password.GetText(), "secr") << "the character limit holds";
    EXPECT_FALSE(password.IsFocused());
    auto* dots = password.GetGameObject().FindChild("Text")->GetComponent<Text>();
    // The label holds one mask character for each of the four letters kept, while GetText still
    // returns the letters themselves.
    EXPECT_EQ(dots->GetText(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    password.SetInteractable(false);
    injector.Tap({540, 1260});
    RunInput();
    EXPECT_FALSE(password.IsFocused());
}

TEST_F(WidgetTest, LocalizedTextFollowsTheSelectedLocaleWhileEnabled) {
    Localization& l10n = Localization::Main();
    // The expected strings come from the files loaded here, so the test stops at once if they
    // cannot be read.
    ASSERT_TRUE(l10n.Load(Localization::DefaultDirectory()));
    l10n.SelectCode("en");
    GameObject& canvas = UiFactory::CreateCanvas("Canvas");
    Text& text = UiFactory::CreateText("Age", canvas, "", 40, Color::White());
    auto& localized = text.GetGameObject().AddComponent<LocalizedText>();
    // The reference names a table and an entry, and the argument fills in the duration. No frame
    // is run in this test: the text must change within the calls themselves.
    localized.SetReference({"Menu_General", "Results_HoursAgo"}, {{"duration", "2"}});
    EXPECT_EQ(text.GetText(), "2 h ago");
    l10n.SelectCode("fr");
    EXPECT_EQ(text.GetText(), "il y a 2 h");
    text.GetGameObject().SetActive(false);
    l10n.SelectCode("en");
    EXPECT_EQ(text.GetText(), "il y a 2 h") << "a disabled text does not listen";
    text.GetGameObject().SetActive(true);
    EXPECT_EQ(text.GetText(), "2 h ago") << "refreshed when enabled again";
    // The selected locale is shared by the whole process, so it is cleared for the tests that
    // follow.
    l10n.ClearSelection();
}

TEST_F(WidgetTest, TypewriterTypesSkipsAndReportsShown) {
    GameObject& canvas = UiFactory::CreateCanvas("Canvas");
    Text& text = UiFactory::CreateText("Line", canvas, "", 40, Color::White());
    Typewriter& writer = text.GetGameObject().AddComponent<Typewriter>();
    writer.SetCharactersPerSecond(60);  // one a frame
    int shownCalls = 0;
    writer.SetOnShown([&] { ++shownCalls; });
    writer.Show("Hi <b>there</b><sprite=4>");
    Task<> shown = writer.Shown();
    // At one character a frame, three frames reveal "Hi" and the space after it.
    Frames(3);
    EXPECT_TRUE(writer.IsTyping());
    EXPECT_EQ(text.MaxVisibleCharacters(), 3);
    EXPECT_FALSE(shown.IsDone());
    writer.Skip();
    EXPECT_FALSE(writer.IsTyping());
    // -1 means that there is no limit, so the whole text shows.
    EXPECT_EQ(text.MaxVisibleCharacters(), -1);
    // The task is checked only after some frames, since a waiting task may need a frame to notice
    // the end of the typing.
    Frames(2);
    EXPECT_TRUE(shown.IsDone());
    writer.Show("ok");
    Frames(3);
    EXPECT_FALSE(writer.IsTyping());
    // One call came from Skip and one from "ok" reaching its end by itself: two characters in
    // three frames.
    EXPECT_EQ(shownCalls, 2);
}

TEST_F(WidgetTest, ParticlesReportStoppingOnceAfterTheLastParticle) {
    GameObject& canvas = UiFactory::CreateCanvas("Canvas");
    GameObject& object = UiFactory::CreateRect("Sparks", canvas);
    struct StopListener : Component {
        int stops = 0;
        void OnParticlesStopped() override { ++stops; }
    };
    // The listener sits on the same object as the effect, which is where the stop is reported,
    // besides the callback set below.
    auto& listener = object.AddComponent<StopListener>();
    auto& effect = object.AddComponent<ParticleEffect>();
    effect.GetSettings().duration = 0.1f;
    effect.GetSettings().rate = 0;
    effect.GetSettings().burst = 35;
    effect.GetSettings().lifetime = 0.5f;
    int callbacks = 0;
    effect.SetOnStopped([&] { ++callbacks; });
    effect.Play();
    // Play emits the burst at once; no frame has run yet.
    EXPECT_EQ(effect.ParticleCount(), 35u);
    // Ten frames are about 0.17 s: the duration of 0.1 s is over, but particles living 0.5 s are
    // still there, so the effect still counts as playing.
    Frames(10);
    EXPECT_TRUE(effect.IsPlaying());
    Frames(60);
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_EQ(listener.stops, 1);
    EXPECT_EQ(callbacks, 1);
    effect.Emit(3);
    // Removing the last particles by hand also counts as stopping, so the callback comes a second
    // time.
    effect.Clear();
    Frames();
    EXPECT_EQ(callbacks, 2);
}

TEST_F(WidgetTest, AnimatorFollowsTriggersAndExitTransitions) {
    GameObject& object = GameObject::Create("Runner");
    auto& animator = object.AddComponent<AnimationController>();
    // State names carry their layer before the dot. The transitions below name the target state
    // without its layer.
    animator.AddState("Base Layer.Run", 1.0f, true);
    animator.AddState("Base Layer.Jump", 0.5f, false);
    animator.AddState("Top Layer.Idle");
    animator.AddTriggerTransition("Base Layer", "Run", "isFalling", "Jump");
    animator.AddExitTransition("Base Layer.Jump", "Run");
    animator.SetTrigger("isFalling");
    Frames();
    EXPECT_EQ(animator.CurrentState()->state, "Jump");
    EXPECT_FALSE(animator.IsTriggerSet("isFalling")) << "used up by its transition";
    // Forty frames are about 0.67 s, longer than the 0.5 s of the jump, so its exit transition has
    // fired. The run loops and has no exit.
    Frames(40);
    EXPECT_EQ(animator.CurrentState()->state, "Run");
    // This state was never added, and the cross-fade still makes it current on its layer. Its time
    // is read before a frame runs, so it is exactly the 0.25 passed in.
    animator.CrossFade("Top Layer.Hit", 0.1f, 0.25f);
    EXPECT_EQ(animator.CurrentState("Top Layer")->state, "Hit");
    EXPECT_FLOAT_EQ(animator.CurrentState("Top Layer")->normalizedTime, 0.25f);
    // The history lists the states entered by a transition or a cross-fade, in order. The states
    // the layers started in are not part of it.
    EXPECT_EQ(animator.History(),
              (std::vector<std::string>{"Base Layer.Jump", "Base Layer.Run", "Top Layer.Hit"}));
}

}  // namespace
}  // namespace Velmora::Engine::Testing
