// Filter coefficients for the biquad shapes.
#include "biquad.hpp"

#include <cmath>

#include "geometry.hpp"
#include "wav_file.hpp"

namespace assetgen {

namespace {

// Turns a frequency and a q into the raw coefficients of a second-order filter: Prepare computes
// the cosine and alpha terms the three shapes share, and the Biquad constructor divides them by
// the fourth value passed.
struct Terms {
    double cs, alpha;
};

// q divides here, so it must not be zero.
Terms Prepare(double freq, double q) {
    const double w = 2.0 * kPi * freq / kSampleRate;
    return {std::cos(w), std::sin(w) / (2.0 * q)};
}

}  // namespace

Biquad Biquad::LowPass(double freq, double q) {
    const Terms t = Prepare(freq, q);
    return Biquad((1 - t.cs) / 2, 1 - t.cs, (1 - t.cs) / 2, 1 + t.alpha, -2 * t.cs, 1 - t.alpha);
}

Biquad Biquad::HighPass(double freq, double q) {
    const Terms t = Prepare(freq, q);
    return Biquad((1 + t.cs) / 2, -(1 + t.cs), (1 + t.cs) / 2, 1 + t.alpha, -2 * t.cs, 1 - t.alpha);
}

Biquad Biquad::BandPass(double freq, double q) {
    const Terms t = Prepare(freq, q);
    return Biquad(t.alpha, 0, -t.alpha, 1 + t.alpha, -2 * t.cs, 1 - t.alpha);
}

}  // namespace assetgen
