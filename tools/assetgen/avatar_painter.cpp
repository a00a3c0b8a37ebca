// Animal avatars: each a few soft-shaded shapes with its own colour and silhouette, so
// players tell them apart at a glance.
#include "avatar_painter.hpp"

#include <cmath>
#include <functional>
#include <map>

#include "curves.hpp"

namespace assetgen {

namespace {

// Colours shared by several animals. The blush is partly transparent, so the fur below tints it.
constexpr Colour kInk = Colour::Hex(0x2B2220);
constexpr Colour kBlush = Colour::Hex(0xF47C8A, 0.45f);
constexpr Colour kPinkInner = Colour::Hex(0xF4A9B8);

// Everything is clipped to the disc, so ears and bodies never break the round outline.
struct Ctx {
    // Held by reference, so a Ctx must not outlive the painter; Draw makes one for a single
    // avatar.
    const Painter& p;
    Mask disc;

    Mask Clip(const Path& path) const { return Intersect(disc, p.Shape(path)); }
    // A soft-shaded fill: lighter towards the upper left, as if lit from there.
    void Shaded(const Path& path, Colour c, double spread = 1.0) const {
        // The gradient is centred at a fixed point of the canvas, not of the shape, so separate
        // parts look lit by one lamp. spread scales its radius: 1.4 gives 266 and a flatter fill,
        // 0.6 gives 114 and a quicker fall into the dark tone.
        p.Fill(Clip(path), p.Radial({96, 84}, 190 * spread, 190 * spread, c.Lighter(0.12f), c.Darker(0.12f)));
    }
    void Flat(const Path& path, Colour c) const { p.Fill(Clip(path), c); }
    // Call it before filling the same shape: the fill then hides the middle and leaves a soft rim
    // below. The disc is applied after blur and shift, since both can push the shadow past the
    // outline.
    void Shadow(const Path& path, double dy = 6, float alpha = 0.22f) const {
        p.Fill(Intersect(disc, p.Shift(p.Blur(p.Shape(path), 6), 0, dy)), Colour::Hex(0x000000, alpha));
    }
    void Stroke(const Path& path, double w, Colour c) const { p.Fill(Intersect(disc, p.Stroke(path, w)), c); }
    // Takes three widths along the path instead of one, for tapering whiskers, stripes and tufts.
    void Stroke(const Path& path, double w0, double w1, double w2, Colour c) const {
        p.Fill(Intersect(disc, p.Stroke(path, w0, w1, w2)), c);
    }
};

Path Oval(Vec2 c, double rx, double ry, double angle = 0.0) { return Path().AddEllipse(c, rx, ry, angle); }
Path Circle(Vec2 c, double r) { return Path().AddCircle(c, r); }
// Reflects about the centre line of the 256-wide canvas, so x becomes 256 - x.
Path Mirror(const Path& p) { return p.Transformed(Affine::MirrorX(128)); }
// Joins a shape and its mirror image in one path, so both go through the same fill or shadow.
// Either side may be passed: a circle at x = 184 gains a partner at 72, and the cat passes its
// left ear.
Path Pair(const Path& right) { return Path(right).AddPath(Mirror(right)); }

// Friendly dark eyes with two catch-lights.
void Eyes(const Ctx& c, Vec2 left, double r) {
    // The second eye is the mirrored position, 98 giving 158. The catch-light offsets aren't
    // mirrored, so both eyes reflect light from the same side.
    for (Vec2 e : {left, Vec2{256 - left.x, left.y}}) {
        c.Flat(Oval(e, r, r * 1.12), kInk);
        // Offsets and radii are multiples of r, so the lights keep their place in eyes of another
        // size.
        c.Flat(Circle(e + Vec2{-r * 0.32, -r * 0.38}, r * 0.36), palette::kWhite);
        c.Flat(Circle(e + Vec2{r * 0.35, r * 0.32}, r * 0.15), palette::kWhite.WithAlpha(0.8f));
    }
}

// Takes the left cheek's position and lets Pair supply the other: 84 becomes 172, whose mirror is
// 84 again. The shape is blurred before clipping, which Flat can't do, so the fill is made
// directly.
void Cheeks(const Ctx& c, Vec2 left, double rx, double ry) {
    c.p.Fill(Intersect(c.disc, c.p.Blur(c.p.Shape(Pair(Oval({256 - left.x, left.y}, rx, ry))), 3)), kBlush);
}

// centre is the top point where both arcs begin, so it should touch the nose or the line below it.
// For the cat, centre (128, 171), half 15 and depth 9 send the right arc through (135.5, 180) to
// (143, 172.8).
void Smile(const Ctx& c, Vec2 centre, double half, double depth, Colour ink = kInk, double width = 3.6) {
    // Two small arcs meeting under the nose, the classic animal "w" mouth.
    for (int s : {-1, 1})
        c.Stroke(CurveThrough(centre, centre + Vec2{s * half * 0.5, depth}, centre + Vec2{s * half, depth * 0.2}), width, ink);
}

// root is the middle whisker's start on the left side. With x = 92 the two sides start at 92 and
// 164, and with y = 172 the starts lie at 165, 172 and 179 while the tips spread to 153, 170 and
// 187.
void Whiskers(const Ctx& c, Vec2 root, Colour ink) {
    for (int s : {-1, 1})
        for (int i = -1; i <= 1; ++i) {
            const Vec2 a{128 + s * (128 - root.x), root.y + i * 7.0};
            c.Stroke(CurveThrough(a, a + Vec2{s * 22.0, i * 4.0 - 1}, a + Vec2{s * 44.0, i * 10.0 - 2}), 2.4, 2.0, 0.8, ink);
        }
}

// Like the other animals, painted from back to front: later fills cover earlier ones, so the head
// hides the bases of the ears. Moving a call changes what overlaps what.
void Cat(const Ctx& c) {
    const Colour fur = Colour::Hex(0xF2A65A), stripe = Colour::Hex(0xC9752A);
    const Path ear = RoundedPolygon({{56, 122}, {64, 34}, {120, 74}}, 14);
    c.Shadow(Pair(ear));
    c.Shaded(Pair(ear), fur);
    c.Flat(Pair(RoundedPolygon({{72, 104}, {74, 58}, {106, 80}}, 8)), kPinkInner);
    const Path head = Oval({128, 146}, 84, 70);
    c.Shadow(head);
    c.Shaded(head, fur);
    // Three forehead stripes, at x = 111, 128 and 145, the outer two starting 4 lower and leaning
    // inwards to 114 and 142.
    for (int i = -1; i <= 1; ++i) {
        Path s;
        s.MoveTo({128 + i * 17.0, 78 + std::abs(i) * 4.0}).LineTo({128 + i * 14.0, 102});
        c.Stroke(s, 7, 6, 2, stripe);
    }
    for (int sd : {-1, 1}) {
        Path s;
        s.MoveTo({128 + sd * 90.0, 140}).LineTo({128 + sd * 66.0, 142});
        // The stripes start at 90 from the centre, outside the head's half-width of 84. They are
        // clipped to the head as well as the disc, which Ctx::Stroke doesn't do, so they end at
        // its outline.
        c.p.Fill(Intersect(c.Clip(head), c.p.Stroke(s, 6, 5, 2)), stripe);
    }
    // The two ovals reach past the centre line (146 - 24 = 122) and so merge into one muzzle.
    c.Flat(Pair(Oval({146, 176}, 24, 18)), Colour::Hex(0xFFF1DF));
    // Drawn here instead of through Eyes, which has no coloured iris or slit pupil. The two x
    // values must add up to 256 to stay symmetric.
    for (Vec2 e : {Vec2{96, 138}, Vec2{160, 138}}) {
        c.Flat(Oval(e, 15, 16), Colour::Hex(0x9CCB4A));
        c.Flat(Oval(e, 4.5, 13), kInk);
        c.Flat(Circle(e + Vec2{-5, -6}, 4.2), palette::kWhite);
    }
    c.Flat(RoundedPolygon({{117, 160}, {139, 160}, {128, 171}}, 4), Colour::Hex(0xE97A8C));
    Smile(c, {128, 171}, 15, 9, Colour::Hex(0x7A4A22));
    Whiskers(c, {92, 172}, Colour::Hex(0x7A4A22, 0.75f));
    Cheeks(c, {84, 168}, 12, 8);
}

void Dog(const Ctx& c) {
    const Colour fur = Colour::Hex(0xCB915C), ear = Colour::Hex(0x7B4B2A);
    const Path head = Oval({128, 140}, 76, 74);
    c.Shadow(head);
    c.Shaded(head, fur);
    // Deliberately a single patch without Pair; the eye drawn later lands on top of it.
    c.Flat(Oval({160, 126}, 23, 21), Colour::Hex(0x93603A));
    c.Flat(Oval({128, 106}, 9, 30), Colour::Hex(0xFFF6EA));
    const Path muzzle = Oval({128, 176}, 46, 32);
    c.Shaded(muzzle, Colour::Hex(0xFFF6EA), 0.8);
    const Path earR = SmoothClosed({{170, 74}, {200, 82}, {220, 132}, {210, 188}, {188, 196}, {176, 150}, {166, 102}});
    // These ears hang over the head, so unlike the cat's they come after it, with a shorter shadow
    // falling on the face.
    c.Shadow(Pair(earR), 4);
    c.Shaded(Pair(earR), ear);
    Eyes(c, {98, 128}, 9.5);
    c.Flat(Oval({128, 160}, 17, 12), kInk);
    c.Flat(Oval({123, 156}, 6, 3.5), palette::kWhite.WithAlpha(0.6f));
    Path line;
    line.MoveTo({128, 170}).LineTo({128, 178});
    c.Stroke(line, 3.6, kInk);
    // The tongue goes down before the smile, so the mouth lines run over its top edge.
    c.Flat(Path().AddRoundedRect(118, 184, 20, 22, 9), Colour::Hex(0xEF7E8F));
    Smile(c, {128, 178}, 20, 8);
    Cheeks(c, {86, 170}, 12, 8);
}

void Owl(const Ctx& c) {
    const Colour feather = Colour::Hex(0x8D6748);
    const Path tufts = Pair(RoundedPolygon({{150, 66}, {186, 30}, {196, 80}}, 10));
    const Path body = Oval({128, 152}, 86, 92);
    // Body and tufts cast one common shadow; with separate calls the body's shadow would darken
    // the tufts.
    c.Shadow(Path(body).AddPath(tufts));
    c.Shaded(tufts, feather);
    c.Shaded(body, feather);
    c.Shaded(Pair(Oval({208, 184}, 22, 48, -0.25)), feather.Darker(0.18f));
    c.Flat(Oval({128, 214}, 54, 42), Colour::Hex(0xDDBE98));
    for (int row = 0; row < 2; ++row)
        for (int i = -2; i <= 2; ++i) {
            // The second row is moved 9 to the right, half a step, to stagger the feather marks.
            const Vec2 v{128 + i * 18.0 + (row % 2) * 9.0 - 4.5, 200 + row * 16.0};
            // Drops marks too near the belly's edge. Row 0 loses i = -2 (x = 87.5) and row 1 loses
            // i = 2 (x = 168.5), both 40.5 from the centre, which leaves four in either row.
            if (std::abs(v.x - 128) > 40) continue;
            c.Stroke(CurveThrough(v + Vec2{-6, 0}, v + Vec2{0, 5}, v + Vec2{6, 0}), 2.6, feather.WithAlpha(0.7f));
        }
    // The discs, centred at 94 and 162 with radius 38, overlap around the centre line; the beak,
    // painted last, sits over that join. The eye centres in the loop must match these.
    c.Flat(Pair(Circle({162, 126}, 38)), Colour::Hex(0xF1E2CC));
    for (Vec2 e : {Vec2{94, 126}, Vec2{162, 126}}) {
        c.Flat(Circle(e, 27), palette::kWhite);
        c.Flat(Circle(e, 19), Colour::Hex(0xF2B33D));
        c.Flat(Circle(e, 11.5), kInk);
        c.Flat(Circle(e + Vec2{-6, -6}, 5), palette::kWhite);
    }
    c.Flat(RoundedPolygon({{116, 152}, {140, 152}, {128, 176}}, 5), Colour::Hex(0xF28C28));
}

void Bear(const Ctx& c) {
    const Colour fur = Colour::Hex(0x9B6440);
    const Path ears = Pair(Circle({184, 76}, 30));
    c.Shadow(ears);
    c.Shaded(ears, fur);
    c.Flat(Pair(Circle({184, 78}, 16)), Colour::Hex(0xE3BB8E));
    const Path head = Oval({128, 146}, 86, 76);
    c.Shadow(head);
    c.Shaded(head, fur);
    // The low spread shades the muzzle more strongly, so it seems to stand out from the face.
    c.Shaded(Oval({128, 174}, 38, 29), Colour::Hex(0xE6C095), 0.7);
    Eyes(c, {94, 134}, 9);
    c.Flat(Oval({128, 160}, 15, 11), kInk);
    c.Flat(Oval({123, 156}, 5, 3), palette::kWhite.WithAlpha(0.6f));
    Path line;
    // The line starts at 170, just inside the nose, which ends at 171, and stops at 177, where the
    // smile begins. Move the three together.
    line.MoveTo({128, 170}).LineTo({128, 177});
    c.Stroke(line, 3.4, kInk);
    Smile(c, {128, 177}, 15, 7);
    Cheeks(c, {80, 164}, 13, 8);
}

void Rabbit(const Ctx& c) {
    const Colour fur = Colour::Hex(0xF4F0EC);
    const Path ears = Pair(Oval({160, 64}, 21, 58, 0.16));
    c.Shadow(ears);
    c.Shaded(ears, fur, 1.4);
    c.Flat(Pair(Oval({160, 68}, 10, 42, 0.16)), kPinkInner);
    const Path head = Oval({128, 158}, 78, 68);
    c.Shadow(head);
    // A wider spread keeps the darker end of the gradient mostly off the pale fur.
    c.Shaded(head, fur, 1.3);
    Eyes(c, {98, 150}, 9);
    c.Flat(Oval({128, 172}, 9, 6.5), Colour::Hex(0xF08CA0));
    Path line;
    line.MoveTo({128, 178}).LineTo({128, 184});
    c.Stroke(line, 3.0, Colour::Hex(0x8A6A6A));
    Smile(c, {128, 184}, 13, 5, Colour::Hex(0x8A6A6A), 3.0);
    // Two teeth, 120 to 127.5 and 128.5 to 136, symmetric about 128 with a gap of 1 between them.
    const Path teeth = Path().AddRoundedRect(120, 188, 7.5, 11, 2.5).AddRoundedRect(128.5, 188, 7.5, 11, 2.5);
    // The outline comes first so the white fill covers its inner half; what remains is a thin
    // border and the dividing line in the gap.
    c.Stroke(teeth, 2.4, Colour::Hex(0xC9BDB5));
    c.Flat(teeth, palette::kWhite);
    Cheeks(c, {82, 176}, 15, 9);
}

void Fox(const Ctx& c) {
    const Colour fur = Colour::Hex(0xE8772E);
    const Path ear = RoundedPolygon({{44, 110}, {66, 28}, {118, 78}}, 12);
    c.Shadow(Pair(ear));
    c.Shaded(Pair(ear), fur);
    c.Flat(Pair(RoundedPolygon({{64, 96}, {72, 48}, {104, 78}}, 8)), Colour::Hex(0x5A2E1A));
    // The points are mirrored by hand: x values of opposite points add up to 256 (188 and 68, 222
    // and 34, 176 and 80). Change them in pairs.
    const Path head = SmoothClosed({{128, 72}, {188, 88}, {222, 150}, {176, 190}, {128, 214}, {80, 190}, {34, 150}, {68, 88}});
    c.Shadow(head);
    c.Shaded(head, fur);
    const Path cheeks = SmoothClosed(
        {{40, 152}, {84, 150}, {128, 168}, {172, 150}, {216, 152}, {174, 192}, {128, 214}, {82, 192}});
    // Clipped to the head as well, so the pale cheeks can't spill over the fur's outline.
    c.p.Fill(Intersect(c.Clip(head), c.p.Shape(cheeks)), Colour::Hex(0xFFF4E8));
    Eyes(c, {98, 136}, 9);
    c.Flat(Oval({128, 200}, 12, 8.5), kInk);
    c.Flat(Oval({124, 197}, 4, 2.5), palette::kWhite.WithAlpha(0.6f));
    Cheeks(c, {84, 164}, 12, 7);
}

void Penguin(const Ctx& c) {
    const Path head = Oval({128, 142}, 88, 86);
    c.Shadow(head);
    c.Shaded(head, Colour::Hex(0x2F3A4A));
    // Two circles and an ellipse form a single path, so one gradient runs across the face without
    // seams.
    const Path mask = Path().AddCircle({100, 138}, 42).AddCircle({156, 138}, 42).AddEllipse({128, 168}, 60, 48);
    c.Shaded(mask, palette::kWhite, 1.5);
    Eyes(c, {104, 134}, 9);
    c.Flat(RoundedPolygon({{108, 162}, {148, 162}, {128, 186}}, 6), Colour::Hex(0xF2A03D));
    Path split;
    // At y = 166 the beak is about 33 wide, from 111 to 145, so a line from 113 to 143 stays
    // inside it.
    split.MoveTo({113, 166}).LineTo({143, 166});
    c.Stroke(split, 2.2, Colour::Hex(0xC87A22));
    Cheeks(c, {78, 166}, 13, 8);
}

void Frog(const Ctx& c) {
    const Colour skin = Colour::Hex(0x5DBB63);
    const Path bumps = Pair(Circle({172, 88}, 38));
    const Path head = Oval({128, 158}, 100, 66);
    // One shadow for eye bumps and head together, so the head casts none on the bumps.
    c.Shadow(Path(bumps).AddPath(head));
    c.Shaded(bumps, skin);
    c.Shaded(head, skin);
    // These centres are those of the bumps, 172 and its mirror 84; the bumps and the eyes have to
    // move together.
    for (Vec2 e : {Vec2{84, 88}, Vec2{172, 88}}) {
        c.Flat(Circle(e, 25), palette::kWhite);
        c.Flat(Circle(e + Vec2{0, 2}, 13), kInk);
        c.Flat(Circle(e + Vec2{-4, -3}, 5), palette::kWhite);
    }
    c.Stroke(CurveThrough({72, 166}, {128, 198}, {184, 166}), 2.5, 6, 2.5, Colour::Hex(0x2E6B35));
    c.Flat(Pair(Circle({138, 142}, 3.5)), Colour::Hex(0x2E6B35));
    Cheeks(c, {62, 174}, 15, 10);
}

void Lion(const Ctx& c) {
    const Colour mane = Colour::Hex(0xC26A2B), face = Colour::Hex(0xF4B95F);
    Path maneShape;
    maneShape.AddCircle({128, 136}, 86);
    // Fourteen circles on a ring round the central one make the scalloped edge. Neighbours are
    // about 36 apart with radius 28, so they overlap without gaps, and the lowest point, 136 + 80
    // + 28 = 244, still lies inside the disc.
    for (int i = 0; i < 14; ++i) {
        const double a = 2 * kPi * i / 14;
        maneShape.AddCircle({128 + 82 * std::cos(a), 136 + 80 * std::sin(a)}, 28);
    }
    c.Shadow(maneShape);
    c.Shaded(maneShape, mane);
    // The ears lie on the mane but under the head, which covers their inner lower part.
    c.Shaded(Pair(Circle({176, 84}, 18)), face);
    c.Flat(Pair(Circle({176, 86}, 9)), Colour::Hex(0xD9894A));
    const Path head = Oval({128, 144}, 66, 62);
    c.Shaded(head, face);
    c.Flat(Pair(Circle({142, 172}, 20)), Colour::Hex(0xFFE7C2));
    Eyes(c, {102, 134}, 8.5);
    c.Flat(RoundedPolygon({{115, 156}, {141, 156}, {128, 170}}, 5), Colour::Hex(0x7A3E22));
    Smile(c, {128, 170}, 14, 8, Colour::Hex(0x7A3E22));
    Cheeks(c, {86, 164}, 10, 7);
}

void Panda(const Ctx& c) {
    const Colour black = Colour::Hex(0x262626);
    const Path ears = Pair(Circle({186, 76}, 29));
    c.Shadow(ears);
    c.Shaded(ears, black);
    const Path head = Oval({128, 146}, 86, 76);
    c.Shadow(head);
    c.Shaded(head, Colour::Hex(0xFAFAFA), 1.3);
    c.Flat(Pair(Oval({162, 138}, 21, 28, -0.55)), black);
    // Eyes would paint dark pupils straight onto the black patches, where they would hardly show,
    // so white eyeballs go down first.
    for (Vec2 e : {Vec2{96, 136}, Vec2{160, 136}}) {
        c.Flat(Circle(e, 8.5), palette::kWhite);
        c.Flat(Circle(e + Vec2{0, 1}, 5.5), kInk);
        c.Flat(Circle(e + Vec2{-2, -2}, 2), palette::kWhite);
    }
    c.Flat(Oval({128, 166}, 13, 9), black);
    Path line;
    line.MoveTo({128, 174}).LineTo({128, 180});
    c.Stroke(line, 3.2, black);
    Smile(c, {128, 180}, 14, 6, black);
    Cheeks(c, {80, 172}, 12, 7);
}

void Elephant(const Ctx& c) {
    const Colour skin = Colour::Hex(0x9DAEC2);
    const Path ears = Pair(Oval({204, 128}, 48, 62, 0.12));
    c.Shadow(ears);
    c.Shaded(ears, skin.Darker(0.06f));
    c.Flat(Pair(Oval({200, 130}, 31, 44, 0.12)), Colour::Hex(0xE9B9C6));
    const Path head = Oval({128, 124}, 70, 66);
    const Path trunk = SmoothOpen({{128, 140}, {130, 184}, {146, 216}, {166, 210}});
    c.Shadow(head);
    // Built by hand because Shadow fills the path it is given, while the trunk is an open curve
    // that gets its body from the stroke widths. Painted before the head, so it darkens just what
    // the head leaves uncovered.
    c.p.Fill(Intersect(c.disc, c.p.Shift(c.p.Blur(c.p.Stroke(trunk, 40, 32, 22), 5), 0, 5)), Colour::Hex(0x000000, 0.18f));
    c.Shaded(head, skin);
    // The same widths as in the shadow above; change both together. It follows the head, so the
    // trunk's root lies over the face.
    c.p.Fill(Intersect(c.disc, c.p.Stroke(trunk, 40, 32, 22)), skin.Darker(0.02f));
    // The creases move right as they go down, from 116 to 140 at the top and 122 to 150 at the
    // bottom, following the bend of the trunk.
    for (int i = 0; i < 3; ++i) {
        const double y = 170 + i * 12.0;
        c.Stroke(CurveThrough({116 + i * 3.0, y}, {128 + i * 4.0, y + 4}, {140 + i * 5.0, y}), 2.2, skin.Darker(0.25f));
    }
    Eyes(c, {100, 120}, 8.5);
    Cheeks(c, {84, 146}, 12, 8);
}

void Pig(const Ctx& c) {
    const Colour skin = Colour::Hex(0xF6AFC0);
    const Path ears = Pair(RoundedPolygon({{146, 74}, {190, 52}, {194, 104}}, 10));
    c.Shadow(ears);
    c.Shaded(ears, skin.Darker(0.08f));
    const Path head = Oval({128, 146}, 86, 76);
    c.Shadow(head);
    c.Shaded(head, skin);
    c.Shaded(Oval({128, 168}, 33, 23), Colour::Hex(0xF08CA6), 0.6);
    c.Flat(Pair(Oval({139, 168}, 5, 8.5)), Colour::Hex(0xB4506A));
    Eyes(c, {94, 128}, 8.5);
    // The snout ends at 168 + 23 = 191, so the mouth starts at 196, clear of it.
    Smile(c, {128, 196}, 12, 4, Colour::Hex(0xB4506A), 3.0);
    Cheeks(c, {76, 160}, 12, 8);
}

void Mouse(const Ctx& c) {
    const Colour fur = Colour::Hex(0xAEB0BD);
    const Path ears = Pair(Circle({190, 78}, 46));
    c.Shadow(ears);
    c.Shaded(ears, fur);
    c.Flat(Pair(Circle({188, 80}, 29)), kPinkInner);
    const Path head = Oval({128, 156}, 74, 66);
    c.Shadow(head);
    c.Shaded(head, fur);
    c.Flat(Oval({128, 182}, 34, 22), Colour::Hex(0xD5D6DE));
    Eyes(c, {100, 146}, 9);
    c.Flat(Circle({128, 172}, 9), Colour::Hex(0xF08CA0));
    // The nose ends at 172 + 9 = 181, exactly where the smile starts, so no joining line is
    // needed.
    Smile(c, {128, 181}, 12, 6, Colour::Hex(0x6A6470), 3.0);
    Whiskers(c, {96, 178}, Colour::Hex(0x6A6470, 0.8f));
    Cheeks(c, {84, 172}, 11, 7);
}

void Chick(const Ctx& c) {
    const Colour yellow = Colour::Hex(0xFFD84A);
    const Path body = Circle({128, 150}, 86);
    c.Shadow(body);
    // The tufts start at y = 70, below the body's top edge at 64, and are painted before the body,
    // which hides their roots.
    for (int i = -1; i <= 1; ++i) {
        Path tuft = SmoothOpen({{128 + i * 6.0, 70}, {128 + i * 12.0, 54}, {128 + i * 20.0 + 4, 44}});
        c.Stroke(tuft, 9, 7, 3, yellow.Darker(0.05f));
    }
    c.Shaded(body, yellow);
    c.Shaded(Pair(Oval({208, 172}, 18, 32, -0.45)), Colour::Hex(0xF2BE2E));
    Eyes(c, {100, 134}, 9);
    c.Flat(RoundedPolygon({{112, 152}, {144, 152}, {128, 174}}, 6), Colour::Hex(0xF28C28));
    Cheeks(c, {82, 160}, 13, 8);
}

void Koala(const Ctx& c) {
    const Colour fur = Colour::Hex(0x96A1AD);
    Path ear;
    ear.AddCircle({198, 94}, 42);
    // Small circles every 36 degrees, from -36 to 216, fringe the ear. As y grows downwards, they
    // run round its lower side and leave the top smooth.
    for (int i = 0; i < 8; ++i) {
        const double a = -kPi * 0.2 + i * kPi * 0.2;
        ear.AddCircle({198 + 40 * std::cos(a), 94 + 40 * std::sin(a)}, 9);
    }
    const Path ears = Pair(ear);
    c.Shadow(ears);
    c.Shaded(ears, fur);
    c.Flat(Pair(Circle({194, 98}, 24)), Colour::Hex(0xF1F1F3));
    const Path head = Oval({128, 150}, 80, 72);
    c.Shadow(head);
    c.Shaded(head, fur);
    Eyes(c, {92, 140}, 8.5);
    c.Flat(Oval({128, 164}, 18, 25), Colour::Hex(0x3A3A42));
    c.Flat(Oval({122, 154}, 5, 7), palette::kWhite.WithAlpha(0.35f));
    Smile(c, {128, 192}, 12, 5, Colour::Hex(0x3A3A42), 3.0);
    Cheeks(c, {80, 174}, 12, 7);
}

void Monkey(const Ctx& c) {
    const Colour fur = Colour::Hex(0x8B5A3C), face = Colour::Hex(0xF2CCA4);
    const Path ears = Pair(Circle({206, 140}, 27));
    c.Shadow(ears);
    c.Shaded(ears, fur);
    c.Flat(Pair(Circle({206, 140}, 15)), face);
    const Path head = Oval({128, 140}, 80, 78);
    c.Shadow(head);
    c.Shaded(head, fur);
    // Hair tufts rooted at y = 66, just inside the head, whose top is at 62, and fanning outwards
    // as they rise.
    for (int i = -1; i <= 1; ++i)
        c.Stroke(SmoothOpen({{128 + i * 8.0, 66}, {128 + i * 12.0, 54}, {128 + i * 18.0, 50}}), 7, 6, 3, fur);
    const Path mask = Path().AddCircle({104, 128}, 31).AddCircle({152, 128}, 31).AddEllipse({128, 170}, 54, 38);
    c.Shaded(mask, face, 0.9);
    Eyes(c, {104, 130}, 8.5);
    c.Flat(Pair(Oval({134, 158}, 3.2, 2.4)), Colour::Hex(0x7A4A2A));
    c.Stroke(CurveThrough({106, 176}, {128, 192}, {150, 176}), 2.4, 4.2, 2.4, Colour::Hex(0x7A4A2A));
    Cheeks(c, {86, 166}, 11, 7);
}

// Ties a name to its backdrop and its drawing function, which takes no other input than the Ctx.
struct Entry {
    const char* name;
    Colour background;
    void (*draw)(const Ctx&);
};

// The order here is the order Names returns. A new animal needs a drawing function above and a row
// in this table; Names and Draw then pick it up by themselves.
const Entry kAvatars[] = {
    {"cat", Colour::Hex(0x0072B2), Cat},           {"dog", Colour::Hex(0xF0E442), Dog},
    {"owl", Colour::Hex(0xCC79A7), Owl},           {"bear", Colour::Hex(0xF5C96B), Bear},
    {"rabbit", Colour::Hex(0x009E73), Rabbit},     {"fox", Colour::Hex(0xA8D8F4), Fox},
    {"penguin", Colour::Hex(0xE69F00), Penguin},   {"frog", Colour::Hex(0xEBC6DB), Frog},
    {"lion", Colour::Hex(0x9ED9C4), Lion},         {"panda", Colour::Hex(0xD55E00), Panda},
    {"elephant", Colour::Hex(0xF7EF9C), Elephant}, {"pig", Colour::Hex(0x56B4E9), Pig},
    {"mouse", Colour::Hex(0xF2B48C), Mouse},       {"chick", Colour::Hex(0x1F4E79), Chick},
    {"koala", Colour::Hex(0xF4B6C2), Koala},       {"monkey", Colour::Hex(0xB8A8E2), Monkey},
};

}  // namespace

// The list is built from the table on the first call and kept for the life of the program, so the
// returned reference stays valid.
const std::vector<std::string>& AvatarPainter::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Entry& e : kAvatars) n.emplace_back(e.name);
        return n;
    }();
    return names;
}

// Paints the named avatar and returns true. The name must match a table entry exactly, including
// case; for an unknown one nothing is painted and the result is false.
bool AvatarPainter::Draw(const Painter& p, const std::string& name) {
    for (const Entry& e : kAvatars) {
        if (name != e.name) continue;
        // Radius 124 on a centre of 128 leaves a margin of 4 around the disc. This one mask bounds
        // the backdrop and the animal alike.
        const Path disc = Circle({128, 128}, 124);
        Ctx c{p, p.Shape(disc)};
        // The backdrop has to be filled before the animal is drawn, or it would cover it.
        p.Fill(c.disc, p.Radial({110, 100}, 170, 170, e.background.Lighter(0.18f), e.background.Darker(0.06f)));
        e.draw(c);
        return true;
    }
    return false;
}

}  // namespace assetgen
