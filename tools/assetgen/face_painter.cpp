// Portrait painting: layers from the background to the hat, each a few soft-shaded shapes.
#include "face_painter.hpp"

#include <algorithm>
#include <cmath>

#include "curves.hpp"
#include "random.hpp"

namespace assetgen {

namespace {

// Turns a FaceParams into a portrait built of layers. The constructor settles the proportions in
// g_, and the const drawing methods read g_ and f_, build paths in design units, turn them into
// masks and fill those with flat or graded colours. DrawPerson fixes the order from back to front
// and makes the head mask once, handing it to the layers that use it for clipping. Features drawn
// on the right half are repeated through a mirrored painter or a sign s of -1 and 1. Scattered
// details take their random numbers from generators seeded with f_.seed.
constexpr Colour kLashColour = Colour::Hex(0x2A1E1A);
constexpr Colour kSclera = Colour::Hex(0xFCFAF6);
constexpr Colour kPupil = Colour::Hex(0x1A120E);
constexpr Colour kMouthInside = Colour::Hex(0x6E2A2C);
constexpr Colour kTeeth = Colour::Hex(0xFFFDF8);
constexpr Colour kTongue = Colour::Hex(0xD9737B);

// Relative lightness, to soften marks on dark skin where a fixed alpha would shout.
float Luma(Colour c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Tests run from the lightest hair down, so their order matters. Hair of 0.8 in every channel has
// luma 0.8 and gives brows of 0.8 * 0.72 = 0.576, while hair at 0.2 only drops to 0.176.
Colour BrowColour(const FaceParams& f) {
    const float l = Luma(f.hairColour);
    if (l > 0.75f) return f.hairColour.Darker(0.28f);  // white hair keeps visible grey brows
    if (l > 0.5f) return f.hairColour.Darker(0.30f);
    return f.hairColour.Darker(0.12f);
}

// Starts from slightly darkened skin and moves towards a fixed red: 42 percent of the way on light
// skin, 22 percent at luma 0.55 or below, where the same red would stand out more.
Colour LipColour(const FaceParams& f) {
    const float l = Luma(f.skin);
    return Mix(f.skin.Darker(0.12f), Colour::Hex(0xB9565A), l > 0.55f ? 0.42f : 0.22f);
}

// Halves the skin colour, then goes a quarter of the way to a dark red, so mouth lines stay
// related to the skin instead of being plain black.
Colour LineColour(const FaceParams& f) { return Mix(f.skin.Darker(0.5f), Colour::Hex(0x5A2020), 0.25f); }

}  // namespace

// The steps build on each other: head shape first, then width, age, personal adjustments and hair.
// Fields not assigned on a path, such as top and cheek for adults, keep the value Layout starts
// with, so changing those defaults moves adult faces but not children's.
FacePainter::FacePainter(const FaceParams& params) : f_(params) {
    Layout& g = g_;
    switch (f_.shape) {
        case HeadShape::Round:
            g.halfWidth = 114;
            g.jaw = 0.62;
            g.chinWidth = 0.52;
            g.chin = 372;
            break;
        case HeadShape::Oval:
            g.halfWidth = 106;
            g.jaw = 0.50;
            g.chinWidth = 0.40;
            g.chin = 382;
            break;
        case HeadShape::Square:
            g.halfWidth = 110;
            g.jaw = 0.80;
            g.chinWidth = 0.60;
            g.chin = 378;
            break;
        case HeadShape::Heart:
            g.halfWidth = 112;
            g.jaw = 0.36;
            g.chinWidth = 0.30;
            g.chin = 380;
            break;
        case HeadShape::Long:
            g.halfWidth = 102;
            g.jaw = 0.56;
            g.chinWidth = 0.42;
            g.chin = 392;
            break;
    }
    // Scaled before the age block because the child's extra 4 units are absolute and the neck is
    // derived from the finished width. A round child face at scale 1 gets 114 + 4 = 118, and a
    // neck half-width of 118 * 0.36 = 42.48.
    g.halfWidth *= f_.widthScale;
    // A child has lower eyes, a chin 10 units higher and shorter distances between the features.
    // Positions chain down from eyeY = 254: brows at 223, nose at 298 and mouth at 331, so moving
    // the eyes moves the rest along.
    if (f_.age == Age::Child) {
        g.top = 98;
        g.cheek = 262;
        g.chin -= 10;
        g.halfWidth += 4;
        g.eyeY = 254;
        g.eyeDx = 43;
        g.eyeRx = 22;
        g.eyeRy = 16.5;
        g.browY = g.eyeY - 31;
        g.noseY = g.eyeY + 44;
        g.mouthY = g.noseY + 33;
        g.mouthHalf = 26;
        g.earRy = 24;
        g.neckHalf = g.halfWidth * 0.36;
        g.bodyTop = 410;
        g.shoulderHalf = 170;
    } else {
        // The same chain for grown faces. An adult gets eyes 242, brows 211, nose 298 and mouth
        // 338; an elder gets 244, 213, 302 and 342.
        g.eyeY = f_.age == Age::Elder ? 244 : 242;
        g.eyeRy = f_.age == Age::Elder ? 12.5 : 14;
        g.browY = g.eyeY - 31;
        g.noseY = g.eyeY + (f_.age == Age::Elder ? 58 : 56);
        g.mouthY = g.noseY + 40;
        g.neckHalf = g.halfWidth * 0.41;
        g.bodyTop = f_.age == Age::Elder ? 430 : 426;
    }
    // Personal adjustments come after the age block, which would otherwise overwrite them for a
    // child. They leave the chain above alone: larger eyes do not push the brows up, and only
    // browLift does that. It is subtracted because y points down.
    g.eyeDx += f_.eyeSpacing;
    g.eyeRx *= f_.eyeSize;
    g.eyeRy *= f_.eyeSize;
    g.browY -= f_.browLift;
    g.mouthHalf *= f_.mouthWidth;
    // The ears follow the eye line, so they need the final eyeY; earrings are in turn hung from
    // earY and earRy.
    g.earY = g.eyeY + 20;
    g.earRx *= f_.earSize;
    g.earRy *= f_.earSize;
    // hairVolume is how far the hair cap rises above the top of the head and hairSide how far it
    // stands out beyond halfWidth. For Short the cap peaks 14 above top and is 7 wider on either
    // side. Several back shapes also build on hairVolume, so both layers move together.
    switch (f_.hair) {
        case HairStyle::Buzz:
            g.hairVolume = 4;
            g.hairSide = 3;
            break;
        case HairStyle::Short:
            g.hairVolume = 14;
            g.hairSide = 7;
            break;
        case HairStyle::SidePart:
            g.hairVolume = 20;
            g.hairSide = 8;
            break;
        case HairStyle::Curly:
            g.hairVolume = 18;
            g.hairSide = 9;
            break;
        case HairStyle::Afro:
            g.hairVolume = 22;
            g.hairSide = 10;
            break;
        case HairStyle::Long:
        case HairStyle::LongWavy:
            g.hairVolume = 14;
            g.hairSide = 9;
            break;
        case HairStyle::Bob:
            g.hairVolume = 16;
            g.hairSide = 12;
            break;
        case HairStyle::Bun:
        case HairStyle::Ponytail:
        case HairStyle::Pigtails:
            g.hairVolume = 9;
            g.hairSide = 6;
            break;
        case HairStyle::Spiky:
            g.hairVolume = 20;
            g.hairSide = 6;
            break;
        case HairStyle::Bald:
        case HairStyle::BaldSides:
            g.hairVolume = 0;
            g.hairSide = 0;
            break;
    }
}

// Four cubics run from the crown down the right side to the chin and up the left side. The upper
// two form a half ellipse from top to cheek, and the lower two are shaped by jaw and chinWidth.
Path FacePainter::HeadPath() const {
    const Layout& g = g_;
    // The handle length, as a share of the radius, with which a cubic closely follows a quarter
    // ellipse.
    constexpr double k = 0.5522847498307936;
    const double cx = g.cx, w = g.halfWidth, t = g.top, c = g.cheek, b = g.chin, h = c - t;
    Path p;
    p.MoveTo({cx, t});
    p.CubicTo({cx + w * k, t}, {cx + w, c - h * k}, {cx + w, c});
    // jaw tells how far down the side stays wide, and chinWidth how broad the chin is. A round
    // child face with cheek 262 and chin 362 has its side handle at 262 + 100 * 0.62 = 324.
    // BeardPath repeats these control points, so a change here must be made there too.
    p.CubicTo({cx + w, c + (b - c) * g.jaw}, {cx + w * g.chinWidth, b}, {cx, b});
    p.CubicTo({cx - w * g.chinWidth, b}, {cx - w, c + (b - c) * g.jaw}, {cx - w, c});
    p.CubicTo({cx - w, c - h * k}, {cx - w * k, t}, {cx, t});
    return p.Close();
}

// The background is filled through the painter as given, before DrawPerson enlarges the figure, so
// its gradient is not scaled along with the face.
void FacePainter::Draw(const Painter& p) const {
    const Colour bg = f_.background;
    p.Fill(Mask::Full(p.Target().Width(), p.Target().Height()),
           p.Radial({256, 200}, 420, 420, bg.Lighter(0.18f), bg.Darker(0.04f)));
    DrawPerson(p);
}

// The enlargement keeps the point (256, 262) fixed: a chin at y = 372 lands at 262 + 110 * 1.1 =
// 383. Ears come before the head so that it hides their inner part, front locks after the body so
// that they hang over the clothes, and earrings last so that neither hair nor hat covers them.
void FacePainter::DrawPerson(const Painter& outer) const {
    // The figure is laid out at a comfortable size and then enlarged a little so the
    // face fills a small phone tile.
    const Painter p = outer.Transformed(Affine::Translate(256, 262) * Affine::Scaling(1.1, 1.1) *
                                        Affine::Translate(-256, -262));
    DrawBackHair(p);
    DrawBody(p);
    DrawFrontLocks(p);
    DrawEars(p);
    // Made with the enlarged painter, as are the masks it gets intersected with; a mask from the
    // outer painter would not line up.
    const Mask head = p.Shape(HeadPath());
    DrawHead(p, head);
    DrawWrinkles(p, head);
    // Facial hair is painted in two passes. This one puts beard, goatee or stubble under the nose
    // and mouth, and the second puts the moustache over them.
    DrawFacialHair(p, head, false);
    DrawNose(p);
    DrawMouth(p);
    DrawFacialHair(p, head, true);
    DrawEye(p, false);
    // DrawEye and DrawBrow only know the side at cx + eyeDx; mirroring the painter about cx yields
    // the other. The flag lets DrawEye undo the mirroring for the highlights, which brows do not
    // have.
    DrawEye(p.Transformed(Affine::MirrorX(g_.cx)), true);
    DrawBrow(p);
    DrawBrow(p.Transformed(Affine::MirrorX(g_.cx)));
    DrawSpots(p, head);
    // The fringe comes after brows and freckles so that it can cover them, and before glasses and
    // hat, which sit on top of it.
    DrawFrontHair(p, head);
    DrawGlasses(p);
    DrawHat(p);
    DrawEarrings(p);
}

// The gradient is anchored to the head and not to the mask, so back hair, cap, locks and beard
// painted separately shade as one mass. Its light centre lies up and to the left, as on the face.
void FacePainter::FillHair(const Painter& p, const Mask& m, Colour base) const {
    const Layout& g = g_;
    const float l = Luma(base);
    // Light hair needs a stronger shade to keep its shape against pale backgrounds.
    const Colour edge = base.Darker(l > 0.6f ? 0.24f : 0.2f);
    p.Fill(m, p.Radial({g.cx - g.halfWidth * 0.3, g.top + 30}, g.halfWidth * 2.0, 260, base.Lighter(0.1f), edge));
}

// ---------------------------------------------------------------- hair behind the head

void FacePainter::DrawBackHair(const Painter& p) const {
    const Layout& g = g_;
    const double cx = g.cx, w = g.halfWidth, c = g.cheek, t = g.top;
    // Each case only builds the outline; colouring is shared below. Styles without a case return
    // through default with nothing painted, since their hair lies wholly in the front layer.
    Mask back;
    switch (f_.hair) {
        case HairStyle::Long:
        case HairStyle::LongWavy: {
            const bool wavy = f_.hair == HairStyle::LongWavy;
            std::vector<Vec2> right;
            // Sets the outer half-width. The right edge then goes down in 11 steps of 19 units,
            // drifting outwards by 1.2 a step, from c - 40 to c + 150.
            const double ow = w + 30;
            for (int i = 0; i <= 10; ++i) {
                const double y = c - 40 + i * 19.0;
                // The sine is zero at i = 0, so the edge starts exactly where the crown arc ends,
                // wavy or not. At i = 1 it pushes the edge out by about 6.7.
                const double wave = wavy ? 7.0 * std::sin(i * 1.3) : 0.0;
                right.push_back({cx + ow + i * 1.2 + wave, y});
            }
            // With y pointing down, -kPi to 0 runs from the left over the top to the right. The
            // vertical radius is chosen so that the peak lands at t - hairVolume - 6, which is 20
            // above the head for a volume of 14.
            std::vector<Vec2> pts = ArcPoints({cx, c - 40}, ow, c - 40 - (t - g.hairVolume - 6), -kPi, 0.0, 16);
            // The first edge point equals the last arc point and is skipped. Keeping both would
            // add a segment of no length and disturb the tangents around it.
            pts.insert(pts.end(), right.begin() + 1, right.end());
            // The bottom reaches well under the shoulders so no seam shows where hair meets clothes.
            pts.push_back({cx + ow - 4, c + 214});
            pts.push_back({cx, c + 210});
            // Mirroring the list also reverses it, so the left edge runs from the bottom back up
            // to the start of the arc and the outline closes without crossing itself.
            std::vector<Vec2> left = MirroredReversed(std::vector<Vec2>(right.begin() + 1, right.end()), cx);
            pts.push_back({cx - ow + 4, c + 214});
            pts.insert(pts.end(), left.begin(), left.end());
            back = p.Shape(SmoothClosed(pts));
            break;
        }
        case HairStyle::Bob: {
            // The bottom edge hangs from the chin instead of the cheek, so the cut keeps its
            // length relative to the jaw on long and short faces.
            const double ow = w + 26, bottom = g.chin - 18;
            std::vector<Vec2> pts = ArcPoints({cx, c - 30}, ow, c - 30 - (t - g.hairVolume - 4), -kPi, 0.0, 16);
            pts.push_back({cx + ow + 4, bottom - 40});
            pts.push_back({cx + ow - 6, bottom});
            pts.push_back({cx + w - 30, bottom + 6});
            pts.push_back({cx, bottom - 20});
            pts.push_back({cx - w + 30, bottom + 6});
            pts.push_back({cx - ow + 6, bottom});
            pts.push_back({cx - ow - 4, bottom - 40});
            back = p.Shape(SmoothClosed(pts));
            break;
        }
        case HairStyle::Afro: {
            Path cloud;
            const Vec2 centre{cx, c - 62};
            const double rx = w + 50, ry = c - 62 - (t - 52);
            // A solid core under the ring of circles, which would otherwise leave a hole in the
            // middle. The circle centres sit 18 inside the radius and reach 26, so the cloud ends
            // 8 beyond it: with w = 114, rx is 164 and the rim lies at 172.
            cloud.AddEllipse(centre, rx - 14, ry - 14);
            for (int i = 0; i < 22; ++i) {
                const double a = 2 * kPi * i / 22;
                cloud.AddCircle({centre.x + (rx - 18) * std::cos(a), centre.y + (ry - 18) * std::sin(a)}, 26);
            }
            back = p.Shape(cloud);
            break;
        }
        case HairStyle::Bun: {
            Path bun;
            // With this style's volume of 9 the centre is at t - 23, so a radius of 33 spans t -
            // 56 to t + 10. The lower part tucks in behind the head, which is painted later.
            bun.AddCircle({cx, t - g.hairVolume - 14}, 33);
            back = p.Shape(bun);
            break;
        }
        case HairStyle::Ponytail: {
            // The tail hangs on one side only. Its root points lie at w - 30, within the head's
            // half-width, so it appears to come from behind the head.
            back = p.Shape(SmoothClosed({{cx + w - 30, c - 110},
                                         {cx + w + 22, c - 70},
                                         {cx + w + 40, c},
                                         {cx + w + 34, c + 80},
                                         {cx + w + 14, c + 130},
                                         {cx + w + 2, c + 90},
                                         {cx + w - 8, c + 10},
                                         {cx + w - 30, c - 60}}));
            break;
        }
        case HairStyle::Pigtails: {
            Path tails;
            // The left tail needs both its offset and its rotation negated; changing just one
            // would make the pair lean the same way.
            tails.AddEllipse({cx + w + 30, c - 6}, 30, 50, -0.35);
            tails.AddEllipse({cx - w - 30, c - 6}, 30, 50, 0.35);
            back = p.Shape(tails);
            break;
        }
        default: return;
    }
    FillHair(p, back, f_.hairColour);
    // Strands give long hair some flow without adding noise.
    if (f_.hair == HairStyle::Long || f_.hair == HairStyle::LongWavy || f_.hair == HairStyle::Bob) {
        // Strands are darker hair at low alpha and are cut to the back mask, so they cannot stray
        // onto the background. They start 8 units outside the face at the nearest, as the head
        // would cover lines further in.
        const Colour strand = f_.hairColour.Darker(0.25f).WithAlpha(0.35f);
        for (int s : {-1, 1}) {
            for (int i = 0; i < 3; ++i) {
                const double x = cx + s * (w + 8 + i * 7);
                Path line = SmoothOpen({{x, c - 60}, {x + s * 4, c + 10}, {x + s * (2 + i * 2), g.chin - 30}});
                p.Fill(Intersect(back, p.Stroke(line, 0.5, 2.2, 0.5)), strand);
            }
        }
    }
    // The ties go on after the hair fill, at w + 8, where the tails leave the head.
    if (f_.hair == HairStyle::Pigtails) {
        const Colour tie = palette::kVermillion;
        Path ties;
        ties.AddEllipse({cx + w + 8, c - 48}, 7, 11, -0.5);
        ties.AddEllipse({cx - w - 8, c - 48}, 7, 11, 0.5);
        p.Fill(p.Shape(ties), tie);
    }
}

// ---------------------------------------------------------------- neck and clothes

void FacePainter::DrawBody(const Painter& p) const {
    const Layout& g = g_;
    const double cx = g.cx, nw = g.neckHalf, ty = g.bodyTop, sw = g.shoulderHalf;
    // Neck, with the chin's shadow falling on it.
    Path neck = SmoothClosed({{cx - nw, g.cheek + 40},
                              {cx - nw + 2, ty - 30},
                              {cx - nw - 6, ty + 40},
                              {cx + nw + 6, ty + 40},
                              {cx + nw - 2, ty - 30},
                              {cx + nw, g.cheek + 40}});
    // The neck starts 40 below the cheek line, so the head painted later covers its upper end.
    const Mask neckMask = p.Shape(neck);
    p.Fill(neckMask, f_.skin.Darker(0.1f));
    // The shadow is the head outline itself, blurred, moved down 14 and cut to the neck, so it
    // follows whatever chin the layout gives. The part under the face disappears when DrawHead
    // paints over it.
    const Mask chinShadow = Intersect(neckMask, p.Shift(p.Blur(p.Shape(HeadPath()), 7), 0, 14));
    p.Fill(chinShadow, f_.skin.Darker(0.35f).WithAlpha(0.45f));

    Path body;
    // The sides run down to 530, past the 512 where the cloth gradients end, so the lower edge of
    // the clothing does not show as a line.
    body.MoveTo({cx - sw - 14, 530});
    body.LineTo({cx - sw, ty + 74});
    body.CubicTo({cx - sw, ty + 22}, {cx - sw + 40, ty}, {cx - sw + 104, ty});
    body.LineTo({cx + sw - 104, ty});
    body.CubicTo({cx + sw - 40, ty}, {cx + sw, ty + 22}, {cx + sw, ty + 74});
    body.LineTo({cx + sw + 14, 530});
    body.Close();
    Mask bodyMask = p.Shape(body);
    const Colour cloth = f_.clothing;
    Path opening;
    switch (f_.neckline) {
        case Neckline::Crew:
        // The opening is only a shape to cut away. Crew and hoodie share a round one, V-neck and
        // collar a pointed one, and a turtleneck leaves the path empty.
        case Neckline::Hoodie: opening.AddEllipse({cx, ty - 4}, nw + 12, 26); break;
        case Neckline::VNeck:
        case Neckline::Collar:
            opening = SmoothClosed({{cx - nw - 10, ty - 8},
                                    {cx - nw * 0.45, ty + 22},
                                    {cx, ty + 58},
                                    {cx + nw * 0.45, ty + 22},
                                    {cx + nw + 10, ty - 8},
                                    {cx, ty - 20}});
            break;
        case Neckline::Turtleneck: break;
    }
    // Cutting the cloth lets the neck painted earlier show through, so no skin has to be painted
    // again. The test skips the turtleneck, which has nothing to cut.
    if (!opening.Empty()) bodyMask = Subtract(bodyMask, p.Shape(opening));
    // A hoodie is finished here and returns, so it gets neither the shoulder seams nor a trim.
    // That is why its case in the second switch is empty.
    if (f_.neckline == Neckline::Hoodie) {
        Path hood;
        hood.AddEllipse({cx, ty + 2}, nw + 46, 44);
        const Mask hoodMask = Subtract(p.Shape(hood), p.Shape(opening));
        p.Fill(bodyMask, p.Linear({0, ty}, {0, 512}, cloth.Lighter(0.05f), cloth.Darker(0.12f)));
        // The shadow must come before the hood: the hood then covers its middle and leaves just
        // the soft rim that was blurred and moved 5 down.
        p.Fill(p.Shift(p.Blur(hoodMask, 5), 0, 5), cloth.Darker(0.45f).WithAlpha(0.35f));
        p.Fill(hoodMask, p.Linear({0, ty - 30}, {0, ty + 46}, cloth.Lighter(0.08f), cloth.Darker(0.05f)));
        for (int s : {-1, 1}) {
            Path string = SmoothOpen({{cx + s * 20, ty + 30}, {cx + s * 22, ty + 60}, {cx + s * 19, ty + 84}});
            p.StrokePath(string, 5, f_.clothingAccent);
        }
        return;
    }
    p.Fill(bodyMask, p.Linear({0, ty}, {0, 512}, cloth.Lighter(0.06f), cloth.Darker(0.1f)));
    // Shoulder seams soften the silhouette.
    for (int s : {-1, 1}) {
        Path fold = SmoothOpen({{cx + s * (sw - 54), ty + 30}, {cx + s * (sw - 60), ty + 60}, {cx + s * (sw - 58), 512}});
        // Cut to the cloth, because the folds run to 512 and must not mark the background.
        p.Fill(Intersect(bodyMask, p.Stroke(fold, 0.5, 3, 0.5)), cloth.Darker(0.18f).WithAlpha(0.5f));
    }
    switch (f_.neckline) {
        case Neckline::Crew: {
            // With y pointing down, 0.15 to kPi - 0.15 is the lower half of the ellipse. It is 2
            // units larger than the opening, so a 9 wide stroke overlaps the hole; cutting it to
            // the cloth leaves a band that starts exactly at the edge, about 6.5 wide at the
            // sides.
            Path rib = SmoothOpen(ArcPoints({cx, ty - 4}, nw + 14, 28, 0.15, kPi - 0.15, 16));
            p.Fill(Intersect(bodyMask, p.Stroke(rib, 9)), cloth.Darker(0.12f));
            break;
        }
        case Neckline::VNeck: {
            // Follows the opening a few units further out, for example ty + 62 against ty + 58 at
            // the tip. The stroke thus straddles the edge and the cut removes its inner part, so
            // changes to the opening must be repeated here.
            Path edge = SmoothOpen({{cx - nw - 12, ty - 6},
                                    {cx - nw * 0.45, ty + 24},
                                    {cx, ty + 62},
                                    {cx + nw * 0.45, ty + 24},
                                    {cx + nw + 12, ty - 6}});
            p.Fill(Intersect(bodyMask, p.Stroke(edge, 9)), f_.clothingAccent);
            break;
        }
        case Neckline::Collar: {
            const Colour col = f_.clothingAccent;
            for (int s : {-1, 1}) {
                // The sign s mirrors the flap. The tips stop 3 units from the middle, which leaves
                // a gap of 6 between the two.
                Path flap = SmoothClosed({{cx + s * (nw + 14), ty - 14},
                                          {cx + s * (nw * 0.3), ty + 18},
                                          {cx + s * 3, ty + 54},
                                          {cx + s * (nw + 2), ty + 40},
                                          {cx + s * (nw + 26), ty + 18}});
                const Mask m = p.Shape(flap);
                // The shadow moves 2 outwards as well as 4 down, hence the s, so both flaps seem
                // to lift away from the middle.
                p.Fill(p.Shift(p.Blur(m, 3), s * 2, 4), cloth.Darker(0.4f).WithAlpha(0.4f));
                p.Fill(m, p.Linear({0, ty - 14}, {0, ty + 54}, col, col.Darker(0.08f)));
            }
            Path buttons;
            buttons.AddCircle({cx, ty + 78}, 4.5);
            p.Fill(p.Shape(buttons), cloth.Darker(0.3f));
            break;
        }
        case Neckline::Turtleneck: {
            Path tube;
            // The tube reaches from ty - 40 to ty + 22, so it covers the neck above the collar
            // line and also overlaps the top of the body, hiding the join.
            tube.AddRoundedRect(cx - nw - 10, ty - 40, 2 * (nw + 10), 62, 16);
            const Mask m = p.Shape(tube);
            p.Fill(m, p.Linear({0, ty - 40}, {0, ty + 22}, cloth.Lighter(0.04f), cloth.Darker(0.06f)));
            for (int i = 0; i < 2; ++i) {
                // Two shallow arcs around ty - 30 and ty - 12, cut to the tube so their ends stop
                // at its sides.
                Path fold = SmoothOpen(ArcPoints({cx, ty - 30 + i * 18}, nw + 8, 8, 0.2, kPi - 0.2, 10));
                p.Fill(Intersect(m, p.Stroke(fold, 3)), cloth.Darker(0.2f).WithAlpha(0.6f));
            }
            break;
        }
        case Neckline::Hoodie: break;
    }
}

void FacePainter::DrawFrontLocks(const Painter& p) const {
    // Only the two long styles have hair falling in front. It is a separate layer because the body
    // lies between it and the back hair.
    if (f_.hair != HairStyle::Long && f_.hair != HairStyle::LongWavy) return;
    const Layout& g = g_;
    const double cx = g.cx, w = g.halfWidth, c = g.cheek;
    const bool wavy = f_.hair == HairStyle::LongWavy;
    Mask locks;
    for (int s : {-1, 1}) {
        std::vector<Vec2> pts = {{cx + s * (w - 20), c - 60}, {cx + s * (w + 30), c - 40}};
        for (int i = 1; i <= 5; ++i) {
            // The wave is added inside the product with s, so both locks swing outwards at the
            // same heights and stay mirror images.
            const double wave = wavy ? 6.0 * std::sin(i * 1.5) : 0.0;
            pts.push_back({cx + s * (w + 34 + i * 1.5 + wave), c - 40 + i * 42.0});
        }
        // A rounded end rather than a point.
        pts.push_back({cx + s * (w + 30), c + 222});
        pts.push_back({cx + s * (w + 16), c + 230});
        pts.push_back({cx + s * (w + 2), c + 222});
        for (int i = 5; i >= 1; --i) {
            // The inner edge runs back up with its wave 0.8 radians out of step with the outer
            // one, so the lock varies in width. It drifts inwards by 0.8 a step while the outer
            // edge drifts out by 1.5, which widens the lock towards the bottom.
            const double wave = wavy ? 6.0 * std::sin(i * 1.5 + 0.8) : 0.0;
            pts.push_back({cx + s * (w - 4 - i * 0.8 + wave), c - 20 + i * 42.0});
        }
        // Both sides collect in one mask, so the shadow, gradient and strands below are handled
        // once for the pair.
        locks = Union(locks, p.Shape(SmoothClosed(pts)));
    }
    // Tinted from the clothing, on which most of the lock's length falls, and painted before the
    // hair so that just the offset rim stays visible.
    p.Fill(p.Shift(p.Blur(locks, 6), 0, 6), f_.clothing.Darker(0.5f).WithAlpha(0.3f));
    FillHair(p, locks, f_.hairColour);
    const Colour strand = f_.hairColour.Darker(0.22f).WithAlpha(0.35f);
    for (int s : {-1, 1})
        for (int i = 0; i < 2; ++i) {
            const double x = cx + s * (w + 8 + i * 12);
            p.Fill(Intersect(locks, p.Stroke(SmoothOpen({{x, c}, {x + s * 3, c + 100}, {x + s * 2, c + 200}}), 0.5, 2, 0.5)),
                   strand);
        }
}

// ---------------------------------------------------------------- ears and head

void FacePainter::DrawEars(const Painter& p) const {
    const Layout& g = g_;
    for (int s : {-1, 1}) {
        // The centre lies 2 units outside the head's half-width, so roughly the outer half of the
        // ear remains once the head is painted. DrawEarrings places the lobe from the same fields.
        const Vec2 c{g.cx + s * (g.halfWidth + 2), g.earY};
        Path ear;
        ear.AddEllipse(c, g.earRx, g.earRy, s * 0.12);
        const Mask m = p.Shape(ear);
        p.Fill(m, p.Radial(c, g.earRx * 1.3, g.earRy * 1.2, f_.skin, f_.skin.Darker(0.12f)));
        // Horizontal offsets carry s and scale with earRx, vertical ones with earRy, so the fold
        // fits both ears at any earSize.
        Path inner = SmoothOpen({{c.x + s * 1, c.y - g.earRy * 0.62},
                                 {c.x + s * g.earRx * 0.5, c.y - g.earRy * 0.3},
                                 {c.x + s * g.earRx * 0.45, c.y + g.earRy * 0.3},
                                 {c.x + s * 0, c.y + g.earRy * 0.5}});
        p.Fill(p.Stroke(inner, 1.5, 4, 1.5), f_.skin.Darker(0.24f).WithAlpha(0.7f));
    }
}

void FacePainter::DrawHead(const Painter& p, const Mask& head) const {
    const Layout& g = g_;
    const double h = g.chin - g.top;
    // The light centre sits up and to the left of the face's middle, and the radii follow the
    // head's size, so narrow and wide heads darken alike towards the rim.
    p.Fill(head, p.Radial({g.cx - g.halfWidth * 0.22, g.cheek - h * 0.22}, g.halfWidth * 1.45, h * 0.78,
                          f_.skin.Lighter(0.07f), f_.skin.Darker(0.1f)));
    // Cheeks: a warm glow, fainter on darker skin.
    const float l = Luma(f_.skin);
    Path cheeks;
    for (int s : {-1, 1}) cheeks.AddEllipse({g.cx + s * (g.eyeDx + 16), g.eyeY + 40}, 22, 13);
    // Dark skin gets a deeper red at a lower alpha. The split at luma 0.55 is the one LipColour
    // uses, so cheeks and lips change over together.
    const Colour blush = l > 0.55f ? Colour::Hex(0xF2857F, 0.26f) : Colour::Hex(0xC0504D, 0.2f);
    // Blurring comes before the cut; the other way round the glow would bleed over the outline of
    // the face.
    p.Fill(Intersect(head, p.Blur(p.Shape(cheeks), 7)), blush);
}

void FacePainter::DrawWrinkles(const Painter& p, const Mask& head) const {
    if (f_.age != Age::Elder) return;
    const Layout& g = g_;
    // Base tone for all the creases. The finer marks below keep the colour and lower the alpha, so
    // the smile folds remain the strongest.
    const Colour line = f_.skin.Darker(0.3f).WithAlpha(0.55f);
    const double cx = g.cx;
    for (int s : {-1, 1}) {
        // Smile folds from the nose wings to the mouth corners.
        Path fold = SmoothOpen({{cx + s * 22, g.noseY - 6},
                                {cx + s * (g.mouthHalf + 10), g.mouthY - 14},
                                {cx + s * (g.mouthHalf + 9), g.mouthY + 10}});
        p.Fill(Intersect(head, p.Stroke(fold, 0.8, 2.8, 0.6)), line);
        // Crow's feet.
        const double ex = cx + s * (g.eyeDx + g.eyeRx + 6);
        for (int i = -1; i <= 1; ++i) {
            Path crease;
            // The three creases fan out: starting at -6, 0 and 6 from the eye line, they end at
            // -11, -1 and 9. The factor s points them away from the nose.
            crease.MoveTo({ex, g.eyeY + i * 6.0}).LineTo({ex + s * 10, g.eyeY + i * 10.0 - 1});
            p.Fill(Intersect(head, p.Stroke(crease, 1.8, 1.6, 0.4)), line.WithAlpha(0.45f));
        }
        // Soft bags under the eyes.
        Path bag = CurveThrough({cx + s * (g.eyeDx - g.eyeRx * 0.7), g.eyeY + g.eyeRy + 6},
                                {cx + s * g.eyeDx, g.eyeY + g.eyeRy + 10},
                                {cx + s * (g.eyeDx + g.eyeRx * 0.7), g.eyeY + g.eyeRy + 5});
        // The bag hangs from eyeY + eyeRy, so it stays clear of the lower lid when eyeSize
        // changes.
        p.Fill(p.Stroke(bag, 0.5, 2.0, 0.5), line.WithAlpha(0.4f));
    }
    for (int i = 0; i < 2; ++i) {
        // The first line lies 44 percent of the way from the top of the head to the cheeks and the
        // second 13 lower. The second is also shorter, 36 to either side instead of 42. Front hair
        // painted later may hide them.
        const double y = g.top + (g.cheek - g.top) * 0.44 + i * 13;
        Path brow = CurveThrough({cx - 42 + i * 6, y + 4}, {cx, y - 2}, {cx + 42 - i * 6, y + 4});
        p.Fill(Intersect(head, p.Stroke(brow, 0.5, 2.2, 0.5)), line.WithAlpha(0.35f));
    }
}

// ---------------------------------------------------------------- eyes, brows, nose, mouth

void FacePainter::DrawEye(const Painter& p, bool mirrored) const {
    const Layout& g = g_;
    // All coordinates describe the eye to the right of cx. Here ex - rx is the inner corner and ex
    // + rx the outer one, which also holds for the mirrored eye.
    const double ex = g.cx + g.eyeDx, ey = g.eyeY, rx = g.eyeRx, ry = g.eyeRy;
    // Catch-lights face the same way in both eyes, so mirroring flips their offsets back.
    const double hs = mirrored ? -1.0 : 1.0;
    Path sclera;
    // The inner corner is 1 below the eye line and the outer 1 above, giving a slight upward tilt.
    // The handles at 1.3 and 1.08 times ry are not reached: the curves peak at three quarters of
    // that, about 0.98 ry above and 0.81 ry below.
    sclera.MoveTo({ex - rx, ey + 1});
    sclera.CubicTo({ex - rx * 0.55, ey - ry * 1.3}, {ex + rx * 0.55, ey - ry * 1.3}, {ex + rx, ey - 1});
    sclera.CubicTo({ex + rx * 0.55, ey + ry * 1.08}, {ex - rx * 0.55, ey + ry * 1.08}, {ex - rx, ey + 1});
    sclera.Close();
    const Mask white = p.Shape(sclera);
    p.Fill(white, p.Radial({ex, ey + ry * 0.3}, rx * 1.1, ry * 1.4, kSclera, kSclera.Darker(0.1f)));
    // The iris is taller than the lower half of the opening, so the lid cuts it off. With ry = 14
    // its radius is 13.44 and it ends at ey + 14, while the lower lid is near ey + 11.3. This is
    // why iris, pupil and glints are all intersected with the white.
    const double ir = ry * (f_.age == Age::Child ? 1.02 : 0.96);
    const Vec2 ic{ex, ey + ry * 0.04};
    Path iris;
    iris.AddCircle(ic, ir);
    p.Fill(Intersect(white, p.Shape(iris)),
           p.Radial({ic.x, ic.y + ir * 0.2}, ir, ir, f_.eyeColour.Lighter(0.18f), f_.eyeColour.Darker(0.35f)));
    Path pupil;
    pupil.AddCircle(ic, ir * 0.5);
    p.Fill(Intersect(white, p.Shape(pupil)), kPupil);
    // Shadow of the upper lid across the top of the eye.
    Path lid;
    // Repeats the upper edge of the sclera. It serves twice, for the shadow inside the eye and for
    // the lash line, so it must change along with that edge.
    lid.MoveTo({ex - rx, ey + 1});
    lid.CubicTo({ex - rx * 0.55, ey - ry * 1.3}, {ex + rx * 0.55, ey - ry * 1.3}, {ex + rx, ey - 1});
    const Mask lidLine = p.Stroke(lid, 3.0);
    // The blurred lid line is moved down 3 and cut to the white, so it darkens the top of the
    // eyeball and leaves the skin untouched.
    p.Fill(Intersect(white, p.Shift(p.Blur(lidLine, 2.5), 0, 3)), kPupil.WithAlpha(0.22f));
    Path glint;
    // For the direct eye hs = 1 puts the glint left of the iris centre. For the mirrored eye it is
    // placed to the right, and the painter's flip brings it back to the left.
    glint.AddCircle({ic.x - hs * ir * 0.36, ic.y - ir * 0.38}, ir * 0.3);
    p.Fill(Intersect(white, p.Shape(glint)), palette::kWhite.WithAlpha(0.95f));
    Path glint2;
    glint2.AddCircle({ic.x + hs * ir * 0.38, ic.y + ir * 0.3}, ir * 0.13);
    p.Fill(Intersect(white, p.Shape(glint2)), palette::kWhite.WithAlpha(0.7f));
    if (f_.age == Age::Elder) {
        // A heavier upper lid reads as older without closing the eye.
        Path droop;
        droop.MoveTo({ex - rx - 2, ey});
        droop.CubicTo({ex - rx * 0.5, ey - ry * 1.6}, {ex + rx * 0.6, ey - ry * 1.7}, {ex + rx + 3, ey - 1});
        droop.CubicTo({ex + rx * 0.5, ey - ry * 0.75}, {ex - rx * 0.5, ey - ry * 0.7}, {ex - rx - 2, ey});
        droop.Close();
        // The droop reaches above the eye on purpose and is cut to the white, so skin colour fills
        // just the top of the opening and no patch shows on the brow.
        p.Fill(Intersect(white, p.Shape(droop)), f_.skin.Darker(0.04f));
        Path lidEdge;
        // Follows the lower edge of the droop, so the lash line moves down with the lid. Drawing
        // the normal lid line here would leave it floating above the visible eye.
        lidEdge.MoveTo({ex - rx, ey + 1});
        lidEdge.CubicTo({ex - rx * 0.5, ey - ry * 0.7}, {ex + rx * 0.5, ey - ry * 0.75}, {ex + rx, ey - 1});
        p.Fill(p.Stroke(lidEdge, 1.5, 3.0, 3.6), kLashColour);
    } else {
        p.Fill(p.Stroke(lid, 1.8, 3.4, 4.2), kLashColour);
    }
    if (f_.lashes) {
        for (int i = 0; i < 2; ++i) {
            const double t = 0.72 + i * 0.2;
            // Approximates the lid near the outer corner without solving the curve. With ry = 14,
            // t = 0.72 gives a root 7.3 above the eye line and t = 0.92 one 2.8 above, so both
            // start close to the lash line.
            const Vec2 base{ex + rx * t, ey - ry * (1.0 - t) * 1.6 - 1};
            Path flick;
            flick.MoveTo(base).QuadTo(base + Vec2{4, -3}, base + Vec2{7.5 - i, -7.0 + i * 2});
            p.Fill(p.Stroke(flick, 2.6, 2.0, 0.6), kLashColour);
        }
    }
    // Children get no fold above the lid.
    if (f_.age != Age::Child) {
        Path crease = CurveThrough({ex - rx * 0.6, ey - ry - 4}, {ex + rx * 0.1, ey - ry - 8.5},
                                   {ex + rx * 0.85, ey - ry - 3});
        p.Fill(p.Stroke(crease, 0.5, 2.2, 0.5), f_.skin.Darker(0.28f).WithAlpha(0.5f));
    }
}

void FacePainter::DrawBrow(const Painter& p) const {
    const Layout& g = g_;
    const double ex = g.cx + g.eyeDx, by = g.browY;
    // Thickness scales the stroke widths only; the length and the arch stay the same, also for the
    // thinner brows of a child.
    const double t = f_.browThickness * (f_.age == Age::Child ? 0.82 : 1.0);
    Path brow;
    // Curves run from the inner end at ex - 22 to the outer end, with smaller y meaning higher.
    // CurveThrough really passes through its middle point, so the arched brow peaks near by - 7.
    // Angled needs two joined curves to place its peak off centre, at ex + 9.
    switch (f_.brow) {
        case BrowShape::Straight: brow = CurveThrough({ex - 22, by + 3}, {ex, by}, {ex + 24, by + 1}); break;
        case BrowShape::Arched: brow = CurveThrough({ex - 22, by + 4}, {ex + 2, by - 7}, {ex + 25, by + 3}); break;
        case BrowShape::Angled:
            brow.MoveTo({ex - 22, by + 3})
                .QuadTo({ex - 4, by - 4}, {ex + 9, by - 7})
                .QuadTo({ex + 18, by - 4}, {ex + 25, by + 5});
            break;
        case BrowShape::Soft: brow = CurveThrough({ex - 22, by + 1}, {ex, by - 4}, {ex + 24, by + 4}); break;
    }
    p.Fill(p.Stroke(brow, 8.5 * t, 7.5 * t, 3.6 * t), BrowColour(f_));
}

void FacePainter::DrawNose(const Painter& p) const {
    const Layout& g = g_;
    // Offsets multiplied by s shrink or grow the nose around (cx, noseY), so a size change keeps
    // its distance to the mouth.
    const double s = f_.noseSize * (f_.age == Age::Child ? 0.76 : 1.0);
    const double cx = g.cx, ny = g.noseY;
    const Colour shade = f_.skin.Darker(0.32f);
    // Soft shadow on one side gives the nose its volume in every style.
    Path side;
    side.AddEllipse({cx + 8 * s, ny - 14 * s}, 9 * s, 20 * s, -0.15);
    p.Fill(p.Blur(p.Shape(side), 5 * s), shade.WithAlpha(0.16f));
    // Half-width of the curve under the nose before scaling. Button and Long keep 13; a wide nose
    // on a child at noseSize 1 gets 18 * 0.76 = 13.68.
    double wing = 13;
    switch (f_.nose) {
        case NoseShape::Button: break;
        case NoseShape::Round: {
            Path tip;
            tip.AddEllipse({cx, ny - 6 * s}, 15 * s, 12 * s);
            p.Fill(p.Blur(p.Shape(tip), 3), f_.skin.Darker(0.1f).WithAlpha(0.7f));
            wing = 15;
            break;
        }
        case NoseShape::Long: {
            // The upper end is tied to the eye line and not scaled, so the bridge begins between
            // the eyes whatever the noseSize; just the lower points move with s.
            Path bridge = SmoothOpen({{cx - 6, g.eyeY + 8}, {cx - 9 * s, ny - 26 * s}, {cx - 12 * s, ny - 8 * s}});
            p.Fill(p.Stroke(bridge, 0.5, 2.6, 1.5), shade.WithAlpha(0.45f));
            break;
        }
        case NoseShape::Wide: wing = 18; break;
    }
    // The middle point is 10 * s below the ends, and the curve passes through it, so the base
    // bulges downwards.
    Path bottom = CurveThrough({cx - wing * s, ny - 5 * s}, {cx, ny + 5 * s}, {cx + wing * s, ny - 5 * s});
    p.Fill(p.Stroke(bottom, 1.2, 3.6, 1.2), shade.WithAlpha(0.65f));
    // Checked again here and not in the switch so that the nostril wings are painted over the base
    // line.
    if (f_.nose == NoseShape::Wide) {
        for (int sd : {-1, 1}) {
            Path w = CurveThrough({cx + sd * 12 * s, ny - 16 * s}, {cx + sd * 20 * s, ny - 8 * s},
                                  {cx + sd * 15 * s, ny - 1 * s});
            p.Fill(p.Stroke(w, 0.6, 2.8, 0.8), shade.WithAlpha(0.55f));
        }
    }
    Path nostrils;
    // The tilt changes sign with the side, which makes the nostrils lean symmetrically.
    for (int sd : {-1, 1}) nostrils.AddEllipse({cx + sd * 7 * s, ny - 0.5 * s}, 3.4 * s, 2.2 * s, sd * 0.3);
    p.Fill(p.Shape(nostrils), f_.skin.Darker(0.45f).WithAlpha(0.55f));
    Path glint;
    glint.AddEllipse({cx - 3 * s, ny - 9 * s}, 4.5 * s, 3.5 * s);
    p.Fill(p.Blur(p.Shape(glint), 1.5), palette::kWhite.WithAlpha(0.22f));
}

void FacePainter::DrawMouth(const Painter& p) const {
    const Layout& g = g_;
    // Horizontal sizes follow mouthHalf while vertical offsets are fixed, so mouthWidth stretches
    // a mouth without making it taller.
    const double cx = g.cx, my = g.mouthY, mw = g.mouthHalf;
    const Colour line = LineColour(f_);
    const Colour lip = LipColour(f_);
    switch (f_.mouth) {
        case MouthShape::Smile: {
            Path under;
            under.AddEllipse({cx, my + 13}, mw * 0.48, 4.5);
            p.Fill(p.Blur(p.Shape(under), 2.5), f_.skin.Darker(0.14f).WithAlpha(0.6f));
            // The corners lie 5 above the mouth line and the middle 9 below, a depth of 14 at any
            // width.
            Path smile = CurveThrough({cx - mw, my - 5}, {cx, my + 9}, {cx + mw, my - 5});
            p.Fill(p.Stroke(smile, 2.4, 4.6, 2.4), line);
            for (int s : {-1, 1}) {
                Path dimple = CurveThrough({cx + s * (mw - 3), my - 9}, {cx + s * (mw + 3), my - 5}, {cx + s * (mw + 1), my});
                p.Fill(p.Stroke(dimple, 0.6, 2.2, 0.6), line.WithAlpha(0.6f));
            }
            break;
        }
        case MouthShape::Grin: {
            Path mouth;
            // The upper edge sags to my - 2.5 in the middle and the lower reaches my + 17.75,
            // because a cubic covers three quarters of the way to its handles.
            mouth.MoveTo({cx - mw, my - 7});
            mouth.CubicTo({cx - mw * 0.4, my - 1}, {cx + mw * 0.4, my - 1}, {cx + mw, my - 7});
            mouth.CubicTo({cx + mw * 0.85, my + 26}, {cx - mw * 0.85, my + 26}, {cx - mw, my - 7});
            mouth.Close();
            const Mask m = p.Shape(mouth);
            p.Fill(m, kMouthInside);
            Path teeth;
            // Teeth and tongue are plain shapes larger than needed, cut to the mouth. The teeth
            // span my - 12 to my + 6, so only the part below the upper lip line shows.
            teeth.AddRoundedRect(cx - mw, my - 12, 2 * mw, 18, 4);
            p.Fill(Intersect(m, p.Shape(teeth)), kTeeth);
            Path tongue;
            tongue.AddEllipse({cx, my + 21}, mw * 0.55, 10);
            p.Fill(Intersect(m, p.Shape(tongue)), kTongue);
            // The outline is stroked after teeth and tongue, so it covers their cut edges.
            p.Fill(p.Stroke(mouth, 2.6), lip.Darker(0.15f));
            for (int s : {-1, 1}) {
                Path dimple = CurveThrough({cx + s * (mw - 1), my - 12}, {cx + s * (mw + 5), my - 7},
                                           {cx + s * (mw + 3), my - 1});
                p.Fill(p.Stroke(dimple, 0.6, 2.2, 0.6), line.WithAlpha(0.55f));
            }
            break;
        }
        case MouthShape::Lips: {
            Path upper = SmoothClosed({{cx - mw, my - 3},
                                       {cx - mw * 0.45, my - 10},
                                       {cx, my - 7},
                                       {cx + mw * 0.45, my - 10},
                                       {cx + mw, my - 3},
                                       {cx + mw * 0.5, my + 1},
                                       {cx, my + 2},
                                       {cx - mw * 0.5, my + 1}});
            // Starts 2 units inside the upper lip's corners, so the lower lip does not stick out
            // beneath them.
            Path lower = SmoothClosed({{cx - mw + 2, my - 2},
                                       {cx - mw * 0.5, my + 2},
                                       {cx, my + 3},
                                       {cx + mw * 0.5, my + 2},
                                       {cx + mw - 2, my - 2},
                                       {cx + mw * 0.5, my + 11},
                                       {cx, my + 14},
                                       {cx - mw * 0.5, my + 11}});
            p.Fill(p.Shape(upper), lip.Darker(0.06f));
            p.Fill(p.Shape(lower), p.Linear({0, my}, {0, my + 14}, lip.Lighter(0.06f), lip.Darker(0.04f)));
            Path sheen;
            sheen.AddEllipse({cx - mw * 0.15, my + 7}, mw * 0.3, 2.6);
            p.Fill(p.Blur(p.Shape(sheen), 1.2), palette::kWhite.WithAlpha(0.3f));
            // Painted last and 1 unit wider on either side than the upper lip, so it covers the
            // join between the two shapes.
            Path seam = CurveThrough({cx - mw - 1, my - 4}, {cx, my + 4}, {cx + mw + 1, my - 4});
            p.Fill(p.Stroke(seam, 1.6, 2.8, 1.6), line);
            break;
        }
    }
}

void FacePainter::DrawSpots(const Painter& p, const Mask& head) const {
    const Layout& g = g_;
    if (f_.freckles) {
        // Freckles have a generator of their own, so adding or removing random detail in another
        // layer does not move them.
        Random rng(f_.seed * 7919 + 17);
        Path dots;
        for (int s : {-1, 1}) {
            for (int i = 0; i < 11; ++i) {
                // The square root spreads the dots evenly over the area. A draw of 0.25 gives
                // radius 0.5, and the disc of half the radius holds just a quarter of the area;
                // without the root the dots would crowd in the middle.
                const double a = rng.Uniform(0, 2 * kPi), r = std::sqrt(rng.Uniform()) * 1.0;
                const Vec2 c{g.cx + s * (g.eyeDx + 4) + std::cos(a) * 24 * r, g.eyeY + 34 + std::sin(a) * 13 * r};
                dots.AddCircle(c, rng.Uniform(1.5, 2.5));
            }
        }
        for (int i = 0; i < 4; ++i) {
            // One draw per statement: argument order is unspecified, the output must not be.
            const Vec2 c{g.cx + rng.Uniform(-14, 14), g.eyeY + rng.Uniform(16, 26)};
            const double r = rng.Uniform(1.2, 1.7);
            dots.AddCircle(c, r);
        }
        p.Fill(Intersect(head, p.Shape(dots)), f_.skin.Darker(0.28f).WithAlpha(0.5f));
    }
    if (f_.mole) {
        Path mole;
        // The offsets are measured from the face's middle and the eye line. Unlike the freckles,
        // the mole is not cut to the head, so the params must place it on the face.
        mole.AddEllipse({g.cx + f_.mole->x, g.eyeY + f_.mole->y}, 4.3, 4.0);
        // On dark skin a darker brown is used so that the mole still stands out.
        const Colour c = Luma(f_.skin) > 0.4f ? Colour::Hex(0x5A3A2A) : Colour::Hex(0x2E1C14);
        p.Fill(p.Shape(mole), c.WithAlpha(0.9f));
    }
}

// ---------------------------------------------------------------- beards and moustaches

Path FacePainter::BeardPath() const {
    const Layout& g = g_;
    const double cx = g.cx, w = g.halfWidth, c = g.cheek, b = g.chin, my = g.mouthY, mw = g.mouthHalf, ny = g.noseY;
    // The outer edge follows the jaw, a little outside it, so the beard hugs the face.
    auto jaw = [&](double u) {
        // These are the control points of the right lower quarter in HeadPath, evaluated at u from
        // the cheek (0) to the chin (1). If the two differ, the beard leaves the jaw.
        const Vec2 p0{cx + w, c}, p1{cx + w, c + (b - c) * g.jaw}, p2{cx + w * g.chinWidth, b}, p3{cx, b};
        const double v = 1 - u;
        const Vec2 q = p0 * (v * v * v) + p1 * (3 * v * v * u) + p2 * (3 * v * u * u) + p3 * (u * u * u);
        // Pushes the point out from the centre line by 3 percent and down from the cheek by 8.
        // With cheek 262 and chin 362 the beard ends at 262 + 108 = 370, or 8 below the chin.
        return Vec2{cx + (q.x - cx) * 1.03, c + (q.y - c) * 1.08};
    };
    std::vector<Vec2> right = {{cx + w * 1.02, c - 26}};
    // Stops at u = 6/7 because the chin point is added once on its own below. Included here, it
    // would come back from the mirroring as a duplicate.
    for (int i = 0; i <= 6; ++i) right.push_back(jaw(i / 7.0));
    std::vector<Vec2> pts = right;
    pts.push_back(jaw(1.0));
    std::vector<Vec2> left = MirroredReversed(right, cx);
    pts.insert(pts.end(), left.begin(), left.end());
    // The inner edge returns from the left sideburn down over the cheek to just under the nose,
    // then mirrored up to the right one. The mouth therefore lies inside the outline, and
    // DrawFacialHair cuts a gap for it.
    const std::vector<Vec2> innerLeft = {
        {cx - w + 12, c - 26}, {cx - w + 22, c + 16}, {cx - mw - 16, my - 12}, {cx - mw * 0.6, ny + 10}};
    pts.insert(pts.end(), innerLeft.begin(), innerLeft.end());
    pts.push_back({cx, ny + 9});
    const std::vector<Vec2> innerRight = MirroredReversed(innerLeft, cx);
    pts.insert(pts.end(), innerRight.begin(), innerRight.end());
    return SmoothClosed(pts);
}

void FacePainter::DrawFacialHair(const Painter& p, const Mask& head, bool moustachePass) const {
    if (f_.facialHair == FacialHair::None) return;
    const Layout& g = g_;
    const double cx = g.cx, my = g.mouthY, mw = g.mouthHalf, ny = g.noseY, b = g.chin;
    // Facial hair a shade lighter than the hair, so dark beards keep their texture.
    const Colour hair = Luma(f_.hairColour) < 0.3f ? f_.hairColour.Lighter(0.1f) : f_.hairColour;
    // The passes use different seeds, so the moustache does not repeat the stroke pattern of the
    // beard beneath.
    Random rng(f_.seed * 15485863 + (moustachePass ? 11 : 29));
    auto textured = [&](const Mask& m) {
        p.Fill(p.Shift(p.Blur(m, 3), 0, 3), f_.skin.Darker(0.45f).WithAlpha(0.25f));
        FillHair(p, m, hair);
        Path strokes;
        // The strokes are scattered over the whole lower face and cut to the mask afterwards, so
        // their density is the same for a small goatee and a full beard.
        for (int i = 0; i < 110; ++i) {
            const Vec2 a{cx + rng.Uniform(-g.halfWidth, g.halfWidth), rng.Uniform(ny, b + 14)};
            // Strokes lean away from the middle: 100 units to the right gives 1.2, so the stroke
            // moves 7.2 sideways while falling 7.
            const double dir = (a.x - cx) * 0.012;
            strokes.AddPath(StrokeOutline(SmoothOpen({a, a + Vec2{dir * 6, 7}}), 0.4, 1.6, 0.4, 0.05));
        }
        p.Fill(Intersect(m, p.Shape(strokes)), hair.Darker(0.22f).WithAlpha(0.45f));
        // The same strokes moved by 2 and 3 in a lighter tone give the dark ones a lit side, with
        // no further random draws.
        p.Fill(Intersect(m, p.Shift(p.Shape(strokes), 2, 3)), hair.Lighter(0.25f).WithAlpha(0.25f));
    };
    if (moustachePass) {
        // Stubble already covers the upper lip in the first pass. Beard and goatee go on from here
        // and get the same moustache as the style of that name.
        if (f_.facialHair == FacialHair::Stubble) return;
        // Full and rounded, resting on the upper lip; the ends stop at the mouth corners.
        const double top = std::max(my - 20, ny + 12);
        Path moustache = SmoothClosed({{cx, top + 2},
                                       {cx + mw * 0.45, top},
                                       {cx + mw * 0.85, top + 5},
                                       {cx + mw + 4, my - 8},
                                       {cx + mw + 2, my - 2},
                                       {cx + mw * 0.6, my - 4},
                                       {cx, my - 5},
                                       {cx - mw * 0.6, my - 4},
                                       {cx - mw - 2, my - 2},
                                       {cx - mw - 4, my - 8},
                                       {cx - mw * 0.85, top + 5},
                                       {cx - mw * 0.45, top}});
        textured(p.Shape(moustache));
        return;
    }
    Path lipGap;
    // A grin opens further down, so it needs a taller gap to keep hair off the teeth and lips.
    lipGap.AddEllipse({cx, my + 4}, mw * 0.8, f_.mouth == MouthShape::Grin ? 16 : 11);
    switch (f_.facialHair) {
        // The beard may extend beyond the head by the margin that jaw adds. Stubble below is cut
        // to the head instead, since it has to look like part of the skin.
        case FacialHair::Beard:
            textured(Intersect(Union(head, p.Shape(BeardPath())), Subtract(p.Shape(BeardPath()), p.Shape(lipGap))));
            break;
        case FacialHair::Goatee: {
            Path goatee = SmoothClosed({{cx - mw * 0.42, my + 17},
                                        {cx, my + 15},
                                        {cx + mw * 0.42, my + 17},
                                        {cx + mw * 0.36, b - 12},
                                        {cx, b - 5},
                                        {cx - mw * 0.36, b - 12}});
            textured(p.Shape(goatee));
            break;
        }
        case FacialHair::Stubble: {
            const Mask area = Intersect(head, Subtract(p.Shape(BeardPath()), p.Shape(lipGap)));
            // A faint blurred tint joins the separate dots into one shadow; the dots on top give
            // it grain.
            p.Fill(p.Blur(area, 2), hair.WithAlpha(0.2f));
            Path dots;
            // The braces around the two draws make them run left to right, x before y, so the
            // pattern does not depend on the compiler's argument order.
            for (int i = 0; i < 420; ++i)
                dots.AddCircle({cx + rng.Uniform(-g.halfWidth, g.halfWidth), rng.Uniform(ny, b + 14)}, 0.9);
            p.Fill(Intersect(area, p.Shape(dots)), hair.Darker(0.1f).WithAlpha(0.5f));
            break;
        }
        // A plain moustache is left entirely to the second pass.
        case FacialHair::Moustache:
        case FacialHair::None: break;
    }
}

// ---------------------------------------------------------------- hair over the head

Path FacePainter::CapPath() const {
    const Layout& g = g_;
    const double cx = g.cx, w = g.halfWidth, c = g.cheek, t = g.top;
    const double side = w + g.hairSide, templeY = c - 30;
    // The outline begins at the left temple, passes over the crown at t - hairVolume and ends at
    // the right temple. Each hairline below must therefore run from right to left, or the closed
    // shape would cross itself.
    std::vector<Vec2> pts = ArcPoints({cx, templeY}, side, templeY - (t - g.hairVolume), -kPi, 0.0, 20);
    auto half = [&](std::vector<Vec2> right) {
        // right runs from the right temple to the middle; mirror it for the left side.
        std::vector<Vec2> left = MirroredReversed(right, cx);
        // When the last point lies on the centre line, its mirror image is the same point and is
        // dropped. Five points thus give nine instead of ten, and no doubled point flattens the
        // middle of the hairline.
        if (!left.empty() && std::fabs(right.back().x - cx) < 1e-9) left.erase(left.begin());
        right.insert(right.end(), left.begin(), left.end());
        return right;
    };
    std::vector<Vec2> line;
    switch (f_.hair) {
        case HairStyle::Buzz:
            line = half({{cx + w - 1, templeY + 10},
                         {cx + w - 9, templeY - 16},
                         {cx + w * 0.72, t + 52},
                         {cx + w * 0.35, t + 44},
                         {cx, t + 42}});
            break;
        case HairStyle::Short:
            // A little higher on the parting side, so the cut does not look like a bowl.
            line = {{cx + w - 1, templeY + 12},
                    {cx + w - 10, templeY - 14},
                    {cx + w * 0.72, t + 50},
                    {cx + w * 0.4, t + 40},
                    {cx, t + 46},
                    {cx - w * 0.42, t + 54},
                    {cx - w * 0.76, t + 60},
                    {cx - w + 10, templeY - 14},
                    {cx - w + 1, templeY + 12}};
            break;
        case HairStyle::Curly:
        case HairStyle::Afro:
            line = half({{cx + w - 1, templeY + 12},
                         {cx + w - 10, templeY - 14},
                         {cx + w * 0.74, t + 58},
                         {cx + w * 0.36, t + 50},
                         {cx, t + 50}});
            break;
        case HairStyle::Spiky: {
            line = {{cx + w - 1, templeY + 10}, {cx + w - 10, templeY - 16}};
            // Nine points step from 0.78 w on the right to 0.78 w on the left. Even ones hang at t
            // + 66 and odd ones at t + 48, so five tips point down with four notches between them,
            // and both ends are tips.
            for (int i = 0; i <= 8; ++i) {
                const double x = cx + w * 0.78 - i * (w * 1.56 / 8);
                line.push_back({x, t + ((i % 2 == 0) ? 66 : 48)});
            }
            line.push_back({cx - w + 10, templeY - 16});
            line.push_back({cx - w + 1, templeY + 10});
            break;
        }
        // Written out in full because it is not symmetric: the hairline is highest at t + 34 on
        // the right, at the parting, and sweeps down to t + 80 on the left.
        case HairStyle::SidePart:
            line = {{cx + w - 1, templeY + 12}, {cx + w - 9, templeY - 16}, {cx + w * 0.72, t + 46},
                    {cx + w * 0.45, t + 34},    {cx + w * 0.1, t + 48},     {cx - w * 0.35, t + 66},
                    {cx - w * 0.72, t + 80},    {cx - w + 6, templeY - 6},  {cx - w + 1, templeY + 12}};
            break;
        case HairStyle::Bob:
            line = half({{cx + w + 4, c - 4},
                         {cx + w - 6, templeY - 20},
                         {cx + w - 10, t + 78},
                         {cx + w * 0.55, t + 76},
                         {cx, t + 78}});
            break;
        case HairStyle::Pigtails:
            line = half({{cx + w + 2, templeY + 20},
                         {cx + w - 8, templeY - 10},
                         {cx + w * 0.7, t + 62},
                         {cx + w * 0.4, t + 58},
                         {cx + w * 0.2, t + 64},
                         {cx, t + 56}});
            break;
        case HairStyle::Long:
        case HairStyle::LongWavy:
            line = half({{cx + w + 2, templeY + 30},
                         {cx + w - 8, templeY - 4},
                         {cx + w * 0.72, t + 64},
                         {cx + w * 0.32, t + 40},
                         {cx, t + 30}});
            break;
        case HairStyle::Bun:
        case HairStyle::Ponytail:
            line = half({{cx + w - 1, templeY + 8},
                         {cx + w - 12, templeY - 26},
                         {cx + w * 0.66, t + 44},
                         {cx + w * 0.3, t + 34},
                         {cx, t + 32}});
            break;
        // An empty path means no cap. DrawFrontHair handles both styles before it would ask for
        // one.
        case HairStyle::Bald:
        case HairStyle::BaldSides: return {};
    }
    pts.insert(pts.end(), line.begin(), line.end());
    return SmoothClosed(pts);
}

void FacePainter::DrawFrontHair(const Painter& p, const Mask& head) const {
    const Layout& g = g_;
    const double cx = g.cx, w = g.halfWidth, c = g.cheek, t = g.top;
    Mask hair;
    // Three routes lead on: side patches for BaldSides, just a shine for Bald, which then returns,
    // and the cap for the rest. The shadow and the fill below serve the first and the last.
    if (f_.hair == HairStyle::BaldSides) {
        Path sides;
        for (int s : {-1, 1})
            sides.AddPath(SmoothClosed({{cx + s * (w - 14), c - 64},
                                        {cx + s * (w + 6), c - 70},
                                        {cx + s * (w + 10), c - 30},
                                        {cx + s * (w + 4), c + 4},
                                        {cx + s * (w - 6), c - 8},
                                        {cx + s * (w - 10), c - 40}}));
        hair = p.Shape(sides);
    } else if (f_.hair == HairStyle::Bald) {
        // A gentle shine on the scalp.
        Path shine;
        shine.AddEllipse({cx - w * 0.3, t + 34}, 26, 14, -0.4);
        p.Fill(Intersect(head, p.Blur(p.Shape(shine), 6)), palette::kWhite.WithAlpha(0.28f));
        return;
    } else {
        hair = p.Shape(CapPath());
        if (f_.hair == HairStyle::Curly || f_.hair == HairStyle::Afro) {
            // Curls: a ring of bumps along the top and the hairline.
            const double templeY = c - 30, rx = w + g.hairSide, ry = templeY - (t - g.hairVolume);
            Path curls;
            for (int i = 0; i <= 12; ++i) {
                const double a = -kPi + kPi * i / 12;
                curls.AddCircle({cx + (rx - 6) * std::cos(a), templeY + (ry - 6) * std::sin(a)}, 15);
            }
            for (int i = 0; i <= 6; ++i) {
                const double x = cx - w * 0.72 + i * (w * 1.44 / 6);
                // The cosine lifts the middle of the row: t + 44 at the centre against about t +
                // 46.8 at the outermost circles, so the fringe curves with the forehead.
                curls.AddCircle({x, t + 50 - 6 * std::cos((x - cx) / w * 1.4)}, 14);
            }
            hair = Union(hair, p.Shape(curls));
        }
    }
    // The hair's shadow on the forehead.
    p.Fill(Intersect(head, p.Shift(p.Blur(hair, 5), 0, 7)), f_.skin.Darker(0.4f).WithAlpha(0.3f));
    // Painted after the shadow on the forehead, so the hair hides all of it but the part that
    // falls below the hairline.
    FillHair(p, hair, f_.hairColour);
    if (f_.hair == HairStyle::Curly || f_.hair == HairStyle::Afro) {
        Random rng(f_.seed * 31 + 5);
        Path rings;
        for (int i = 0; i < 34; ++i) {
            const Vec2 a{cx + rng.Uniform(-w, w), rng.Uniform(t - 40, t + 56)};
            // Each ring is an open arc of 3.6 radians, a little over half a circle, starting at a
            // random angle, so the curls do not all face the same way.
            const double r = rng.Uniform(5, 8), a0 = rng.Uniform(0, 2 * kPi);
            rings.AddPath(StrokeOutline(SmoothOpen(ArcPoints(a, r, r, a0, a0 + 3.6, 8)), 0.5, 2.2, 0.5, 0.05));
        }
        p.Fill(Intersect(hair, p.Shape(rings)), f_.hairColour.Darker(0.28f).WithAlpha(0.5f));
    } else if (f_.hair != HairStyle::BaldSides && f_.hair != HairStyle::Buzz) {
        // A few combed strands and a sheen.
        const Colour strand = f_.hairColour.Darker(0.25f).WithAlpha(0.4f);
        for (int i = -2; i <= 2; ++i) {
            // The strands fan out from 8 units apart at the crown to 0.28 w at the hairline. With
            // w = 100 the outermost runs from 16 over 45.6 to 56 units off the centre.
            const double x = cx + i * w * 0.28;
            Path line = SmoothOpen(
                {{cx + i * 8.0, t - g.hairVolume + 10}, {x * 0.6 + cx * 0.4 + i * 6.0, t + 16}, {x, t + 44}});
            p.Fill(Intersect(hair, p.Stroke(line, 0.5, 2.2, 0.5)), strand);
        }
    }
    if (f_.hair != HairStyle::BaldSides && f_.hair != HairStyle::Buzz && f_.hair != HairStyle::Curly &&
        f_.hair != HairStyle::Afro) {
        // The angles cover the upper left of an ellipse set inside the cap, on the side from which
        // FillHair is lit.
        Path sheen = SmoothOpen(ArcPoints({cx, c - 30}, w * 0.78, (c - 30 - t) * 0.86, -kPi * 0.86, -kPi * 0.62, 8));
        p.Fill(Intersect(hair, p.Blur(p.Stroke(sheen, 2, 10, 2), 2.5)), palette::kWhite.WithAlpha(0.2f));
    }
}

// ---------------------------------------------------------------- accessories

void FacePainter::DrawGlasses(const Painter& p) const {
    if (f_.glasses == Glasses::None) return;
    const Layout& g = g_;
    const double cx = g.cx, ey = g.eyeY + 1;
    const double thick = f_.age == Age::Child ? 4.0 : 4.6;
    // Kept outside the loop because the bridge and the arms need the lens half-width afterwards;
    // both lenses give the same value.
    double halfW = 0;
    Path frames, lenses, glare;
    for (int s : {-1, 1}) {
        const double ex = cx + s * g.eyeDx;
        Path lens;
        switch (f_.glasses) {
            case Glasses::Round:
                // The minimum of 27 keeps round glasses a sensible size around small eyes: eyeRx
                // 22 gives 30, while anything below 19 gives 27.
                halfW = std::max(g.eyeRx + 8, 27.0);
                lens.AddCircle({ex, ey}, halfW);
                break;
            case Glasses::Square:
                halfW = g.eyeRx + 12;
                // Reaches 10 above the eye and 12 below, so the square lens sits slightly low.
                lens.AddRoundedRect(ex - halfW, ey - g.eyeRy - 10, 2 * halfW, 2 * g.eyeRy + 22, 9);
                break;
            case Glasses::Oval:
                halfW = g.eyeRx + 11;
                lens.AddEllipse({ex, ey}, halfW, g.eyeRy + 11);
                break;
            case Glasses::None: break;
        }
        lenses.AddPath(lens);
        // Rims, bridge and arms are gathered in one path, so the shadow and the colour are laid
        // down once and overlaps at the joints do not show.
        frames.AddPath(StrokeOutline(lens, thick, 0.02));
        Path shine;
        // Not mirrored with s, so the reflections slant the same way in both lenses.
        shine.MoveTo({ex + halfW * 0.25, ey - g.eyeRy - 2}).LineTo({ex + halfW * 0.6, ey - g.eyeRy * 0.1});
        glare.AddPath(StrokeOutline(shine, 3.0, 0.02));
    }
    const Mask lensMask = p.Shape(lenses);
    p.Fill(lensMask, palette::kWhite.WithAlpha(0.14f));
    p.Fill(Intersect(lensMask, p.Shape(glare)), palette::kWhite.WithAlpha(0.4f));
    // Joins the inner rims, overlapping each by 1. With eyeDx 43 and halfW 30 it runs from cx - 14
    // to cx + 14. The formula expects halfW to stay below eyeDx.
    Path bridge = CurveThrough({cx - g.eyeDx + halfW - 1, ey - 3}, {cx, ey - 10}, {cx + g.eyeDx - halfW + 1, ey - 3});
    frames.AddPath(StrokeOutline(bridge, thick - 0.6, 0.02));
    for (int s : {-1, 1}) {
        Path arm;
        // The arm starts 1 inside the outer rim and ends just past the side of the head, rising 3
        // units on the way.
        arm.MoveTo({cx + s * (g.eyeDx + halfW - 1), ey - 4}).LineTo({cx + s * (g.halfWidth + 1), ey - 7});
        frames.AddPath(StrokeOutline(arm, thick - 0.8, 0.02));
    }
    const Mask frameMask = p.Shape(frames);
    p.Fill(p.Shift(p.Blur(frameMask, 2.5), 0, 4), f_.skin.Darker(0.5f).WithAlpha(0.25f));
    p.Fill(frameMask, f_.glassesColour);
}

void FacePainter::DrawEarrings(const Painter& p) const {
    if (f_.earrings == Earrings::None) return;
    const Layout& g = g_;
    const Colour c = f_.earringColour;
    for (int s : {-1, 1}) {
        // Uses the ear's own fields, 2 units further out than its centre and 72 percent of the way
        // down to its lower end, so the jewellery follows ear size and head width.
        const Vec2 lobe{g.cx + s * (g.halfWidth + 4), g.earY + g.earRy * 0.72};
        if (f_.earrings == Earrings::Studs) {
            Path stud;
            stud.AddCircle(lobe, 5.2);
            p.Fill(p.Shape(stud), p.Radial(lobe + Vec2{-1.5, -1.5}, 6, 6, c.Lighter(0.5f), c.Darker(0.15f)));
        } else {
            Path hoop;
            // The centre is one radius below the lobe, so the top of the ring touches it and the
            // hoop seems to hang.
            hoop.AddCircle(lobe + Vec2{0, 13}, 13);
            p.Fill(p.Stroke(hoop, 3.4), c);
            // With y pointing down, 2.4 to 3.3 radians is the left side of the ring, from lower
            // left to just above the middle.
            Path shine = SmoothOpen(ArcPoints(lobe + Vec2{0, 13}, 13, 13, 2.4, 3.3, 6));
            p.Fill(p.Stroke(shine, 1.4), c.Lighter(0.55f));
        }
    }
}

void FacePainter::DrawHat(const Painter& p) const {
    if (f_.hat == Hat::None) return;
    const Layout& g = g_;
    const double cx = g.cx, w = g.halfWidth, t = g.top;
    const Colour h = f_.hatColour;
    switch (f_.hat) {
        case Hat::Beanie: {
            const double bandY = t + 62;
            // The half ellipse peaks at t - 30 and is closed by a straight line at bandY + 4. The
            // band covers bandY - 6 to bandY + 34, so that flat edge is hidden.
            std::vector<Vec2> dome = ArcPoints({cx, bandY + 4}, w + 18, bandY + 4 - (t - 30), -kPi, 0.0, 40);
            const Mask domeMask = p.Shape(Path().AddPolygon(dome));
            p.Fill(domeMask, p.Radial({cx - 30, t - 10}, w * 1.6, 160, h.Lighter(0.1f), h.Darker(0.16f)));
            Path ribs;
            // Eleven ribs start 4 apart at the top and end 20 apart at the band, which makes the
            // knit look round. The outer ones can leave the dome, so they are cut to it.
            for (int i = -5; i <= 5; ++i) {
                const double x = cx + i * 20.0;
                ribs.AddPath(StrokeOutline(SmoothOpen({{cx + i * 4.0, t - 30}, {x, bandY}}), 3.0, 0.05));
            }
            p.Fill(Intersect(domeMask, p.Shape(ribs)), h.Darker(0.18f).WithAlpha(0.5f));
            Path band;
            band.AddRoundedRect(cx - w - 24, bandY - 6, 2 * (w + 24), 40, 17);
            const Mask bandMask = p.Shape(band);
            p.Fill(p.Shift(p.Blur(bandMask, 4), 0, 5), Colour::Hex(0x000000, 0.18f));
            p.Fill(bandMask, p.Linear({0, bandY - 6}, {0, bandY + 32}, h.Lighter(0.05f), h.Darker(0.12f)));
            Path bandRibs;
            // Subtracting half the width of 3 centres each rib on its multiple of 10, which keeps
            // the row symmetric about cx.
            for (int i = -12; i <= 12; ++i) bandRibs.AddRoundedRect(cx + i * 10.0 - 1.5, bandY - 2, 3, 30, 1.5);
            p.Fill(Intersect(bandMask, p.Shape(bandRibs)), h.Darker(0.22f).WithAlpha(0.45f));
            Path pom;
            const Vec2 pc{cx, t - 36};
            // The twelve circles around the ball reach 18 + 7 = 25, or 5 beyond its radius of 20,
            // and give it a fluffy rim.
            pom.AddCircle(pc, 20);
            for (int i = 0; i < 12; ++i)
                pom.AddCircle({pc.x + 18 * std::cos(i * kPi / 6), pc.y + 18 * std::sin(i * kPi / 6)}, 7);
            p.Fill(p.Shape(pom),
                   p.Radial(pc + Vec2{-6, -6}, 30, 30, f_.clothingAccent.Lighter(0.2f), f_.clothingAccent.Darker(0.15f)));
            break;
        }
        case Hat::Cap: {
            const double brimY = t + 56;
            // The dome's flat lower edge lies at brimY, where the brim goes over it afterwards.
            std::vector<Vec2> dome = ArcPoints({cx, brimY}, w + 10, brimY - (t - 24), -kPi, 0.0, 40);
            const Mask domeMask = p.Shape(Path().AddPolygon(dome));
            p.Fill(domeMask, p.Radial({cx - 30, t}, w * 1.5, 130, h.Lighter(0.12f), h.Darker(0.14f)));
            Path seams;
            for (int s : {-1, 1})
                seams.AddPath(StrokeOutline(SmoothOpen({{cx, t - 24}, {cx + s * w * 0.4, t + 2}, {cx + s * w * 0.55, brimY}}),
                                            2.4, 0.05));
            seams.AddPath(StrokeOutline(SmoothOpen({{cx, t - 24}, {cx, brimY}}), 2.4, 0.05));
            p.Fill(Intersect(domeMask, p.Shape(seams)), h.Darker(0.25f).WithAlpha(0.6f));
            Path button;
            button.AddCircle({cx, t - 22}, 6);
            p.Fill(p.Shape(button), h.Darker(0.2f));
            // The last point pulls the upper edge down to brimY + 4 in the middle while the front
            // hangs to brimY + 30, which turns the outline into a crescent with raised ends.
            Path brim = SmoothClosed({{cx - w - 12, brimY - 6},
                                      {cx - w * 0.5, brimY + 20},
                                      {cx, brimY + 30},
                                      {cx + w * 0.5, brimY + 20},
                                      {cx + w + 12, brimY - 6},
                                      {cx, brimY + 4}});
            const Mask brimMask = p.Shape(brim);
            // The shadow is cast before the brim is filled and falls 8 lower, so it darkens the
            // forehead and perhaps the brows but not the brim.
            p.Fill(p.Shift(p.Blur(brimMask, 5), 0, 8), Colour::Hex(0x000000, 0.22f));
            p.Fill(brimMask, p.Linear({0, brimY - 6}, {0, brimY + 30}, h.Darker(0.05f), h.Darker(0.22f)));
            break;
        }
        case Hat::Sunhat: {
            const double brimY = t + 44;
            // Unlike the cap, the brim is painted before the crown, since here the crown stands on
            // top of it.
            Path brim;
            brim.AddEllipse({cx, brimY}, w + 92, 36);
            const Mask brimMask = p.Shape(brim);
            p.Fill(p.Shift(p.Blur(brimMask, 6), 0, 10), Colour::Hex(0x000000, 0.18f));
            p.Fill(brimMask, p.Radial({cx, brimY - 10}, w + 92, 46, h.Lighter(0.1f), h.Darker(0.1f)));
            std::vector<Vec2> crown = ArcPoints({cx, brimY + 2}, w - 6, brimY + 2 - (t - 34), -kPi, 0.0, 40);
            const Mask crownMask = p.Shape(Path().AddPolygon(crown));
            p.Fill(crownMask, p.Radial({cx - 24, t - 10}, w * 1.3, 110, h.Lighter(0.14f), h.Darker(0.08f)));
            Path ribbon;
            // The band is wider than the crown, w + 10 against w - 6, and the cut trims its ends
            // to the crown's curve.
            ribbon.AddRoundedRect(cx - w - 10, brimY - 22, 2 * (w + 10), 22, 0);
            p.Fill(Intersect(crownMask, p.Shape(ribbon)), f_.clothingAccent);
            break;
        }
        // Already handled by the return at the top; listed so that the switch names this value
        // too.
        case Hat::None: break;
    }
}

}  // namespace assetgen
