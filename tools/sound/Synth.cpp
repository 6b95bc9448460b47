/*
 * Synthesises sound into a float buffer and encodes it as MP3. The generators add to what the
 * buffer already holds, so layers can be mixed in any order, and each shapes its samples through
 * envelopeAt. Sums may pass 1.0 while mixing, so normalise belongs after the last layer and before
 * writeMp3. Noise draws on generator state kept in the buffer, so the order of noise calls affects
 * the exact samples.
 */
#include "tools/sound/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <lame/lame.h>

namespace sound {

Buffer::Buffer(double seconds) : m_samples(static_cast<size_t>(seconds * kSampleRate), 0.0f) {}

double Buffer::envelopeAt(double t, double length, const Envelope& env) const {
    if (t < 0 || t > length) {
        return 0;
    }
    double level = t < env.attack ? t / env.attack : 1.0;
    if (t >= env.attack && env.decay > 0) {
        level = std::exp(-(t - env.attack) / env.decay);
    }
    if (env.release > 0 && t > length - env.release) {
        level *= std::max(0.0, (length - t) / env.release);
    }
    return level;
}

// Samples past the end of the buffer are dropped, while the envelope still follows the full
// length. start must not be negative, as it is cast to an unsigned index.
void Buffer::tone(double start, double length, double freq, double gain,
                  const std::vector<double>& weights, const Envelope& env, double vibrato) {
    const size_t first = static_cast<size_t>(start * kSampleRate);
    const size_t count = static_cast<size_t>(length * kSampleRate);
    double phase = 0;
    for (size_t i = 0; i < count && first + i < m_samples.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // vibrato is a fraction of the pitch, swinging 5.5 times a second: 0.004 at 440 Hz moves
        // it by about 1.8 Hz either way.
        const double f = freq * (1 + vibrato * std::sin(2 * M_PI * 5.5 * t));
        // Phase is summed step by step because the frequency changes; computing it as frequency
        // times t would bend the pitch wrongly. The harmonics are multiples of this one phase, so
        // they stay locked together.
        phase += 2 * M_PI * f / kSampleRate;
        double v = 0;
        for (size_t k = 0; k < weights.size(); ++k) {
            v += weights[k] * std::sin(phase * static_cast<double>(k + 1));
        }
        m_samples[first + i] += static_cast<float>(gain * envelopeAt(t, length, env) * v);
    }
}

void Buffer::sweep(double start, double length, double f0, double f1, double gain,
                   const Envelope& env) {
    const size_t first = static_cast<size_t>(start * kSampleRate);
    const size_t count = static_cast<size_t>(length * kSampleRate);
    double phase = 0;
    for (size_t i = 0; i < count && first + i < m_samples.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Equal times cover equal musical intervals: 1400 to 700 Hz passes about 990 Hz halfway,
        // not 1050. Both ends must be above zero for the ratio and the power to work.
        const double f = f0 * std::pow(f1 / f0, t / length);
        phase += 2 * M_PI * f / kSampleRate;
        const double v = std::sin(phase) + 0.25 * std::sin(2 * phase);
        m_samples[first + i] += static_cast<float>(gain * envelopeAt(t, length, env) * v);
    }
}

void Buffer::noise(double start, double length, double gain, double cutoff, const Envelope& env) {
    const size_t first = static_cast<size_t>(start * kSampleRate);
    const size_t count = static_cast<size_t>(length * kSampleRate);
    // Smoothing factor of the low-pass, between 0 and 1 and growing with the cutoff: 4000 Hz gives
    // about 0.43, so each sample moves low 43% of the way to the new noise value.
    const double a = 1 - std::exp(-2 * M_PI * cutoff / kSampleRate);
    double low = 0;
    for (size_t i = 0; i < count && first + i < m_samples.size(); ++i) {
        // Relies on unsigned wraparound. The state carries over between calls, so a second burst
        // in the same buffer continues the sequence instead of repeating the first.
        m_noiseState = m_noiseState * 1664525u + 1013904223u;
        // The upper 24 bits are scaled to the range from -1 up to, but not including, 1.
        const double white = (m_noiseState >> 8) / double(1u << 24) * 2 - 1;
        low += a * (white - low);
        const double t = static_cast<double>(i) / kSampleRate;
        m_samples[first + i] += static_cast<float>(gain * envelopeAt(t, length, env) * low);
    }
}

void Buffer::normalise(double peak) {
    float top = 0;
    for (float s : m_samples) {
        top = std::max(top, std::fabs(s));
    }
    // A silent or empty buffer has no peak to scale by and would cause a division by zero.
    if (top <= 0) {
        return;
    }
    const float k = static_cast<float>(peak / top);
    for (float& s : m_samples) {
        s *= k;
    }
}

void Buffer::loopFades(double seconds) {
    // Capped at half the buffer so the two ramps cannot overlap. Both ramps start from a factor of
    // 0, so the first and last samples become zero and meet without a jump.
    const size_t n = std::min(m_samples.size() / 2, static_cast<size_t>(seconds * kSampleRate));
    for (size_t i = 0; i < n; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(n);
        m_samples[i] *= k;
        m_samples[m_samples.size() - 1 - i] *= k;
    }
}

// Goes through the MIDI note number, where A4 is 69 and 440 Hz: "C4" gives 12 * 5 + 0 = 60, about
// 261.6 Hz, and "Bb3" gives 12 * 4 + 10 = 58, about 233.1 Hz. The octave is a single digit. A name
// that is too short or does not start with A to G gives 440.
double note(const std::string& name) {
    static const int offsets[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
        return 440;
    }
    int semitone = offsets[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    const int octave = name[i] - '0';
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Encodes everything in memory first and opens the file only when that has worked, so an encoding
// failure leaves an existing file alone. Each exit after lame_init closes the encoder.
bool writeMp3(const Buffer& buffer, const std::string& path) {
    lame_global_flags* lame = lame_init();
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, kSampleRate);
    lame_set_out_samplerate(lame, kSampleRate);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 96);
    lame_set_quality(lame, 5);
    lame_set_bWriteVbrTag(lame, 0); // no info tag: the file depends on the samples only
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return false;
    }
    const auto& in = buffer.samples();
    std::vector<float> right(in.size(), 0.0f);
    // Room for the encoder's worst case of 1.25 bytes a sample plus 7200, with 16384 more for the
    // flush: 44100 samples get 78709 bytes.
    std::vector<unsigned char> out(in.size() * 5 / 4 + 7200 + 16384);
    const int n =
        lame_encode_buffer_ieee_float(lame, in.data(), right.data(), static_cast<int>(in.size()),
                                      out.data(), static_cast<int>(out.size()));
    if (n < 0) {
        lame_close(lame);
        return false;
    }
    // The encoder holds back samples until it has full frames; without the flush, appended after
    // the first n bytes, the end of the sound would be lost.
    const int tail = lame_encode_flush(lame, out.data() + n, static_cast<int>(out.size()) - n);
    lame_close(lame);
    if (tail < 0) {
        return false;
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        return false;
    }
    const size_t total = static_cast<size_t>(n + tail);
    const bool ok = std::fwrite(out.data(), 1, total, f) == total;
    // fclose stands first so the file is closed even after a short write. Its result counts
    // because buffered bytes may only reach the disk, and fail, at that point.
    return std::fclose(f) == 0 && ok;
}

} // namespace sound
