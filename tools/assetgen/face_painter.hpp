// Paints one friendly portrait from its face parameters, in 512 x 512 design units.
#pragma once

#include "face_params.hpp"
#include "painter.hpp"

namespace assetgen {

class FacePainter {
public:
    explicit FacePainter(const FaceParams& params);

    // Paints the whole portrait, background included, into the painter's 512 x 512 units.
    void Draw(const Painter& painter) const;
    // Just the person, over whatever is already there (the tutorial cards use it).
    void DrawPerson(const Painter& painter) const;

private:
    // Positions derived from the parameters; y grows downwards, the face's middle is x = 256.
    struct Layout {
        double cx = 256;
        double top = 100, cheek = 250, chin = 380;  // head top, widest line, chin
        double halfWidth = 108, jaw = 0.5, chinWidth = 0.4;
        double eyeY = 242, eyeDx = 44, eyeRx = 20, eyeRy = 14;
        double browY = 212, noseY = 298, mouthY = 338, mouthHalf = 30;
        double earY = 262, earRx = 15, earRy = 27;
        double neckHalf = 44, bodyTop = 426, shoulderHalf = 196;
        double hairVolume = 14, hairSide = 7;
    };

    Path HeadPath() const;
    Path CapPath() const;
    Path BeardPath() const;

    void DrawBackHair(const Painter& p) const;
    void DrawBody(const Painter& p) const;
    void DrawFrontLocks(const Painter& p) const;
    void DrawEars(const Painter& p) const;
    void DrawHead(const Painter& p, const Mask& head) const;
    void DrawWrinkles(const Painter& p, const Mask& head) const;
    void DrawEye(const Painter& p, bool mirrored) const;
    void DrawBrow(const Painter& p) const;
    void DrawNose(const Painter& p) const;
    void DrawMouth(const Painter& p) const;
    void DrawSpots(const Painter& p, const Mask& head) const;
    // Beards go under the mouth, moustaches over it.
    void DrawFacialHair(const Painter& p, const Mask& head, bool moustache) const;
    void DrawFrontHair(const Painter& p, const Mask& head) const;
    void DrawGlasses(const Painter& p) const;
    void DrawEarrings(const Painter& p) const;
    void DrawHat(const Painter& p) const;
    // Fills hair-coloured masks with the same sheen everywhere.
    void FillHair(const Painter& p, const Mask& m, Colour base) const;

    FaceParams f_;
    Layout g_;
};

}  // namespace assetgen
