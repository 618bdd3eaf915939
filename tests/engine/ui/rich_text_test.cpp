/*
 * Checks rich text in two stages: markup is parsed into runs of one style each, and the runs are
 * then placed in lines. The parsing tests look at text, style and sprite numbers, and also at
 * PlainText and ParseColor, which share the same rules for tags. The layout tests feed parsed runs
 * to Layout with a measure of fixed character width, so positions can be worked out by hand. Both
 * stages count visible characters, with a sprite as one, and the counts have to agree.
 */
#include "engine/ui/rich_text.hpp"

#include <gtest/gtest.h>

namespace Velmora::Engine {
namespace {

// The style in force outside all tags. Its size of 20 is what a closed size tag returns to and
// what percentages refer to.
RichStyle Base() {
    return {20.0f, false, Color::White(), ""};
}

// Each character is 10 px wide and each line 20 px high, whatever the style.
Vector2 FixedMeasure(std::string_view text, const RichStyle&) {
    int n = 0;
    // Counts characters, not bytes: in UTF-8 the bytes after the first of a character have 10 as
    // their top bits and are skipped. A character of three bytes is thus still 10 px wide.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return {10.0f * n, 20.0f};
}

TEST(RichTextParse, NestedTagsCombineAndCloseInnermostKind) {
    auto runs = RichText::Parse("a<b>b<color=#FF0000>c<size=40>d</size>e</color>f</b>g", Base());
    // Every change of style starts a new run, which makes seven. Closing a tag brings back the
    // value around it: size 20 after 40, then white after red.
    ASSERT_EQ(runs.size(), 7u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_FALSE(runs[0].style.bold);
    EXPECT_EQ(runs[1].text, "b");
    EXPECT_TRUE(runs[1].style.bold);
    EXPECT_EQ(runs[2].text, "c");
    EXPECT_EQ(runs[2].style.color, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(runs[2].style.bold);
    EXPECT_EQ(runs[3].text, "d");
    EXPECT_FLOAT_EQ(runs[3].style.size, 40.0f);
    EXPECT_EQ(runs[3].style.color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(runs[4].text, "e");
    EXPECT_FLOAT_EQ(runs[4].style.size, 20.0f);
    EXPECT_EQ(runs[5].text, "f");
    EXPECT_EQ(runs[5].style.color, Color::White());
    EXPECT_TRUE(runs[5].style.bold);
    EXPECT_EQ(runs[6].text, "g");
    EXPECT_FALSE(runs[6].style.bold);
}

TEST(RichTextParse, ClosingOuterTagFirstKeepsInnerEffect) {
    // A closing tag ends the innermost open tag of its own kind, not simply the last one opened.
    // So "y" loses bold but stays red.
    auto runs = RichText::Parse("<b><color=red>x</b>y</color>z", Base());
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_TRUE(runs[0].style.bold);
    EXPECT_EQ(runs[1].text, "y");
    EXPECT_FALSE(runs[1].style.bold);
    EXPECT_EQ(runs[1].style.color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(runs[2].style, Base());
}

TEST(RichTextParse, SpriteTagsBecomeOwnRuns) {
    auto runs = RichText::Parse("<sprite=4>{0} and <sprite index=1>", Base());
    // Both spellings of the tag are accepted. A sprite run has no text, and a text run has -1 as
    // its sprite.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].sprite, 4);
    EXPECT_TRUE(runs[0].text.empty());
    EXPECT_EQ(runs[1].text, "{0} and ");
    EXPECT_EQ(runs[1].sprite, -1);
    EXPECT_EQ(runs[2].sprite, 1);
    // Two sprites at 1 each and the 8 characters between them, spaces included.
    EXPECT_EQ(RichText::VisibleLength(runs), 10);
}

TEST(RichTextParse, SpriteTakesCurrentSize) {
    auto runs = RichText::Parse("<size=150><sprite=5></size>", Base());
    // The size tags leave no empty runs behind, so the sprite is the only one.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].sprite, 5);
    EXPECT_FLOAT_EQ(runs[0].style.size, 150.0f);
}

struct LiteralCase {
    const char* markup;
    const char* plain;
};

class RichTextLiteral : public ::testing::TestWithParam<LiteralCase> {};

TEST_P(RichTextLiteral, LeavesWhatItDoesNotUnderstandAsText) {
    EXPECT_EQ(RichText::PlainText(GetParam().markup), GetParam().plain);
}

// An opening tag with an unknown name or a bad value stays as text, but a known closing tag is
// dropped even when nothing is open. That is why the bad colour keeps its opening tag and loses
// the closing one. A sprite turns into U+FFFC, the object replacement character, which is three
// bytes in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextLiteral,
    ::testing::Values(LiteralCase{"<i>x</i>", "<i>x</i>"}, LiteralCase{"a < b", "a < b"},
                      LiteralCase{"1 <2 and 3> 2", "1 <2 and 3> 2"},
                      LiteralCase{"<color=notacolor>x</color>", "<color=notacolor>x"},
                      LiteralCase{"<size=-3>x", "<size=-3>x"},
                      LiteralCase{"<sprite=x>", "<sprite=x>"}, LiteralCase{"<>", "<>"},
                      LiteralCase{"<b", "<b"}, LiteralCase{"</b>x", "x"},
                      LiteralCase{"<font=\"Super Carnival SDF\">Win</font>", "Win"},
                      LiteralCase{"<sprite=0>", "\xEF\xBF\xBC"}));

TEST(RichTextParse, ColorForms) {
    struct Case {
        const char* value;
        Color expected;
    } cases[] = {{"#FFF", {1, 1, 1, 1}},
                 {"#00FF0080", {0, 1, 0, 128 / 255.0f}},
                 {"\"lime\"", {0, 1, 0, 1}},
                 {"CYAN", {0, 1, 1, 1}}};
    for (const Case& c : cases) {
        Color out;
        ASSERT_TRUE(RichText::ParseColor(c.value, out)) << c.value;
        EXPECT_EQ(out, c.expected) << c.value;
    }
    Color out;
    EXPECT_FALSE(RichText::ParseColor("#12345", out));
    EXPECT_FALSE(RichText::ParseColor("#GG0000", out));
}

TEST(RichTextParse, SizePercentIsOfTheBaseSize) {
    auto runs = RichText::Parse("<size=50%>x</size>", Base());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FLOAT_EQ(runs[0].style.size, 10.0f);
}

TEST(RichTextLayout, WrapsAtWordsAndDropsTheBreakingSpace) {
    auto runs = RichText::Parse("aaa bbb ccc", Base());
    // "aaa bbb" takes 70 of the 75 px, and with " ccc" it would take 110. The second line begins
    // at character 8: seven placed ones and the dropped space.
    RichLayout layout = RichText::Layout(runs, 75.0f, FixedMeasure);
    EXPECT_EQ(layout.lineCount, 2);
    ASSERT_EQ(layout.runs.size(), 2u);
    EXPECT_EQ(layout.runs[0].run.text, "aaa bbb");
    EXPECT_EQ(layout.runs[1].run.text, "ccc");
    EXPECT_FLOAT_EQ(layout.runs[1].rect.x, 0.0f);
    EXPECT_FLOAT_EQ(layout.runs[1].rect.y, 20.0f);
    EXPECT_FLOAT_EQ(layout.size.y, 40.0f);
    // Characters are counted across the dropped space, so the typewriter stays in step.
    EXPECT_EQ(layout.runs[1].visibleStart, 8);
    EXPECT_EQ(layout.visibleLength, 11);
}

TEST(RichTextLayout, NewlinesBreakAndAlignmentShiftsEachLine) {
    auto runs = RichText::Parse("ab\nabcd", Base());
    // A width of 0 sets no limit, so only the newline breaks. The lines are then aligned within
    // the widest, 40 px: the line of 20 px moves by 10 when centred and by 20 when set right.
    RichLayout layout = RichText::Layout(runs, 0.0f, FixedMeasure, TextAlign::Center);
    ASSERT_EQ(layout.runs.size(), 2u);
    EXPECT_FLOAT_EQ(layout.size.x, 40.0f);
    EXPECT_FLOAT_EQ(layout.runs[0].rect.x, 10.0f);
    EXPECT_FLOAT_EQ(layout.runs[1].rect.x, 0.0f);
    RichLayout right = RichText::Layout(runs, 0.0f, FixedMeasure, TextAlign::Right);
    EXPECT_FLOAT_EQ(right.runs[0].rect.x, 20.0f);
}

TEST(RichTextLayout, SpritesSitInlineAsSquaresOfTheirSize) {
    auto runs = RichText::Parse("<sprite=4>12", Base());
    RichLayout layout = RichText::Layout(runs, 0.0f, FixedMeasure);
    ASSERT_EQ(layout.runs.size(), 2u);
    EXPECT_EQ(layout.runs[0].run.sprite, 4);
    // The width comes from the style's size. Measuring the run's empty text would give 0 and put
    // the digits on top of the sprite.
    EXPECT_FLOAT_EQ(layout.runs[0].rect.width, 20.0f);
    EXPECT_FLOAT_EQ(layout.runs[1].rect.x, 20.0f);
}

TEST(RichTextLayout, LongWordOverflowsItsOwnLine) {
    auto runs = RichText::Parse("a abcdefghij b", Base());
    // The long word needs 100 px where 50 are allowed. It is not split but gets a line to itself,
    // and the layout reports the full 100 as its width.
    RichLayout layout = RichText::Layout(runs, 50.0f, FixedMeasure);
    EXPECT_EQ(layout.lineCount, 3);
    EXPECT_FLOAT_EQ(layout.size.x, 100.0f);
}

}  // namespace
}  // namespace Velmora::Engine
