/*
 * Synthesises the game's clips in code: a recipe function makes a SoundSynth of fixed length,
 * layers tones and noise on it at chosen times and renders the sum to 16-bit samples. The table
 * near the end ties a clip name and a length to its function, and lookups hand out entries of that
 * table without rendering anything. The length is written twice, in the table and in the synth's
 * constructor call, and the two must agree because Frames works from the table alone. A new synth
 * starts from the same noise seed, so rendering a clip again gives the same samples.
 */
#include "client/audio/synth/clip_recipes.hpp"

#include <cmath>

#include "client/audio/synth/sound_synth.hpp"

namespace Velmora {

namespace {

using Wave = SoundSynth::Wave;

double Hz(int note) {
    return SoundSynth::NoteHz(note);
}

std::vector<std::int16_t> Click() {
    SoundSynth s(0.04);
    s.Noise(0.0, 0.008, 0.6f, 0.2f, 4.0);
    s.Tone(0.0, 0.04, 2000, 2000, Wave::Sine, 0.5f, 8.0);
    return s.Render(0.5f);
}

// Three equal beeps start at 0, 1 and 2 seconds and a higher, longer one at 3. That last tone ends
// at 3.3 s, so the clip closes with 0.1 s of silence.
std::vector<std::int16_t> Countdown() {
    SoundSynth s(3.4);
    for (int beep = 0; beep < 3; ++beep) s.Tone(beep, 0.12, 880, 880, Wave::Sine, 0.8f, 1.0);
    s.Tone(3.0, 0.3, 1320, 1320, Wave::Sine, 0.8f, 1.5);
    return s.Render(0.6f);
}

// The clip length follows from the note count: the last note starts at 0.06 * (notes - 1) and
// lasts 0.16, so it ends exactly at 0.06 * notes + 0.1. Three notes give 0.28 s, which is the
// length the table must carry. Notes may be at most 5, the size of kNotes.
std::vector<std::int16_t> Arpeggio(int notes) {
    static const int kNotes[] = {72, 76, 79, 84, 88};  // C5 E5 G5 C6 E6
    SoundSynth s(0.06 * notes + 0.1);
    for (int i = 0; i < notes; ++i) {
        s.Tone(0.06 * i, 0.16, Hz(kNotes[i]), Hz(kNotes[i]), Wave::Triangle, 0.6f, 4.0);
    }
    return s.Render(0.6f);
}

std::vector<std::int16_t> Match3() {
    return Arpeggio(3);
}
std::vector<std::int16_t> Match4() {
    return Arpeggio(4);
}
std::vector<std::int16_t> Match5() {
    return Arpeggio(5);
}

std::vector<std::int16_t> WrongMove() {
    SoundSynth s(0.2);
    s.Tone(0.0, 0.2, 330, 160, Wave::Square, 0.3f, 3.0);
    return s.Render(0.45f);
}

std::vector<std::int16_t> UpSweep() {
    SoundSynth s(0.3);
    s.Tone(0.0, 0.3, 300, 1400, Wave::Sine, 0.7f, 2.0);
    return s.Render(0.55f);
}

std::vector<std::int16_t> Shimmer() {
    SoundSynth s(0.5);
    // Copies a few hertz apart drift in and out of phase: 1046 against 1049 Hz swells three times
    // a second, which makes the sound waver instead of standing still.
    for (double detune : {0.0, 3.0, -4.0, 7.0}) {
        s.Tone(0.0, 0.5, 1046 + detune, 1046 + detune, Wave::Sine, 0.3f, 3.0);
        s.Tone(0.0, 0.5, 1568 + detune, 1568 + detune, Wave::Sine, 0.2f, 4.0);
    }
    return s.Render(0.5f);
}

// A falling G5, E5, C5. Each note starts 0.18 s after the one before and overlaps its tail, and
// the last is 0.01 s shorter so that it ends right at 0.6 s.
std::vector<std::int16_t> GameOver() {
    SoundSynth s(0.6);
    s.Tone(0.0, 0.25, Hz(79), Hz(79), Wave::Triangle, 0.6f, 2.0);
    s.Tone(0.18, 0.25, Hz(76), Hz(76), Wave::Triangle, 0.6f, 2.0);
    s.Tone(0.36, 0.24, Hz(72), Hz(72), Wave::Triangle, 0.6f, 2.0);
    return s.Render(0.6f);
}

std::vector<std::int16_t> CounterTick() {
    SoundSynth s(0.24);
    // Ticks start 0.06 s apart and the clip is 4 * 0.06 s long, so the silence after the last tick
    // keeps the spacing even when the clip repeats end to end.
    for (int tick = 0; tick < 4; ++tick)
        s.Tone(0.06 * tick, 0.02, 1800, 1800, Wave::Square, 0.2f, 4.0);
    return s.Render(0.3f);
}

std::vector<std::int16_t> Riffle() {
    SoundSynth s(0.5);
    for (int i = 0; i < 20; ++i) s.Noise(0.024 * i, 0.02, 0.5f, 0.3f, 5.0);
    return s.Render(0.45f);
}

std::vector<std::int16_t> CardTick() {
    SoundSynth s(0.05);
    s.Noise(0.0, 0.05, 0.6f, 0.5f, 6.0);
    return s.Render(0.45f);
}

std::vector<std::int16_t> CardPlace() {
    SoundSynth s(0.06);
    s.Noise(0.0, 0.06, 0.6f, 0.75f, 5.0);
    s.Tone(0.0, 0.05, 220, 160, Wave::Sine, 0.4f, 5.0);
    return s.Render(0.5f);
}

std::vector<std::int16_t> Bell() {
    SoundSynth s(0.3);
    s.Tone(0.0, 0.3, Hz(88), Hz(88), Wave::Sine, 0.6f, 4.0);
    // The second partial sits at 2.76 times the base pitch. Not being a whole multiple, it sounds
    // metallic instead of merging into the note as a harmonic would.
    s.Tone(0.0, 0.3, Hz(88) * 2.76, Hz(88) * 2.76, Wave::Sine, 0.2f, 6.0);
    return s.Render(0.5f);
}

std::vector<std::int16_t> Fanfare() {
    SoundSynth s(1.5);
    const int notes[] = {72, 76, 79, 84};
    // The fourth note is held for 0.9 s and ends at 1.35 s, inside the 1.5 s clip. Each note is
    // doubled 12 semitones, one octave, lower by a triangle wave.
    for (int i = 0; i < 4; ++i) {
        s.Tone(0.15 * i, i == 3 ? 0.9 : 0.2, Hz(notes[i]), Hz(notes[i]), Wave::Square, 0.25f, 2.0);
        s.Tone(0.15 * i, i == 3 ? 0.9 : 0.2, Hz(notes[i] - 12), Hz(notes[i] - 12), Wave::Triangle,
               0.4f, 2.0);
    }
    return s.Render(0.6f);
}

std::vector<std::int16_t> Throw() {
    SoundSynth s(0.2);
    s.Noise(0.0, 0.2, 0.6f, 0.6f, 3.0);
    s.Tone(0.0, 0.2, 600, 200, Wave::Sine, 0.3f, 3.0);
    return s.Render(0.5f);
}

std::vector<std::int16_t> Thud() {
    SoundSynth s(0.08);
    s.Tone(0.0, 0.08, 140, 60, Wave::Sine, 0.8f, 4.0);
    s.Noise(0.0, 0.03, 0.3f, 0.8f, 6.0);
    return s.Render(0.6f);
}

// Shared body of the three pop variants, which differ only in pitch range. Its fixed 0.12 s must
// match all three table rows.
std::vector<std::int16_t> PopSweep(double fromHz, double toHz) {
    SoundSynth s(0.12);
    s.Tone(0.0, 0.12, fromHz, toHz, Wave::Sine, 0.7f, 4.0);
    return s.Render(0.55f);
}

std::vector<std::int16_t> PopA() {
    return PopSweep(500, 1100);
}
std::vector<std::int16_t> PopB() {
    return PopSweep(600, 1300);
}
std::vector<std::int16_t> PopC() {
    return PopSweep(700, 1500);
}

std::vector<std::int16_t> Boom() {
    SoundSynth s(0.4);
    s.Tone(0.0, 0.4, 90, 40, Wave::Sine, 0.8f, 3.0);
    s.Noise(0.0, 0.4, 0.5f, 0.85f, 4.0);
    return s.Render(0.65f);
}

std::vector<std::int16_t> Chord() {
    SoundSynth s(0.8);
    for (int note : {60, 64, 67, 72})
        s.Tone(0.0, 0.8, Hz(note), Hz(note), Wave::Triangle, 0.3f, 2.5);
    return s.Render(0.6f);
}

std::vector<std::int16_t> Jump() {
    SoundSynth s(0.2);
    s.Tone(0.0, 0.2, 250, 700, Wave::Square, 0.25f, 2.0);
    return s.Render(0.45f);
}

std::vector<std::int16_t> Roll() {
    SoundSynth s(0.3);
    s.Tone(0.0, 0.3, 600, 180, Wave::Triangle, 0.4f, 2.0);
    s.Noise(0.0, 0.3, 0.3f, 0.7f, 2.0);
    return s.Render(0.45f);
}

std::vector<std::int16_t> Coin() {
    SoundSynth s(0.12);
    s.Tone(0.0, 0.05, 988, 988, Wave::Square, 0.3f, 1.0);
    s.Tone(0.05, 0.07, 1319, 1319, Wave::Square, 0.3f, 2.0);
    return s.Render(0.5f);
}

std::vector<std::int16_t> Boing() {
    SoundSynth s(0.35);
    for (int i = 0; i < 5; ++i) {
        // Even steps sweep 300 to 420 Hz and odd ones 360 to 370, so wide and narrow bends
        // alternate. The decay grows from 1 to 5, making each bounce die away faster than the
        // last.
        s.Tone(0.07 * i, 0.07, 300 + 60 * (i % 2), 420 - 50 * (i % 2), Wave::Sine, 0.6f, 1.0 + i);
    }
    return s.Render(0.55f);
}

std::vector<std::int16_t> Crunch() {
    SoundSynth s(0.3);
    // Bursts last 0.06 s but start every 0.04 s, so neighbours overlap by 0.02 s and the noise
    // stays continuous yet uneven.
    for (int i = 0; i < 6; ++i) s.Noise(0.04 * i, 0.06, 0.6f, 0.4f, 4.0);
    s.Tone(0.0, 0.2, 120, 50, Wave::Square, 0.2f, 4.0);
    return s.Render(0.55f);
}

std::vector<std::int16_t> RisingArpeggio() {
    SoundSynth s(0.45);
    const int notes[] = {67, 71, 74, 79, 83};
    for (int i = 0; i < 5; ++i)
        s.Tone(0.07 * i, 0.1, Hz(notes[i]), Hz(notes[i]), Wave::Square, 0.25f, 2.0);
    return s.Render(0.5f);
}

std::vector<std::int16_t> CoinCascade() {
    SoundSynth s(1.0);
    for (int i = 0; i < 12; ++i) {
        // The first tone cycles through 988, 1028 and 1068 Hz so that twelve repeats do not sound
        // identical; the answering tone stays at 1319 Hz.
        s.Tone(0.07 * i, 0.1, 988 + 40 * (i % 3), 988 + 40 * (i % 3), Wave::Square, 0.2f, 2.0);
        s.Tone(0.07 * i + 0.04, 0.08, 1319, 1319, Wave::Square, 0.15f, 2.0);
    }
    return s.Render(0.5f);
}

std::vector<std::int16_t> SoftTick() {
    SoundSynth s(0.03);
    s.Tone(0.0, 0.03, 1500, 1500, Wave::Sine, 0.5f, 5.0);
    return s.Render(0.35f);
}

std::vector<std::int16_t> HardChime() {
    SoundSynth s(0.06);
    s.Tone(0.0, 0.06, 2093, 2093, Wave::Sine, 0.5f, 4.0);
    s.Tone(0.0, 0.06, 3136, 3136, Wave::Sine, 0.2f, 5.0);
    return s.Render(0.35f);
}

// A step sequencer: triangle bass on each beat, square chords at -18 dB, a sine lead
// over the chord tones and noise hats on the off-beats. The loop's length is exact.
std::vector<std::int16_t> MusicLoop(double seconds, int root, double bpm, int leadStep) {
    SoundSynth s(seconds);
    const double beat = 60.0 / bpm;
    const int progression[] = {0, 5, 7, 3};  // I, IV, V, iii-ish in semitones
    const int third[] = {4, 4, 4, 3};
    const float chordGain = 0.126f * 0.5f;  // -18 dB, shared by three voices
    // The cast drops a partial beat at the end. At 120 bpm a beat is 0.5 s, so 32 s holds 64
    // beats, or 16 bars, and the four-bar progression runs four times before the loop restarts.
    int beats = static_cast<int>(seconds / beat);
    for (int b = 0; b < beats; ++b) {
        double at = b * beat;
        // Four beats make a bar and the bar number wraps after four. With root 60, beat 5 falls in
        // bar 1, so the chord root is 65 and the bass an octave lower is 53.
        int bar = (b / 4) % 4;
        int chordRoot = root + progression[bar];
        s.Tone(at, beat * 0.9, Hz(chordRoot - 12), Hz(chordRoot - 12), Wave::Triangle, 0.35f, 2.0);
        if (b % 2 == 0) {
            for (int interval : {0, third[bar], 7}) {
                double hz = Hz(chordRoot + interval);
                s.Tone(at, beat * 1.8, hz, hz, Wave::Square, chordGain, 3.0);
            }
        }
        s.Noise(at + beat * 0.5, 0.03, 0.08f, 0.0f, 6.0);
        int leadNotes[] = {0, third[bar], 7, 12};
        // The lead plays one chord tone per beat, an octave above the chord root. A leadStep of 1
        // climbs through indices 0, 1, 2, 3, while 3 gives 0, 3, 2, 1 and so falls after the root.
        // In the example above, beat 5 with step 1 picks index 1: 65 + 12 + 4 = 81.
        int lead = chordRoot + 12 + leadNotes[(b * leadStep) % 4];
        s.Tone(at, beat * 0.7, Hz(lead), Hz(lead), Wave::Sine, 0.18f, 2.5);
    }
    // Levels come from the gains above; normalising would tie a loop's loudness to its single
    // loudest sample.
    return s.RenderRaw();
}

std::vector<std::int16_t> MenuMusic() {
    return MusicLoop(32.0, 60, 120, 1);
}
std::vector<std::int16_t> Match3Music() {
    return MusicLoop(24.0, 62, 130, 3);
}
std::vector<std::int16_t> SolitaireMusic() {
    return MusicLoop(40.0, 57, 96, 1);
}
std::vector<std::int16_t> OrbitPopperMusic() {
    return MusicLoop(28.0, 64, 120, 3);
}
std::vector<std::int16_t> BerryDashMusic() {
    return MusicLoop(20.0, 65, 144, 1);
}

// Names are the lookup keys and should be unique, since a search stops at the first match. When a
// recipe's duration changes, change its row too.
const std::vector<ClipRecipe> kRecipes = {
    {"menu_music", 32.0, &MenuMusic},
    {"match3_music", 24.0, &Match3Music},
    {"solitaire_music", 40.0, &SolitaireMusic},
    {"orbit_popper_music", 28.0, &OrbitPopperMusic},
    {"berry_dash_music", 20.0, &BerryDashMusic},
    {"button_click", 0.04, &Click},
    {"countdown", 3.4, &Countdown},
    {"game_over", 0.6, &GameOver},
    {"score_counter", 0.24, &CounterTick},
    {"match3_match3", 0.28, &Match3},
    {"match3_match4", 0.34, &Match4},
    {"match3_match5", 0.40, &Match5},
    {"match3_wrong_move", 0.2, &WrongMove},
    {"match3_line_activation", 0.3, &UpSweep},
    {"match3_color_activation", 0.5, &Shimmer},
    {"card_shuffle", 0.5, &Riffle},
    {"card_tick", 0.05, &CardTick},
    {"card_place", 0.06, &CardPlace},
    {"card_foundation", 0.3, &Bell},
    {"fanfare", 1.5, &Fanfare},
    {"bubble_throw", 0.2, &Throw},
    {"thud", 0.08, &Thud},
    {"bubble_pop_a", 0.12, &PopA},
    {"bubble_pop_b", 0.12, &PopB},
    {"bubble_pop_c", 0.12, &PopC},
    {"boom", 0.4, &Boom},
    {"panel_clear", 0.8, &Chord},
    {"runner_jump", 0.2, &Jump},
    {"runner_roll", 0.3, &Roll},
    {"runner_coin", 0.12, &Coin},
    {"runner_bumper", 0.35, &Boing},
    {"runner_crunch", 0.3, &Crunch},
    {"runner_bonus", 0.45, &RisingArpeggio},
    {"coin_cascade", 1.0, &CoinCascade},
    {"currency_soft", 0.03, &SoftTick},
    {"currency_hard", 0.06, &HardChime},
};

}  // namespace

// Rounds the same way as the SoundSynth constructor, so equal seconds give equal frame counts:
// 0.28 s is 12348 frames.
std::int64_t ClipRecipe::Frames() const {
    return static_cast<std::int64_t>(std::llround(seconds * SoundSynth::kRate));
}

const std::vector<ClipRecipe>& ClipRecipes::All() {
    return kRecipes;
}

// Exact, case-sensitive search in table order; an unknown name gives null. The pointer stays
// usable for as long as the constant table exists.
const ClipRecipe* ClipRecipes::Find(std::string_view name) {
    for (const ClipRecipe& recipe : kRecipes) {
        if (name == recipe.name) return &recipe;
    }
    return nullptr;
}

}  // namespace Velmora
