/*
 * Tests the byte format of a recorded match and its Base64 text form. SmallRecord() builds one
 * valid record, and the tests encode it, decode it and compare, or cut or damage it and expect a
 * particular RecordError. The damage cases address its frames by index, so the sequence of frames
 * in SmallRecord() is shared knowledge between the helper and the tests. A change there has to be
 * followed through the cases.
 */
#include "client/match/replay/input_record.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "client/match/replay/match_recorder.hpp"

namespace Velmora::Replay {
namespace {

using Pointer = Engine::InputSystem::FrameState;

// The pointer is down without an edge: the flags are down, pressed, released and tap, in that
// order, followed by the position.
Pointer Held(float x, float y) {
    return {true, false, false, false, {x, y}};
}

// A small record: a press, a drag, a release that is a tap, a slower frame, a trip to the
// background and back.
InputRecord SmallRecord() {
    InputRecord record;
    record.rulesVersion = 1;
    record.game = "match3";
    record.seed = 4242;
    record.gameDuration = 180.0f;
    record.screenWidth = 1080;
    record.screenHeight = 1920;
    record.startTicks = {620.0, 620.0, 2.0};
    auto add = [&record](std::uint32_t subticks, Pointer pointer) {
        record.frames.push_back({subticks, pointer});
    };
    // The damage cases depend on these indexes: 0 and 1 are idle, 2 presses, 3 and 4 hold, 5
    // releases as a tap, and 6 to 45 are idle, which makes 46 frames.
    add(50, {});
    add(50, {});
    add(50, {true, true, false, false, {540.125f, 960.5f}});
    add(50, Held(600.0f, 960.5f));
    add(51, Held(600.0f, 960.5f));
    add(50, {false, false, true, true, {600.0f, 960.5f}});
    for (int i = 0; i < 40; ++i) add(50, {false, false, false, false, {600.0f, 960.5f}});
    // Each entry holds the frame, whether the game was paused, and the milliseconds away. The
    // pause at 44 and the return at 45 after 61234 ms form a pair, and both lie within the 46
    // frames.
    record.background.push_back({44, true, 0});
    record.background.push_back({45, false, 61234});
    return record;
}

// Floats are compared exactly, not within a tolerance, because the format has to give back the
// same values that went in.
void ExpectSame(const InputRecord& a, const InputRecord& b) {
    EXPECT_EQ(a.rulesVersion, b.rulesVersion);
    EXPECT_EQ(a.game, b.game);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.gameDuration, b.gameDuration);
    EXPECT_EQ(a.screenWidth, b.screenWidth);
    EXPECT_EQ(a.screenHeight, b.screenHeight);
    EXPECT_EQ(a.startTicks.unscaled, b.startTicks.unscaled);
    EXPECT_EQ(a.startTicks.scaled, b.startTicks.scaled);
    EXPECT_EQ(a.startTicks.accumulator, b.startTicks.accumulator);
    // A failed ASSERT returns from this helper, so the loop never indexes past the end of a
    // shorter list. The caller carries on after that.
    ASSERT_EQ(a.frames.size(), b.frames.size());
    for (std::size_t i = 0; i < a.frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const RecordedFrame& x = a.frames[i];
        const RecordedFrame& y = b.frames[i];
        EXPECT_EQ(x.subticks, y.subticks);
        EXPECT_EQ(x.pointer.down, y.pointer.down);
        EXPECT_EQ(x.pointer.pressed, y.pointer.pressed);
        EXPECT_EQ(x.pointer.released, y.pointer.released);
        EXPECT_EQ(x.pointer.tap, y.pointer.tap);
        EXPECT_EQ(x.pointer.pointer.x, y.pointer.pointer.x);
        EXPECT_EQ(x.pointer.pointer.y, y.pointer.pointer.y);
    }
    ASSERT_EQ(a.background.size(), b.background.size());
    for (std::size_t i = 0; i < a.background.size(); ++i) {
        EXPECT_EQ(a.background[i].frame, b.background[i].frame);
        EXPECT_EQ(a.background[i].paused, b.background[i].paused);
        EXPECT_EQ(a.background[i].awayMilliseconds, b.background[i].awayMilliseconds);
    }
}

TEST(InputRecordFormat, ARecordReadsBackAsItWasWrittenAndIsSmall) {
    const InputRecord record = SmallRecord();
    const std::vector<std::uint8_t> bytes = Encode(record);
    const DecodeResult read = Decode(bytes);
    ASSERT_TRUE(read.ok()) << read.message;
    ExpectSame(read.record, record);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "VREC");
    // 46 frames in fewer than 90 bytes, header included, is under two bytes a frame. That only
    // works if the 40 equal idle frames at the end are not stored one by one.
    EXPECT_LT(bytes.size(), 90u) << "quiet frames are runs";
}

TEST(InputRecordFormat, ARecordCutShortAtAnyByteIsTruncated) {
    const std::vector<std::uint8_t> bytes = Encode(SmallRecord());
    // The cuts run from no bytes at all to one byte short of the whole. Each has to report
    // Truncated, not BadInput, and hand back no frames that were read before the cut.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        SCOPED_TRACE("cut at " + std::to_string(size));
        const DecodeResult read = Decode(std::span(bytes.data(), size));
        EXPECT_EQ(read.error, RecordError::Truncated) << read.message;
        EXPECT_TRUE(read.record.frames.empty());
    }
}

TEST(InputRecordFormat, DamagedRecordsAreRefusedWithTheirReason) {
    struct Case {
        const char* name;
        std::function<void(InputRecord&, std::vector<std::uint8_t>&)> damage;
        // When true, the bytes are made again from the changed record. When false, the changed
        // bytes go to Decode as they are.
        bool reEncode;  // the damage is to the record, not to its bytes
        RecordError error;
    };
    auto frame = [](InputRecord& r, std::size_t i) -> Pointer& { return r.frames[i].pointer; };
    // Each case makes one change to a valid record, so the error it gets belongs to that change.
    // Changing b[1] turns the leading "VREC" into "VXEC", and the cases that edit r rely on Encode
    // writing invalid values without complaint, leaving the refusal to Decode.
    const Case cases[] = {
        {"bad magic", [](InputRecord&, auto& b) { b[1] = 'X'; }, false, RecordError::BadMagic},
        {"another format version", [](InputRecord& r, auto&) { r.formatVersion = 2; }, true,
         RecordError::FormatVersion},
        {"a byte after the end", [](InputRecord&, auto& b) { b.push_back(0); }, false,
         RecordError::BadInput},
        {"a press and a release in one frame (two taps)",
         [&](InputRecord& r, auto&) {
             // Frame 2 has already pressed, so the pointer is held here; this frame would both end
             // that press and start another.
             frame(r, 3) = {false, true, true, true, {600.0f, 960.5f}};
         },
         true, RecordError::BadInput},
        {"a second press while held", [&](InputRecord& r, auto&) { frame(r, 4).pressed = true; },
         true, RecordError::BadInput},
        {"a release with nothing held",
         [&](InputRecord& r, auto&) {
             // Frame 0 is idle and the first press only comes in frame 2, so there is nothing to
             // release in frame 1.
             frame(r, 1) = {false, false, true, false, {}};
         },
         true, RecordError::BadInput},
        {"a tap without a release", [&](InputRecord& r, auto&) { frame(r, 4).tap = true; }, true,
         RecordError::BadInput},
        {"a frame longer than the clock allows",
         [](InputRecord& r, auto&) { r.frames[7].subticks = kMaxFrameSubticks + 1; }, true,
         RecordError::BadInput},
        {"a touch far outside the screen",
         [&](InputRecord& r, auto&) { frame(r, 3).pointer.x = 5000.0f; }, true,
         RecordError::BadInput},
        {"a return from the background that never left",
         [](InputRecord& r, auto&) { r.background.erase(r.background.begin()); }, true,
         RecordError::BadInput},
        {"the background entered twice",
         [](InputRecord& r, auto&) { r.background[1].paused = true; }, true, RecordError::BadInput},
        {"a match of no length", [](InputRecord& r, auto&) { r.gameDuration = NAN; }, true,
         RecordError::BadInput},
        {"a screen of no size", [](InputRecord& r, auto&) { r.screenWidth = 0; }, true,
         RecordError::BadInput},
        {"a negative start time", [](InputRecord& r, auto&) { r.startTicks.unscaled = -1; }, true,
         RecordError::BadInput},
        {"a number past 64 bits",
         [](InputRecord&, auto& b) { b.insert(b.begin() + 4, 10, std::uint8_t{0xff}); }, false,
         RecordError::BadInput},
        {"a wrong frame count",
         [](InputRecord&, auto& b) { b.back() = static_cast<std::uint8_t>(b.back() + 1); }, false,
         RecordError::BadInput},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Record and bytes are made afresh for each case, so damage does not carry over to the
        // next one.
        InputRecord record = SmallRecord();
        std::vector<std::uint8_t> bytes = Encode(record);
        c.damage(record, bytes);
        // Without this step a change to the record would never reach Decode; doing it for byte
        // damage would wipe that damage out.
        if (c.reEncode) bytes = Encode(record);
        const DecodeResult read = Decode(bytes);
        EXPECT_EQ(read.error, c.error) << read.message;
        EXPECT_FALSE(read.message.empty());
    }
}

TEST(InputRecordFormat, Base64IsStandardWithPaddingAndRefusesDamagedText) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string text;
    };
    // One byte gives two characters and "==", two give three and "=", three give four with no
    // padding. The bytes fb ff bf split into the six-bit values 62, 63, 62, 63, which covers the
    // "+" and "/" of the standard alphabet.
    for (const Case& c : {Case{{}, ""}, Case{{'V'}, "Vg=="}, Case{{'V', 'R'}, "VlI="},
                          Case{{'V', 'R', 'E'}, "VlJF"}, Case{{0xfb, 0xff, 0xbf}, "+/+/"}}) {
        EXPECT_EQ(ToBase64(c.bytes), c.text);
        EXPECT_EQ(FromBase64(c.text), c.bytes);
    }
    // The texts cover a length that is not a multiple of four, too much padding, padding before
    // the end or at the start, and a character outside the alphabet.
    for (const char* bad : {"V", "Vg=", "V===", "Vg==VlJF", "Vl*F", "=VlJ"}) {
        EXPECT_FALSE(FromBase64(bad)) << bad;
    }
}

}  // namespace
}  // namespace Velmora::Replay
