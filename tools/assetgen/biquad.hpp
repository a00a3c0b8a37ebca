// A second-order filter section (the usual audio cookbook shapes).
#pragma once

namespace assetgen {

class Biquad {
public:
    static Biquad LowPass(double freq, double q);
    static Biquad HighPass(double freq, double q);
    // Band-pass with 0 dB gain at the centre.
    static Biquad BandPass(double freq, double q);

    float Process(float x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return static_cast<float>(y);
    }

private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
        : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}

    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace assetgen
