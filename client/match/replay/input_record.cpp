/*
 * Packs a match's input record into compact bytes and reads it back, refusing malformed input.
 * Encode writes the magic, the header fields and the frame stream; Decode reads them in the same
 * order, so a change to one needs the same change in the other. Frames are stored as differences
 * from the frame before, so EncodeFrames and FrameDecoder must start from the same state and
 * update it alike. Reading helpers throw Failure, which Decode turns into an error code and
 * message.
 */
#include "client/match/replay/input_record.hpp"

#include <bit>
#include <cmath>
#include <cstring>

namespace Velmora::Replay {
namespace {

// Tokens of the frame stream: a varint whose two low bits say what follows.
enum Token : std::uint64_t {
    kRun = 0,      // payload: frames that repeat the last length with the pointer unchanged
    kLength = 1,   // payload: zigzag change of the frame length << 1 | 1 when a pointer token
                   // follows for the same frame; else the token is a quiet frame itself
    kPointer = 2,  // payload: pointer flags, then dx, dy (zigzag, grid steps) when moved
    kControl = 3,  // payload: a control code
};
// In the stream kEnd is followed by the frame count and kForeground by the milliseconds away;
// kBackground stands alone.
enum Control : std::uint64_t { kEnd = 0, kBackground = 1, kForeground = 2 };
constexpr std::uint64_t kPressed = 1, kReleased = 2, kTap = 4, kMoved = 8;

// Maps small changes of either sign to small numbers, which keeps their varints short: 0, -1, 1,
// -2 become 0, 1, 2, 3. The right shift yields all ones for a negative value and so flips the
// bits.
std::uint64_t ZigZag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
// The inverse: 3 gives 1 xor -1, which is -2.
std::int64_t UnZigZag(std::uint64_t v) {
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

class Writer {
  public:
    // Seven bits per byte, lowest first, with the high bit set on all but the last byte: 300
    // becomes 0xAC 0x02.
    void Varint(std::uint64_t v) {
        while (v >= 0x80) {
            bytes.push_back(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        bytes.push_back(static_cast<std::uint8_t>(v));
    }
    // The kind takes the two low bits, so payloads up to 31 fit in one byte; that covers all
    // pointer flag combinations.
    void Token(std::uint64_t kind, std::uint64_t payload) { Varint(payload << 2 | kind); }
    void Text(std::string_view text) {
        Varint(text.size());
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    // Stores the exact bit pattern, so the value comes back without rounding.
    void Double(double v) { Varint(std::bit_cast<std::uint64_t>(v)); }
    std::vector<std::uint8_t> bytes;
};

// Thrown by Reader and FrameDecoder as well as Decode, and caught in Decode.
struct Failure {
    RecordError error;
    std::string message;
};

// A cursor over borrowed bytes, which must outlive it. at_ does not pass the end, so the
// subtraction in Text cannot wrap.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint64_t Varint() {
        std::uint64_t v = 0;
        // Ten bytes, at shifts 0 to 63, are enough for any 64-bit value; a tenth byte that
        // announces another is refused.
        for (int shift = 0; shift < 64; shift += 7) {
            if (at_ >= bytes_.size())
                throw Failure{RecordError::Truncated, "the record ends early"};
            const std::uint8_t b = bytes_[at_++];
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        throw Failure{RecordError::BadInput, "a number runs past 64 bits"};
    }
    // The limit itself is accepted. It must fit in 32 bits, or the cast would cut the value.
    std::uint32_t Small(std::uint64_t limit, const char* what) {
        const std::uint64_t v = Varint();
        if (v > limit) throw Failure{RecordError::BadInput, std::string(what) + " is out of range"};
        return static_cast<std::uint32_t>(v);
    }
    std::string Text(std::size_t limit) {
        const std::uint64_t size = Varint();
        // Tested before the string is built, so a huge claimed size takes no memory.
        if (size > limit) throw Failure{RecordError::BadInput, "a name is too long"};
        if (bytes_.size() - at_ < size)
            throw Failure{RecordError::Truncated, "the record ends early"};
        std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), size);
        at_ += size;
        return text;
    }
    double Double(const char* what) {
        const double v = std::bit_cast<double>(Varint());
        // NaN needs the isfinite test, since comparing it with 0 is false and would let it
        // through.
        if (!std::isfinite(v) || v < 0) {
            throw Failure{RecordError::BadInput, std::string(what) + " is not a time"};
        }
        return v;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

constexpr float kSteps = Engine::InputSystem::kPositionSteps;

// Rounds to the nearest grid step, so a position rebuilt as steps divided by kSteps finds its step
// again despite float error.
std::int64_t GridOf(float v) {
    return static_cast<std::int64_t>(std::llround(static_cast<double>(v) * kSteps));
}

// Compares grid steps, not floats: a movement too small to be stored must not count as a change.
bool SamePointer(const Engine::InputSystem::FrameState& a,
                 const Engine::InputSystem::FrameState& b) {
    return a.down == b.down && GridOf(a.pointer.x) == GridOf(b.pointer.x) &&
           GridOf(a.pointer.y) == GridOf(b.pointer.y);
}
// A pointer held still is quiet too; what matters is that nothing happened in this frame.
bool Quiet(const Engine::InputSystem::FrameState& f) {
    return !f.pressed && !f.released && !f.tap;
}

void WriteChange(const BackgroundChange& change, Writer& out) {
    out.Token(kControl, change.paused ? kBackground : kForeground);
    if (!change.paused) out.Varint(change.awayMilliseconds);
}

// Starts from length 0 and a default pointer, as FrameDecoder does. Three frames of length 8 with
// the pointer unchanged become a length token with payload 32 (zigzag 16, shifted once) and a run
// of 2.
void EncodeFrames(const InputRecord& record, Writer& out) {
    std::uint32_t length = 0;
    Engine::InputSystem::FrameState last;
    std::uint64_t run = 0;
    // Waiting quiet frames have to be written before any other token, or the decoder would place
    // them after it.
    auto flushRun = [&] {
        if (run) out.Token(kRun, run);
        run = 0;
    };
    std::size_t nextChange = 0;
    for (std::size_t i = 0; i < record.frames.size(); ++i) {
        // A change goes out before the frame it names, because the decoder takes its frame number
        // from the count of frames read so far. The list must therefore be in frame order.
        while (nextChange < record.background.size() && record.background[nextChange].frame <= i) {
            flushRun();
            WriteChange(record.background[nextChange++], out);
        }
        const RecordedFrame& frame = record.frames[i];
        const bool quiet = Quiet(frame.pointer) && SamePointer(frame.pointer, last);
        if (frame.subticks != length) {
            flushRun();
            // Widened to signed 64 bits first, so a shorter frame gives a negative change instead
            // of wrapping: 8 to 6 is -2, zigzag 3, payload 6 when quiet and 7 when a pointer token
            // follows.
            const std::uint64_t change = ZigZag(static_cast<std::int64_t>(frame.subticks) - length);
            out.Token(kLength, change << 1 | (quiet ? 0 : 1));
            length = frame.subticks;
            if (quiet) continue;
        } else if (quiet) {
            // last needs no update here: its held state and grid position already match, and its
            // event flags are not compared.
            ++run;
            continue;
        }
        flushRun();
        // Differences of rounded positions add up exactly to the current grid position, so no
        // rounding error builds up over a match.
        const std::int64_t dx = GridOf(frame.pointer.pointer.x) - GridOf(last.pointer.x);
        const std::int64_t dy = GridOf(frame.pointer.pointer.y) - GridOf(last.pointer.y);
        const bool moved = dx != 0 || dy != 0;
        // The held state is not written; the decoder derives it from the presses and releases.
        out.Token(kPointer, (frame.pointer.pressed ? kPressed : 0) |
                                (frame.pointer.released ? kReleased : 0) |
                                (frame.pointer.tap ? kTap : 0) | (moved ? kMoved : 0));
        if (moved) {
            out.Varint(ZigZag(dx));
            out.Varint(ZigZag(dy));
        }
        last = frame.pointer;
    }
    flushRun();
    // Changes that came after the last frame; on reading they get the frame count as their frame.
    for (; nextChange < record.background.size(); ++nextChange) {
        WriteChange(record.background[nextChange], out);
    }
    out.Token(kControl, kEnd);
    out.Varint(record.frames.size());
}

// More frames than this are refused while reading: an hour at 60 fps.
constexpr std::uint64_t kMaxFrames = 60ull * 60 * 60;

// Rebuilds frames and background changes from the tokens and checks that they form a possible
// input sequence. The record's screen size must be set before construction, as the pointer bounds
// come from it: a width of 1000 allows x from -2000 to 2000.
class FrameDecoder {
  public:
    FrameDecoder(Reader& in, InputRecord& record)
        : in_(in),
          record_(record),
          maxX_(static_cast<std::int64_t>(record.screenWidth) * 2 * kSteps),
          maxY_(static_cast<std::int64_t>(record.screenHeight) * 2 * kSteps) {}

    // Leaves through End or a thrown Failure; a stream without an end token fails as truncated
    // when the bytes run out.
    void Run() {
        for (;;) {
            const std::uint64_t token = in_.Varint();
            const std::uint64_t payload = token >> 2;
            switch (token & 3) {
                case kRun:
                    Quiet(payload);
                    break;
                case kLength:
                    Length(payload);
                    break;
                case kPointer:
                    Pointer(payload);
                    break;
                default:
                    if (payload == kEnd) return End();
                    Control(payload);
            }
        }
    }

  private:
    [[noreturn]] static void Bad(const char* what) { throw Failure{RecordError::BadInput, what}; }

    // The single place that adds a frame, so the frame limit, last_ and lengthPending_ stay in
    // step with the list.
    void Push(const Engine::InputSystem::FrameState& pointer) {
        if (record_.frames.size() >= kMaxFrames) {
            throw Failure{RecordError::Budget, "the record holds more frames than any match"};
        }
        record_.frames.push_back({length_, pointer});
        last_ = pointer;
        lengthPending_ = false;
    }
    void Quiet(std::uint64_t frames) {
        if (frames == 0) Bad("an empty run");
        // Checked before the loop, so an absurd run is refused at once. The list does not exceed
        // kMaxFrames, so the subtraction cannot wrap.
        if (frames > kMaxFrames - record_.frames.size()) {
            throw Failure{RecordError::Budget, "the record holds more frames than any match"};
        }
        Engine::InputSystem::FrameState held = last_;
        // Press, release and tap belong to one frame; the held state and the position carry over.
        held.pressed = held.released = held.tap = false;
        for (std::uint64_t i = 0; i < frames; ++i) Push(held);
    }
    void Length(std::uint64_t payload) {
        if (lengthPending_) Bad("two frame lengths in a row");
        // The shifted payload has at most 61 bits, so this sum cannot overflow before the range
        // check.
        const std::int64_t next = static_cast<std::int64_t>(length_) + UnZigZag(payload >> 1);
        if (next < 0 || next > kMaxFrameSubticks) Bad("a frame longer than the clock allows");
        length_ = static_cast<std::uint32_t>(next);
        if (payload & 1) {
            lengthPending_ = true;  // the pointer token that follows is the frame
        } else {
            Quiet(1);
        }
    }
    void Pointer(std::uint64_t flags) {
        if (flags > (kPressed | kReleased | kTap | kMoved)) Bad("unknown pointer flags");
        Engine::InputSystem::FrameState f;
        f.pressed = flags & kPressed;
        f.released = flags & kReleased;
        f.tap = flags & kTap;
        if (flags & kMoved) {
            gx_ += UnZigZag(in_.Varint());
            gy_ += UnZigZag(in_.Varint());
        }
        // last_ is still the previous frame here. Presses and releases must alternate, starting
        // with a press, because the held state below is worked out from them.
        if (f.pressed && f.released) Bad("a press and a release in one frame");
        if (f.pressed && last_.down) Bad("a second press while the pointer is held");
        if (f.released && !last_.down) Bad("a release with nothing held");
        if (f.tap && !f.released) Bad("a tap without a release");
        if (flags == 0) Bad("a pointer frame that changes nothing");
        if (gx_ < -maxX_ || gy_ < -maxY_ || gx_ > maxX_ || gy_ > maxY_) {
            Bad("a touch far outside the screen");
        }
        // Held from the press frame up to the frame before the release: press, move, release gives
        // true, true, false.
        f.down = f.pressed || (last_.down && !f.released);
        f.pointer = {static_cast<float>(gx_) / kSteps, static_cast<float>(gy_) / kSteps};
        Push(f);
    }
    void Control(std::uint64_t code) {
        if (lengthPending_) Bad("a frame length without its frame");
        const auto frame = static_cast<std::uint32_t>(record_.frames.size());
        if (code == kBackground) {
            // Leaving and returning must alternate, so each return has a departure to close.
            if (away_) Bad("the background entered twice");
            away_ = true;
            record_.background.push_back({frame, true, 0});
        } else if (code == kForeground) {
            if (!away_) Bad("a return from the background that never left");
            away_ = false;
            const std::uint64_t ms = in_.Varint();
            if (ms > 366ull * 24 * 3600 * 1000) Bad("longer away than a year");
            record_.background.push_back({frame, false, ms});
        } else {
            Bad("an unknown control code");
        }
    }
    // The stored count catches a stream whose tokens add up to a different number of frames. A
    // record may end while the app is still in the background.
    void End() {
        if (lengthPending_) Bad("a frame length without its frame");
        if (in_.Varint() != record_.frames.size()) Bad("the frame count does not match the frames");
        if (!in_.AtEnd()) Bad("bytes after the end of the record");
    }

    Reader& in_;
    InputRecord& record_;
    std::int64_t maxX_;
    std::int64_t maxY_;
    std::uint32_t length_ = 0;
    // True from a length token that announces a pointer token until the next frame is added.
    bool lengthPending_ = false;
    Engine::InputSystem::FrameState last_;
    // Pointer position in grid steps, kept as integers so that summing the differences stays
    // exact.
    std::int64_t gx_ = 0;
    std::int64_t gy_ = 0;
    bool away_ = false;
};

}  // namespace

std::string_view Code(RecordError error) {
    switch (error) {
        case RecordError::None:
            return "none";
        case RecordError::BadMagic:
            return "bad_magic";
        case RecordError::FormatVersion:
            return "format_version";
        case RecordError::RulesVersion:
            return "rules_version";
        case RecordError::UnknownGame:
            return "unknown_game";
        case RecordError::Truncated:
            return "truncated";
        case RecordError::BadInput:
            return "bad_input";
        case RecordError::Budget:
            return "budget";
        case RecordError::Internal:
            return "internal";
    }
    // Reached for a value outside the enumeration. With no default case, a compiler can warn when
    // a new enumerator is left out above.
    return "internal";
}

// Checks no ranges itself: the caller must stay within what Decode accepts, such as a name of at
// most 64 bytes and screen sides above 0.
std::vector<std::uint8_t> Encode(const InputRecord& record) {
    Writer out;
    out.bytes.assign(kMagic.begin(), kMagic.end());
    out.Varint(record.formatVersion);
    out.Varint(record.rulesVersion);
    out.Text(record.game);
    out.Varint(record.seed);
    out.Varint(std::bit_cast<std::uint32_t>(record.gameDuration));
    out.Varint(record.screenWidth);
    out.Varint(record.screenHeight);
    out.Double(record.startTicks.unscaled);
    out.Double(record.startTicks.scaled);
    out.Double(record.startTicks.accumulator);
    EncodeFrames(record, out);
    // bytes is a member of a local, which a plain return would copy; the move avoids that.
    return std::move(out.bytes);
}

DecodeResult Decode(std::span<const std::uint8_t> bytes) {
    DecodeResult result;
    try {
        if (bytes.size() < kMagic.size() ||
            std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0) {
            const bool prefix = std::memcmp(bytes.data(), kMagic.data(), bytes.size()) == 0;
            throw Failure{prefix && bytes.size() < kMagic.size() ? RecordError::Truncated
                                                                 : RecordError::BadMagic,
                          "not a match record"};
        }
        Reader in(bytes.subspan(kMagic.size()));
        InputRecord& record = result.record;
        // Capped before the cast, so a value past 32 bits cannot wrap round to the supported
        // version. The check comes before the other fields, whose layout depends on the format.
        record.formatVersion =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(in.Varint(), UINT32_MAX));
        if (record.formatVersion != kFormatVersion) {
            throw Failure{RecordError::FormatVersion,
                          "record format " + std::to_string(record.formatVersion) +
                              ", this build reads " + std::to_string(kFormatVersion)};
        }
        record.rulesVersion = in.Small(UINT32_MAX, "the rules version");
        record.game = in.Text(64);
        record.seed = in.Varint();
        const float duration = std::bit_cast<float>(in.Small(UINT32_MAX, "the match length"));
        // Any 32-bit pattern can arrive here, including NaN and infinity, so the float is checked
        // after the conversion.
        if (!std::isfinite(duration) || duration <= 0 || duration > 3600) {
            throw Failure{RecordError::BadInput, "the match length is out of range"};
        }
        record.gameDuration = duration;
        record.screenWidth = in.Small(kMaxScreenSide, "the screen width");
        record.screenHeight = in.Small(kMaxScreenSide, "the screen height");
        if (record.screenWidth == 0 || record.screenHeight == 0) {
            throw Failure{RecordError::BadInput, "the screen has no size"};
        }
        record.startTicks.unscaled = in.Double("the start time");
        record.startTicks.scaled = in.Double("the start time");
        record.startTicks.accumulator = in.Double("the physics backlog");
        FrameDecoder(in, record).Run();
    } catch (const Failure& failure) {
        result.error = failure.error;
        result.message = failure.message;
        // Drops what was read before the failure, so an error does not come with half a match.
        result.record = {};
    }
    return result;
}

}  // namespace Velmora::Replay
