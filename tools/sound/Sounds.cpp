/*
 * Builds each sound by allocating a Buffer of fixed length and mixing tones, sweeps and noise
 * bursts into it at chosen start times. makeSound looks the recipe up by name, runs it and scales
 * the result to a set peak, so the gains inside a recipe only balance its layers against each
 * other. The two music recipes share tune, which lays chords, bass, melody and ticks on one beat
 * grid.
 */
#include "tools/sound/Sounds.h"

#include <map>
#include <vector>

namespace sound {

namespace {

// Weights by harmonic, starting at the fundamental. The zeros drop harmonics 2, 4 and 6, leaving
// 1, 3, 5 and 7 for a hollow, bell-like tone.
const std::vector<double> kBell = {1.0, 0.0, 0.35, 0.0, 0.12, 0.0, 0.05};
const std::vector<double> kSoft = {1.0, 0.3, 0.1};
const std::vector<double> kBrass = {1.0, 0.6, 0.45, 0.3, 0.2, 0.12};
const std::vector<double> kPluck = {1.0, 0.5, 0.25, 0.12, 0.06};

Envelope env(double attack, double decay, double release) {
    return Envelope{attack, decay, release};
}

Buffer* click() {
    auto* b = new Buffer(0.09);
    b->sweep(0, 0.06, 1400, 700, 0.8, env(0.001, 0.018, 0.01));
    b->noise(0, 0.02, 0.25, 4000, env(0.001, 0.006, 0.005));
    return b;
}

Buffer* gemMove() {
    auto* b = new Buffer(0.18);
    b->sweep(0, 0.16, 520, 980, 0.6, env(0.01, 0.08, 0.04));
    b->noise(0, 0.12, 0.12, 2500, env(0.02, 0.05, 0.04));
    return b;
}

// The second note enters 80 ms after the first and ends at 0.48 s, just inside the 0.5 s buffer; a
// longer note would be cut off there.
Buffer* collect() {
    auto* b = new Buffer(0.5);
    b->tone(0, 0.3, note("B5"), 0.5, kBell, env(0.002, 0.12, 0.05));
    b->tone(0.08, 0.4, note("E6"), 0.6, kBell, env(0.002, 0.16, 0.08));
    return b;
}

Buffer* blockBomb() {
    auto* b = new Buffer(0.35);
    b->sweep(0, 0.22, 180, 60, 0.9, env(0.002, 0.08, 0.05));
    b->noise(0, 0.3, 0.7, 1800, env(0.001, 0.07, 0.08));
    b->noise(0.02, 0.1, 0.3, 6000, env(0.001, 0.02, 0.04));
    return b;
}

Buffer* special() {
    auto* b = new Buffer(0.6);
    b->sweep(0, 0.45, 1600, 180, 0.6, env(0.003, 0.2, 0.1));
    // Runs 20 Hz above the first sweep at the start and 10 Hz above it at the end, so the two beat
    // against each other and the sound is thicker than one sweep.
    b->sweep(0, 0.45, 1620, 190, 0.3, env(0.003, 0.2, 0.1));
    b->noise(0, 0.5, 0.35, 3000, env(0.005, 0.15, 0.1));
    b->sweep(0.02, 0.3, 120, 45, 0.7, env(0.002, 0.12, 0.08));
    return b;
}

// n must be 1, 2 or 3, since it indexes the three notes directly without a check.
Buffer* starChime(int n) {
    static const char* notes[] = {"C6", "E6", "G6"};
    auto* b = new Buffer(0.8);
    b->tone(0, 0.75, note(notes[n - 1]), 0.6, kBell, env(0.002, 0.25, 0.15));
    // Doubling the frequency adds a quiet copy one octave up, entering 50 ms late.
    b->tone(0.05, 0.6, note(notes[n - 1]) * 2, 0.2, kBell, env(0.002, 0.15, 0.1));
    return b;
}

Buffer* combo() {
    auto* b = new Buffer(0.45);
    const char* run[] = {"E6", "G6", "B6", "E7"};
    for (int i = 0; i < 4; ++i) {
        // Notes start 50 ms apart but last 250 ms, so they ring over one another; the last ends at
        // 0.40 s.
        b->tone(i * 0.05, 0.25, note(run[i]), 0.45, kBell, env(0.002, 0.08, 0.05));
    }
    return b;
}

Buffer* win() {
    auto* b = new Buffer(1.9);
    const char* run[] = {"C5", "E5", "G5", "C6"};
    for (int i = 0; i < 4; ++i) {
        b->tone(i * 0.14, 0.3, note(run[i]), 0.5, kBrass, env(0.01, 0.18, 0.06));
    }
    for (const char* n : {"C5", "E5", "G5", "C6"}) {
        // The held chord starts at 0.6 s, while the run's last note (0.42 s to 0.72 s) is still
        // sounding, so there is no gap between them.
        b->tone(0.6, 1.2, note(n), 0.32, kBrass, env(0.02, 0.6, 0.3), 0.004);
    }
    b->tone(0.6, 1.0, note("C7"), 0.15, kBell, env(0.002, 0.3, 0.2));
    return b;
}

Buffer* lose() {
    auto* b = new Buffer(1.6);
    const char* run[] = {"G4", "F#4", "F4", "E4"};
    for (int i = 0; i < 4; ++i) {
        const double len = i == 3 ? 0.9 : 0.3;
        b->tone(i * 0.28, len, note(run[i]), 0.55, kSoft, env(0.02, i == 3 ? 0.5 : 0.2, 0.1),
                0.006);
    }
    return b;
}

// A looping tune: chords, bass and a melody over a fixed bar grid.
Buffer* tune(const std::vector<std::vector<const char*>>& chords,
             const std::vector<const char*>& bass, const std::vector<const char*>& melody,
             double beat, double gainMelody) {
    // The melody moves in half beats, so it needs 8 entries per chord to fill the tune: the menu
    // tune has 4 chords and 32 entries, and at 0.5 s a beat both come to 8 s. bass needs at least
    // one entry per chord, as it is indexed by chord.
    const double bar = beat * 4;
    auto* b = new Buffer(bar * chords.size());
    for (size_t i = 0; i < chords.size(); ++i) {
        for (const char* n : chords[i]) {
            // A decay of 0 holds the chord at full level until the release, which fades it over
            // the last 30% of the bar.
            b->tone(i * bar, bar, note(n), 0.12, kSoft, env(0.08, 0, bar * 0.3));
        }
        for (int k = 0; k < 2; ++k) {
            b->tone(i * bar + k * 2 * beat, beat * 1.6, note(bass[i]), 0.35, kPluck,
                    env(0.005, 0.25, 0.1));
        }
    }
    for (size_t i = 0; i < melody.size(); ++i) {
        // A dash is a rest. It must be skipped here because note() answers 440 Hz for a name it
        // cannot read, which would sound as an A.
        if (melody[i][0] == '-') {
            continue;
        }
        b->tone(i * beat / 2, beat * 0.9, note(melody[i]), gainMelody, kBell,
                env(0.004, 0.18, 0.08));
    }
    // A soft tick on each beat keeps the pulse.
    for (int k = 0; k < static_cast<int>(chords.size()) * 4; ++k) {
        b->noise(k * beat, 0.05, k % 2 ? 0.05 : 0.08, 7000, env(0.001, 0.015, 0.02));
    }
    // Has to come after all the mixing, or layers added later would bring back a step at the loop
    // point.
    b->loopFades(0.004);
    return b;
}

Buffer* menuMusic() {
    return tune({{"C4", "E4", "G4"}, {"A3", "C4", "E4"}, {"F3", "A3", "C4"}, {"G3", "B3", "D4"}},
                {"C3", "A2", "F2", "G2"},
                {"E5", "-",  "G5", "E5", "D5", "-",  "C5", "-",  "C5", "-",  "E5",
                 "C5", "A4", "-",  "-",  "-",  "F5", "-",  "A5", "F5", "E5", "-",
                 "C5", "-",  "D5", "-",  "B4", "-",  "G4", "-",  "-",  "-"},
                0.5, 0.3);
}

Buffer* gameMusic() {
    return tune({{"F3", "A3", "C4"}, {"G3", "B3", "D4"}, {"E3", "G3", "B3"}, {"A3", "C4", "E4"}},
                {"F2", "G2", "E2", "A2"},
                {"A4", "C5", "F5", "C5", "A4", "C5", "F5", "-",  "B4", "D5", "G5",
                 "D5", "B4", "D5", "G5", "-",  "G4", "B4", "E5", "B4", "G4", "B4",
                 "E5", "-",  "A4", "C5", "E5", "A5", "E5", "C5", "A4", "-"},
                0.4, 0.22);
}

} // namespace

// The buffer comes from new and passes to the caller, who must delete it. For an unknown name, out
// is left as it was.
bool makeSound(const std::string& recipe, Buffer*& out) {
    static const std::map<std::string, Buffer* (*)()> table = {
        {"click", click},
        {"gem_move", gemMove},
        {"collect", collect},
        {"block_bomb", blockBomb},
        {"special", special},
        {"star_1", [] { return starChime(1); }},
        {"star_2", [] { return starChime(2); }},
        {"star_3", [] { return starChime(3); }},
        {"combo", combo},
        {"win", win},
        {"lose", lose},
        {"menu_music", menuMusic},
        {"game_music", gameMusic},
    };
    const auto found = table.find(recipe);
    if (found == table.end()) {
        return false;
    }
    out = found->second();
    // Names containing "music" peak at 0.7 and the rest at 0.85, so the music sits below the
    // effects.
    out->normalise(recipe.find("music") != std::string::npos ? 0.7 : 0.85);
    return true;
}

} // namespace sound
