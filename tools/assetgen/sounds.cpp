// Synthesis of the sound effects from sine partials and filtered noise.
#include "sounds.hpp"

#include <algorithm>
#include <cmath>

#include "biquad.hpp"
#include "geometry.hpp"
#include "random.hpp"
#include "wav_file.hpp"

namespace assetgen {

namespace {

using Buffer = std::vector<float>;

Buffer Silence(double seconds) { return Buffer(static_cast<std::size_t>(seconds * kSampleRate), 0.0f); }

std::size_t At(double seconds) { return static_cast<std::size_t>(std::max(0.0, seconds) * kSampleRate); }

// One struck tone: harmonic partials, each decaying faster than the one below it.
// ratios/levels describe the timbre; a short raised-cosine attack avoids a click.
void AddBell(Buffer& b, double start, double freq, double level, double decay, double attack,
             const std::vector<double>& ratios, const std::vector<double>& levels, double length) {
    const std::size_t s0 = At(start), n = At(length);
    for (std::size_t i = 0; i < n && s0 + i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double env = (t < attack ? 0.5 - 0.5 * std::cos(kPi * t / attack) : 1.0);
        // The last fifth of the length fades out, so a tone cut short never clicks.
        const double tail = (t - length * 0.8) / (length * 0.2);
        if (tail > 0.0) env *= 0.5 + 0.5 * std::cos(kPi * std::min(1.0, tail));
        double v = 0.0;
        for (std::size_t k = 0; k < ratios.size(); ++k)
            v += levels[k] * std::exp(-t / (decay / (1.0 + k * 0.8))) * std::sin(2.0 * kPi * freq * ratios[k] * t);
        b[s0 + i] += static_cast<float>(level * env * v);
    }
}

// A held tone with soft attack and release (for the gentle "wrong" sound).
void AddSoftTone(Buffer& b, double start, double freq, double level, double length, double attack, double release) {
    const std::size_t s0 = At(start), n = At(length + release);
    for (std::size_t i = 0; i < n && s0 + i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double env = t < attack ? 0.5 - 0.5 * std::cos(kPi * t / attack) : 1.0;
        if (t > length) env *= 0.5 + 0.5 * std::cos(kPi * std::min(1.0, (t - length) / release));
        const double ph = 2.0 * kPi * freq * t;
        const double v = std::sin(ph) + 0.22 * std::sin(2 * ph) + 0.06 * std::sin(3 * ph);
        b[s0 + i] += static_cast<float>(level * env * v * std::exp(-t * 1.8));
    }
}

// One hand clap: a noise burst with a sharp attack, shaped by a band-pass filter whose
// centre gives each pair of hands its own colour.
void AddClap(Buffer& b, Random& rng, double start, double level, double centre, double q, double decayMs) {
    Biquad band = Biquad::BandPass(centre, q);
    Biquad body = Biquad::BandPass(centre * 0.45, 1.2);
    const std::size_t s0 = At(start), n = At(decayMs * 6 / 1000.0);
    const double tau = decayMs / 1000.0;
    for (std::size_t i = 0; i < n && s0 + i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double env = std::min(1.0, t / 0.0007) * std::exp(-t / tau);
        const float noise = static_cast<float>(rng.Signed());
        const float v = band.Process(noise) * 2.2f + body.Process(noise) * 0.6f;
        b[s0 + i] += static_cast<float>(level * env) * v;
    }
}

// Peak-normalise (to -1 dBFS unless told) and fade both ends (5 ms in, 30 ms out).
Buffer Finish(Buffer b, double peakDb = -1.0) {
    float peak = 0.0f;
    for (float s : b) peak = std::max(peak, std::fabs(s));
    const float target = static_cast<float>(std::pow(10.0, peakDb / 20.0));
    const float gain = peak > 0.0f ? target / peak : 1.0f;
    const std::size_t in = At(0.005), out = At(0.03);
    for (std::size_t i = 0; i < b.size(); ++i) {
        float g = gain;
        if (i < in) g *= static_cast<float>(i) / in;
        if (i + out > b.size()) g *= static_cast<float>(b.size() - i) / out;
        b[i] *= g;
    }
    return b;
}

// Applause: `hands` clappers, each with its own rhythm and colour, under an envelope.
Buffer Applause(Random& rng, double seconds, int hands, double fadeIn, double fadeOutStart) {
    Buffer b = Silence(seconds);
    for (int h = 0; h < hands; ++h) {
        // Rates and phases are spread evenly (with jitter) so a few hands never fall into step.
        const double rate = 3.4 + 1.8 * (h + rng.Uniform(0.2, 0.8)) / hands;  // claps per second
        const double centre = rng.Uniform(900, 2600), q = rng.Uniform(0.9, 1.8), decay = rng.Uniform(5.5, 11.0);
        const double loud = rng.Uniform(0.5, 1.0);
        // Hands join in over the fade-in, each at its own phase, so the start never pulses.
        const double phase = std::fmod(h * 0.6180339887, 1.0);
        double t = rng.Uniform(0.0, fadeIn) + phase / rate;
        const double stop = fadeOutStart + rng.Uniform(0.0, seconds - fadeOutStart - 0.1);
        while (t < stop) {
            // Separate draws: the order of a call's arguments is unspecified, the output must not be.
            const double level = loud * rng.Uniform(0.75, 1.0);
            const double colour = centre * rng.Uniform(0.94, 1.06);
            AddClap(b, rng, t, level, colour, q, decay);
            t += (1.0 / rate) * rng.Uniform(0.88, 1.12);
        }
    }
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double env = std::min(1.0, t / fadeIn);
        if (t > fadeOutStart) env *= std::max(0.0, 1.0 - (t - fadeOutStart) / (seconds - fadeOutStart));
        b[i] *= static_cast<float>(env);
    }
    Biquad rumbleCut = Biquad::HighPass(180, 0.7), hissCut = Biquad::LowPass(8000, 0.7);
    for (float& s : b) s = hissCut.Process(rumbleCut.Process(s));
    return b;
}

}  // namespace

std::vector<float> CountdownSound() {
    Buffer b = Silence(5.65);
    const std::vector<double> tickRatios = {1.0, 2.0, 4.01}, tickLevels = {1.0, 0.25, 0.12};
    for (int i = 0; i < 5; ++i) AddBell(b, i * 1.0, 784.0, 0.5, 0.05, 0.002, tickRatios, tickLevels, 0.35);
    // The "go": an A major chord an octave above the ticks, longer and brighter.
    const std::vector<double> goRatios = {1.0, 2.0, 3.0, 4.2}, goLevels = {1.0, 0.35, 0.12, 0.05};
    for (double f : {880.0, 1108.73, 1318.51, 1760.0}) AddBell(b, 5.0, f, 0.32, 0.32, 0.004, goRatios, goLevels, 0.64);
    return Finish(b);
}

std::vector<float> CorrectSound() {
    Buffer b = Silence(0.85);
    const std::vector<double> ratios = {1.0, 2.0, 3.0, 4.16}, levels = {1.0, 0.3, 0.1, 0.05};
    AddBell(b, 0.0, 1046.5, 0.5, 0.22, 0.003, ratios, levels, 0.5);
    AddBell(b, 0.11, 1568.0, 0.55, 0.3, 0.003, ratios, levels, 0.72);
    AddBell(b, 0.11, 2093.0, 0.12, 0.25, 0.003, ratios, levels, 0.72);
    return Finish(b);
}

std::vector<float> WrongSound() {
    Buffer b = Silence(0.62);
    AddSoftTone(b, 0.0, 329.63, 0.45, 0.16, 0.02, 0.08);
    AddSoftTone(b, 0.2, 261.63, 0.5, 0.22, 0.02, 0.18);
    Biquad soften = Biquad::LowPass(1800, 0.7);
    for (float& s : b) s = soften.Process(s);
    // Held tones sound much louder than clicks at the same peak; this one stays gentle.
    return Finish(b, -7.0);
}

std::vector<float> SmallClapSound() {
    Random rng(0xC1A9);
    return Finish(Applause(rng, 1.55, 8, 0.12, 0.9));
}

std::vector<float> BigClapSound() {
    Random rng(0xB16C1A9);
    const double seconds = 3.1;
    Buffer b = Applause(rng, seconds, 28, 0.25, 2.0);
    // Cheer: a band of crowd noise and a few rising "woo" voices that swell and fall.
    Buffer cheer = Silence(seconds);
    Biquad crowdLo = Biquad::BandPass(650, 0.9), crowdHi = Biquad::BandPass(1500, 1.1);
    for (std::size_t i = 0; i < cheer.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double swell = std::sin(kPi * std::clamp((t - 0.15) / 2.8, 0.0, 1.0));
        const float n = static_cast<float>(rng.Signed());
        cheer[i] += static_cast<float>(0.5 * swell * swell) * (crowdLo.Process(n) + 0.6f * crowdHi.Process(n));
    }
    for (int v = 0; v < 7; ++v) {
        const double start = rng.Uniform(0.2, 0.9), len = rng.Uniform(0.7, 1.2), base = rng.Uniform(260, 520);
        const double vib = rng.Uniform(5.0, 6.5);
        Biquad f1 = Biquad::BandPass(base * 2.2, 3.0), f2 = Biquad::BandPass(2600 + v * 90.0, 4.0);
        double phase = 0.0;
        const std::size_t s0 = At(start), n = At(len);
        for (std::size_t i = 0; i < n && s0 + i < cheer.size(); ++i) {
            const double t = static_cast<double>(i) / len / kSampleRate;  // 0..1
            // Pitch rises quickly then droops, as a cheering voice does.
            const double glide = 1.0 + 0.35 * std::sin(kPi * std::min(1.0, t * 1.6)) - 0.15 * t;
            const double f = base * glide * (1.0 + 0.012 * std::sin(2 * kPi * vib * t * len));
            phase += 2.0 * kPi * f / kSampleRate;
            // A soft buzz (a few odd and even harmonics) that the formant filters colour.
            const double src = std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.33 * std::sin(3 * phase) +
                               0.2 * std::sin(4 * phase) + 0.12 * std::sin(5 * phase);
            const double env = std::sin(kPi * t) * std::sin(kPi * t);
            const float x = static_cast<float>(src * env);
            cheer[s0 + i] += 0.08f * (0.6f * x + 2.2f * f1.Process(x) + 1.4f * f2.Process(x));
        }
    }
    for (std::size_t i = 0; i < b.size(); ++i) b[i] += 0.6f * cheer[i];
    return Finish(b);
}

std::vector<SoundEffect> AllSounds() {
    return {{"countdown", CountdownSound()},
            {"correct", CorrectSound()},
            {"wrong", WrongSound()},
            {"clap_small", SmallClapSound()},
            {"clap_big", BigClapSound()}};
}

}  // namespace assetgen
