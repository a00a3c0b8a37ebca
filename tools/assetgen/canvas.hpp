// An RGBA picture in premultiplied floats that masks are painted onto.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "colour.hpp"
#include "mask.hpp"

namespace assetgen {

// Colour of a paint at a device position (pixel centres are at +0.5).
using Shader = std::function<Colour(double x, double y)>;

class Canvas {
public:
    Canvas(int w, int h);

    int Width() const { return w_; }
    int Height() const { return h_; }

    void Clear(Colour c);
    // Source-over of a colour through a coverage mask.
    void Fill(const Mask& m, Colour c);
    void Fill(const Mask& m, const Shader& shader);
    // Removes coverage (for cut-outs in white-on-transparent sprites).
    void Erase(const Mask& m);
    // Source-over of another canvas, scaled by an area filter, with its top-left at (x, y).
    void Draw(const Canvas& src, double x, double y, double scale);

    Colour At(int x, int y) const;
    // 8-bit straight-alpha RGBA rows, top first.
    std::vector<unsigned char> ToRgba8() const;
    static Canvas FromRgba8(int w, int h, const std::vector<unsigned char>& rgba);

private:
    int w_, h_;
    std::vector<float> px_;  // premultiplied r, g, b, a
};

}  // namespace assetgen
