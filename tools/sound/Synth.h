#pragma once

#include <string>
#include <vector>

// A tiny additive synthesiser: tones made of harmonics under an attack-decay-release envelope,
// pitch sweeps and noise bursts, mixed into a mono buffer. Deterministic: no clocks, and the
// noise comes from a fixed-seed generator.
namespace sound {

constexpr int kSampleRate = 44100;

struct Envelope {
    double attack = 0.005; // seconds to full level
    double decay = 0.2;    // exponential decay time constant after the attack; 0 = hold
    double release = 0.05; // fade at the end of the note
};

class Buffer {
public:
    explicit Buffer(double seconds);

    // A note at `start` for `length` seconds: harmonic k (1-based) has amplitude weights[k-1].
    void tone(double start, double length, double freq, double gain,
              const std::vector<double>& weights, const Envelope& env, double vibrato = 0.0);
    // A pitch glide from f0 to f1 (exponential), sine with a little second harmonic.
    void sweep(double start, double length, double f0, double f1, double gain, const Envelope& env);
    // White noise through a one-pole low-pass (cutoff in Hz).
    void noise(double start, double length, double gain, double cutoff, const Envelope& env);

    // Scales the peak to `peak` (0..1).
    void normalise(double peak);
    // Fades the first and last milliseconds so a loop joins without a click.
    void loopFades(double seconds);

    const std::vector<float>& samples() const { return m_samples; }

private:
    double envelopeAt(double t, double length, const Envelope& env) const;
    std::vector<float> m_samples;
    unsigned m_noiseState = 0x12345678u;
};

// Frequency of a note name like "C4", "F#5", "Bb3".
double note(const std::string& name);

// Writes the buffer as an MP3 file (mono, 44.1 kHz, constant bit rate). False on failure.
bool writeMp3(const Buffer& buffer, const std::string& path);

} // namespace sound
