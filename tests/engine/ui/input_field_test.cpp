/*
 * Follows typed keys, pastes, compositions and taps through an input field to its text, caret,
 * selection, scrolling and calls to the platform text input. SetUp resets the shared input state,
 * Field creates a field, Focus taps it, and Apply queues text events and runs frames. A field must
 * be focused before Apply, because the events carry no target. The caret is counted in code points
 * but the selection ends are byte offsets, so characters of two to four bytes are mixed in to
 * expose any confusion of the two.
 */
#include "engine/ui/input_field.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/clipboard.hpp"
#include "engine/input/text_input.hpp"
#include "engine/input/text_input_service.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "tests/engine/ui/ui_test_fixture.hpp"

namespace Velmora::Engine::Testing {
namespace {

// Two-byte "é", three-byte "€" and four-byte "😀" beside ASCII.
const std::string kE = "\xC3\xA9";
const std::string kEuro = "\xE2\x82\xAC";
const std::string kSmile = "\xF0\x9F\x98\x80";

class InputFieldTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Text input, the recording service and the clipboard are reached through static accessors
        // and outlive a single test, so each is emptied before the next one.
        TextInput::Main().Reset();
        RecordingTextInputService::Default().Clear();
        Clipboard::Current().SetText("");
        canvas = &UiFactory::CreateCanvas("Canvas");
    }
    // A field centred at screen y, focused by a tap.
    InputField& Field(const std::string& name, float screenY = 960.0f) {
        // This just creates and places the field; giving it the focus takes a separate call to
        // Focus with the same screen y.
        InputField& field = UiFactory::CreateInputField(name, *canvas, name);
        // Anchored y is measured from the middle of the screen and runs the other way, so screen y
        // 400 becomes 960 - 400 = 560 and 960 becomes 0.
        field.GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition(
            {0, 960.0f - screenY});
        // The field needs a layout before a tap can hit it.
        Frames();
        return field;
    }
    void Focus(InputField& field, float screenY = 960.0f) {
        injector.Tap({880, screenY});  // right of any text: the caret goes to the end
        RunInput();
        // A failed ASSERT leaves this helper and not the calling test, which then goes on with the
        // failure recorded.
        ASSERT_TRUE(field.IsFocused());
    }
    void Apply(const std::vector<TextEvent>& events) {
        // The whole sequence is queued before a frame runs, so the field gets it as one burst and
        // has to keep its order.
        for (const TextEvent& event : events) TextInput::Main().Enqueue(event);
        Frames(2);
    }
    GameObject* canvas = nullptr;
};

TextEvent Key(TextKey key, unsigned modifiers = kNoModifier) {
    return TextEvent::Pressed(key, modifiers);
}
TextEvent Type(const std::string& text) {
    return TextEvent::Typed(text);
}

TEST_F(InputFieldTest, KeySequencesEditByCodePoint) {
    struct Case {
        const char* name;
        std::vector<TextEvent> events;
        std::string text;
        // Caret and selection are given in code points here, and an equal start and end mean that
        // nothing is selected.
        int caret;
        int selectionStart;
        int selectionEnd;
    };
    const unsigned shift = kShiftModifier, ctrl = kCtrlModifier;
    // In the case of the four-byte point, typing puts the caret at 2, two steps left bring it to
    // 0, and x goes in front and leaves it at 1. The control character literal is written in two
    // pieces because the letter c is a hex digit and would be read as part of the escape before
    // it.
    std::vector<Case> cases = {
        {"typing appends", {Type("ab" + kE)}, "ab" + kE, 3, 3, 3},
        {"insert at the caret",
         {Type("ac"), Key(TextKey::Left), Type(kSmile)},
         "a" + kSmile + "c",
         2,
         2,
         2},
        {"left over a four-byte point",
         {Type("a" + kSmile), Key(TextKey::Left), Key(TextKey::Left), Type("x")},
         "xa" + kSmile,
         1,
         1,
         1},
        {"home and end",
         {Type("bc"), Key(TextKey::Home), Type("a"), Key(TextKey::End), Type("d")},
         "abcd",
         4,
         4,
         4},
        {"backspace removes one code point",
         {Type("a" + kEuro + kSmile), Key(TextKey::Backspace)},
         "a" + kEuro,
         2,
         2,
         2},
        {"delete removes the point after",
         {Type(kE + kEuro), Key(TextKey::Home), Key(TextKey::Delete)},
         kEuro,
         0,
         0,
         0},
        {"shift extends, typing replaces",
         {Type("abcd"), Key(TextKey::Left, shift), Key(TextKey::Left, shift), Type(kE)},
         "ab" + kE,
         3,
         3,
         3},
        {"a selection backwards", {Type("abcd"), Key(TextKey::Left, shift)}, "abcd", 3, 3, 4},
        {"left collapses a selection to its start",
         {Type("abcd"), Key(TextKey::Home, shift), Key(TextKey::Left)},
         "abcd",
         0,
         0,
         0},
        {"ctrl+a then backspace empties",
         {Type(kSmile + "b"), Key(TextKey::A, ctrl), Key(TextKey::Backspace)},
         "",
         0,
         0,
         0},
        {"control characters are dropped",
         {Type("a\tb\x01\x7F"
               "c\n")},
         "abc",
         3,
         3,
         3},
        {"cut then paste moves text",
         {Type("abc"), Key(TextKey::Left, shift), Key(TextKey::X, ctrl), Key(TextKey::Home),
          Key(TextKey::V, ctrl)},
         "cab",
         1,
         1,
         1},
        {"a letter key without ctrl does nothing", {Type("ab"), Key(TextKey::A)}, "ab", 2, 2, 2},
    };
    InputField& field = Field("Field");
    for (const Case& c : cases) {
        // One field serves all the cases, so it is emptied before each one and loses the focus
        // after it.
        field.SetTextWithoutNotify("");
        Focus(field);
        Apply(c.events);
        EXPECT_EQ(field.GetText(), c.text) << c.name;
        const TextEditBuffer& edit = field.Edit();
        EXPECT_EQ(edit.CaretIndex(), c.caret) << c.name;
        // Cutting the text at the byte offset and counting the piece turns bytes into code points:
        // at the end of the first case, offset 4 becomes 3.
        EXPECT_EQ(TextEditBuffer::CountCodePoints(field.GetText().substr(0, edit.SelectionStart())),
                  c.selectionStart)
            << c.name;
        EXPECT_EQ(TextEditBuffer::CountCodePoints(field.GetText().substr(0, edit.SelectionEnd())),
                  c.selectionEnd)
            << c.name;
        field.DeactivateInputField();
    }
}

TEST_F(InputFieldTest, PasteIsFilteredAndCutAtTheLimit) {
    InputField& field = Field("Field");
    field.SetCharacterLimit(5);
    Focus(field);
    // Without the line end and the tab, seven code points remain, of which the limit keeps five.
    // The dropped characters must not use up room.
    injector.Paste("ab\r\n" + kSmile + "\tcdef");
    Frames(2);
    EXPECT_EQ(field.GetText(), "ab" + kSmile + "cd");
    injector.Paste("more");
    Frames(2);
    EXPECT_EQ(field.GetText(), "ab" + kSmile + "cd") << "full: nothing more goes in";

    InputField& other = Field("Other", 1400);
    Focus(other, 1400);
    // The check below needs more pasted characters than the default limit allows.
    injector.Paste(std::string(300, 'x'));
    Frames(2);
    EXPECT_EQ(TextEditBuffer::CountCodePoints(other.GetText()), InputField::kDefaultCharacterLimit);
}

TEST_F(InputFieldTest, AMaskedFieldNeverGivesItsTextAway) {
    InputField& field = Field("Password");
    field.SetContentType(ContentType::Password);
    Focus(field);
    // A known text on the clipboard shows whether copy or cut has written anything to it.
    Clipboard::Current().SetText("before");
    Apply({Type("S3cret!" + kE), Key(TextKey::A, kCtrlModifier), Key(TextKey::C, kCtrlModifier),
           Key(TextKey::X, kCtrlModifier)});
    EXPECT_EQ(Clipboard::Current().GetText(), "before");
    EXPECT_EQ(field.GetText(), "S3cret!" + kE) << "cut does not delete what it cannot copy";
    field.DeactivateInputField();
    auto* label = field.GetGameObject().FindChild("Text")->GetComponent<Text>();
    std::string dots;
    // The password has 8 code points but 9 bytes, so counting bytes would give one dot too many.
    for (int i = 0; i < 8; ++i) dots += "\xE2\x80\xA2";
    EXPECT_EQ(label->GetText(), dots) << "one dot per code point";
    field.SetPasswordMask(false);
    // No frame runs after the mask is switched off, so the label must already be up to date when
    // it is read.
    EXPECT_EQ(label->GetText(), "S3cret!" + kE);
}

TEST_F(InputFieldTest, CompositionStaysOutOfTheTextUntilCommitted) {
    InputField& field = Field("Field");
    std::vector<std::string> changes;
    // Collects each change notification, so that a composition reported as a change would show up
    // as an extra entry.
    field.OnValueChanged().AddListener([&](const std::string& t) { changes.push_back(t); });
    Focus(field);
    Apply({Type("a")});
    injector.Compose("ni", 2);
    Frames(2);
    EXPECT_EQ(field.GetText(), "a");
    EXPECT_EQ(field.CompositionText(), "ni");
    auto* label = field.GetGameObject().FindChild("Text")->GetComponent<Text>();
    EXPECT_NE(label->GetText().find("ni"), std::string::npos) << "the composition is drawn";
    // The commit comes as two events: the final text as typed input, then an empty composition
    // that clears the pending one.
    Apply({Type(kEuro), TextEvent::Composing("", 0)});
    EXPECT_EQ(field.GetText(), "a" + kEuro);
    EXPECT_EQ(field.CompositionText(), "");
    EXPECT_EQ(changes, (std::vector<std::string>{"a", "a" + kEuro}));

    injector.Compose("ka", 2);
    Frames(2);
    field.DeactivateInputField();
    EXPECT_EQ(field.CompositionText(), "") << "a blur drops the composition";
    EXPECT_EQ(field.GetText(), "a" + kEuro);
}

TEST_F(InputFieldTest, APinTakesSixDigitsTypedOrPasted) {
    InputField& pin = Field("Pin");
    pin.SetContentType(ContentType::Pin);
    Focus(pin);
    // The letter and the space are dropped, which leaves 123.
    Apply({Type("1a2 3"), TextEvent::Typed("\xEF\xBC\x94")});  // a full-width 4 is no digit
    EXPECT_EQ(pin.GetText(), "123");
    // Filtering gives 456789, but three digits are already in and three places are left, so just
    // 456 is taken.
    injector.Paste(" 45-6789 ");
    Frames(2);
    EXPECT_EQ(pin.GetText(), "123456");
    // A pin stays readable: its content type does not switch the mask on, while Password above
    // does.
    EXPECT_FALSE(pin.PasswordMask());
}

TEST_F(InputFieldTest, APressPlacesTheCaretADragSelectsADoubleTapSelectsAll) {
    InputField& field = Field("Field");
    field.SetTextWithoutNotify("abcdef");
    Frames();
    auto* text = field.GetGameObject().FindChild("Text")->GetComponent<Text>();
    Rect area = UiSystem::Main().ScreenRectOf(*text->GetGameObject().GetComponent<RectTransform>());
    // One width is used for all positions, which works as long as the test renderer gives the
    // letters of the text equal widths.
    float advance = renderer.MeasureText("a", {.size = text->FontSize()}).x;
    // Turns a position counted in characters into a screen point, so 2.3 lies a little right of
    // the boundary between b and c.
    auto at = [&](float characters) { return Vector2{area.x + advance * characters, 960.0f}; };

    injector.Tap(at(2.3f));
    RunInput();
    ASSERT_TRUE(field.IsFocused());
    EXPECT_EQ(field.Edit().CaretIndex(), 2) << "the nearest boundary";
    EXPECT_FALSE(field.Edit().HasSelection());

    Frames(60);  // past the double-press time
    // The ends round to boundaries 1 and 4, which enclose bcd.
    injector.Swipe(at(1.1f), at(3.8f), 4);
    RunInput();
    EXPECT_EQ(field.Edit().SelectedText(), "bcd");

    field.SetPasswordMask(true);
    Frames(60);
    injector.Tap(at(4.9f));
    RunInput();
    EXPECT_EQ(field.Edit().CaretIndex(), 5) << "dots are measured when masked";

    injector.Tap(at(1.0f));
    // The frame keeps the two taps apart, yet they are close enough to count as a double press,
    // unlike those after a wait of 60 frames.
    injector.WaitFrame();
    injector.Tap(at(1.0f));
    RunInput();
    EXPECT_EQ(field.Edit().SelectedText(), "abcdef");
}

TEST_F(InputFieldTest, TabAndEnterFollowTheOrderAndEnterOnTheLastPressesTheButton) {
    InputField& first = Field("First", 400);
    InputField& second = Field("Second", 700);
    InputField& third = Field("Third", 1000);
    Button& button = UiFactory::CreateButton("Send", *canvas, "Send", Color::White());
    int clicks = 0;
    button.OnClick().AddListener([&] { ++clicks; });
    // The list fixes where Tab and Enter lead, and the button is what Enter presses after the last
    // field.
    InputField::LinkInOrder({&first, &second, &third}, &button);
    Focus(first, 400);

    Apply({Type("a"), Key(TextKey::Tab)});
    EXPECT_TRUE(second.IsFocused());
    // Shift turns the direction round, so this goes back to the first field; b has already gone
    // into the second.
    Apply({Type("b"), Key(TextKey::Tab, kShiftModifier)});
    EXPECT_TRUE(first.IsFocused());
    Apply({Key(TextKey::Enter)});
    EXPECT_TRUE(second.IsFocused());
    Apply({Key(TextKey::Enter)});
    EXPECT_TRUE(third.IsFocused());
    // The letter goes into the third field before Enter ends its editing and clicks the button
    // once.
    Apply({Type("c"), Key(TextKey::Enter)});
    EXPECT_FALSE(third.IsFocused());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(first.GetText() + second.GetText() + third.GetText(), "abc")
        << "each key applies once, in the field it was typed in";
    Focus(third, 1000);
    // Escape ends the editing as well, but it must not press the button, so the count stays at 1.
    Apply({Key(TextKey::Escape)});
    EXPECT_FALSE(third.IsFocused());
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputFieldTest, ThePlatformTextInputRunsExactlyWhileAFieldIsFocused) {
    InputField& email = Field("Email", 600);
    email.SetContentType(ContentType::Email);
    Field("Other", 1300);
    RecordingTextInputService& service = RecordingTextInputService::Default();
    Focus(email, 600);
    // Taking the focus causes one call, a begin, which carries the content type and the place of
    // the field.
    ASSERT_EQ(service.Calls().size(), 1u);
    EXPECT_TRUE(service.IsActive());
    EXPECT_EQ(service.Calls()[0].type, ContentType::Email);
    EXPECT_TRUE(service.Calls()[0].rect.Contains({540, 600})) << "the field's screen rectangle";

    injector.Tap({540, 1300});  // another field: one end, one begin
    RunInput();
    // Calls go from 1 to 3: index 1 is the end for Email and index 2 the begin for Other.
    ASSERT_EQ(service.Calls().size(), 3u);
    EXPECT_FALSE(service.Calls()[1].begin);
    EXPECT_TRUE(service.IsActive());

    // Both fields lie higher up, so the tap takes the focus away without giving it to another
    // field, which adds the fourth call, an end.
    injector.Tap({540, 1800});  // nothing there
    RunInput();
    EXPECT_FALSE(service.IsActive());
    email.GetGameObject().SetActive(false);
    EXPECT_EQ(service.Calls().size(), 4u) << "no stray end for a field that was not focused";
}

TEST_F(InputFieldTest, ALongTextScrollsSidewaysToKeepTheCaretInView) {
    InputField& field = Field("Field");
    auto* text = field.GetGameObject().FindChild("Text")->GetComponent<Text>();
    auto* label = text->GetGameObject().GetComponent<RectTransform>();
    const float width = label->LocalRect().width;
    const float advance = renderer.MeasureText("a", {.size = text->FontSize()}).x;
    // Twice the number of characters that fit. The cast drops the fraction, so a width of 705 and
    // an advance of 20 would give 35 * 2 = 70.
    const std::string longText(static_cast<std::size_t>(width / advance) * 2, 'a');
    // Where the caret is drawn, from the frame's left edge.
    auto caretInView = [&] {
        // The caret's distance from the start of the text, less the part scrolled away, has to
        // fall within the width of the label.
        float caret = advance * static_cast<float>(field.Edit().CaretIndex());
        float shown = caret - field.ScrollOffset();
        return shown >= 0.0f && shown <= width;
    };
    Focus(field);
    Apply({Type("short")});
    EXPECT_EQ(field.ScrollOffset(), 0.0f) << "a text that fits does not move";

    // Selecting everything first makes the long text replace the short one.
    Apply({Key(TextKey::A, kCtrlModifier), Type(longText)});
    // A text about twice as wide as its frame has to move by nearly one width, so half of it is a
    // loose lower bound.
    EXPECT_GT(field.ScrollOffset(), width * 0.5f);
    EXPECT_TRUE(caretInView()) << "at the end";
    Apply({Key(TextKey::Home)});
    EXPECT_EQ(field.ScrollOffset(), 0.0f);
    Apply({Key(TextKey::End)});
    // Thirty steps back from the end either stay within the visible part or scroll it; the caret
    // has to be in view both ways.
    Apply(std::vector<TextEvent>(30, Key(TextKey::Left)));
    EXPECT_TRUE(caretInView()) << "moving left within the text";

    // A press lands on the character drawn under it, scrolled or not.
    const float before = field.ScrollOffset();
    // The press below proves nothing about scrolling unless the text is still moved.
    ASSERT_GT(before, 0.0f);
    Frames(60);                                         // past the double-press time
    Rect area = UiSystem::Main().ScreenRectOf(*label);  // the moved label
    // The label itself has shifted left by the offset, so adding it back gives the left edge of
    // the frame, and the press goes 3.2 characters into what is shown.
    injector.Tap({area.x + before + advance * 3.2f, 960.0f});
    RunInput();
    // The characters hidden on the left count as well: with 12.5 of them hidden, 12.5 + 3.2 = 15.7
    // would give index 16.
    EXPECT_EQ(field.Edit().CaretIndex(), std::lround(before / advance + 3.2f));

    Apply({Key(TextKey::A, kCtrlModifier), Key(TextKey::Backspace)});
    EXPECT_EQ(field.ScrollOffset(), 0.0f) << "emptied";
    Apply({Type(longText)});
    // The caret is at the far end here, so the offset returns to 0 because the editing ends, not
    // because the caret moved.
    field.DeactivateInputField();
    EXPECT_EQ(field.ScrollOffset(), 0.0f) << "a field not edited shows its start";
}

}  // namespace
}  // namespace Velmora::Engine::Testing
