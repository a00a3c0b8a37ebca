// Interface icons: bold strokes with round ends, solid shapes, and cut-outs where a shape
// needs inner detail, all in pure white so the engine can tint them.
#include "icon_painter.hpp"

#include <cmath>

#include "curves.hpp"

namespace assetgen {

namespace {

// Each icon is a free function that lays out a few shapes in a 128 x 128 box and fills them in
// white through the Painter it is given. The kIcons table pairs names with these functions, and
// both Names and Draw read it, so the listed names and the drawable ones stay the same. Inner
// detail is made by erasing from the painter's target, which makes order matter: a shape is filled
// first and cut afterwards. The answer marks use 256 units and reuse Check, Cross and DrawEquals
// through a scaled and moved painter.
constexpr Colour kWhite = palette::kWhite;

Path Line(Vec2 a, Vec2 b) { return Path().MoveTo(a).LineTo(b); }
// Leaves the path open, so a stroke along it gets two free ends. The list must hold at least one
// point, because front() is read without a test.
Path OpenLine(const std::vector<Vec2>& pts) {
    Path p;
    p.MoveTo(pts.front());
    for (std::size_t i = 1; i < pts.size(); ++i) p.LineTo(pts[i]);
    return p;
}

void StrokeWhite(const Painter& p, const Path& path, double w) { p.Fill(p.Stroke(path, w), kWhite); }

void Back(const Painter& p) {
    StrokeWhite(p, Line({102, 64}, {30, 64}), 15);
    StrokeWhite(p, OpenLine({{60, 32}, {28, 64}, {60, 96}}), 15);
}

void Check(const Painter& p) { StrokeWhite(p, OpenLine({{26, 66}, {52, 92}, {102, 38}}), 17); }

void Cross(const Painter& p) {
    StrokeWhite(p, Line({34, 34}, {94, 94}), 17);
    StrokeWhite(p, Line({94, 34}, {34, 94}), 17);
}

void Equals(const Painter& p) { IconPainter::DrawEquals(p, false, kWhite); }
void NotEquals(const Painter& p) { IconPainter::DrawEquals(p, true, kWhite); }

void Play(const Painter& p) { p.Fill(RoundedPolygon({{38, 22}, {38, 106}, {108, 64}}, 12), kWhite); }

// A tooth spans y 10 to 36 and the disc begins at y = 64 - 38 = 26, so each tooth sinks 10 units
// into the disc and no gap shows. The loop turns the same upright tooth in steps of 45 degrees.
// The hole has to be erased after the fill.
void Gear(const Painter& p) {
    Path gear;
    gear.AddCircle({64, 64}, 38);
    for (int i = 0; i < 8; ++i) {
        const Affine r = Affine::RotationAbout(i * kPi / 4, {64, 64});
        gear.AddPath(Path().AddRoundedRect(53, 10, 22, 26, 6).Transformed(r));
    }
    p.Fill(gear, kWhite);
    p.Target().Erase(p.Shape(Path().AddCircle({64, 64}, 16)));
}

// The bars share one baseline: 66 + 44, 40 + 70 and 18 + 92 all give 110.
void Chart(const Painter& p) {
    Path bars;
    bars.AddRoundedRect(18, 66, 24, 44, 6);
    bars.AddRoundedRect(52, 40, 24, 70, 6);
    bars.AddRoundedRect(86, 18, 24, 92, 6);
    p.Fill(bars, kWhite);
}

// With s = 1 the head reaches from c.y - 44 to c.y - 4 and the shoulders start at c.y + 48 - 40 =
// c.y + 8, which leaves a neck gap of 12 units. All offsets scale with s, so the proportions hold
// at any size.
Path PersonShape(Vec2 c, double s) {
    Path person;
    person.AddCircle({c.x, c.y - 24 * s}, 20 * s);
    // Shoulders: the top of an ellipse, cut flat at the bottom.
    std::vector<Vec2> body = ArcPoints({c.x, c.y + 48 * s}, 40 * s, 40 * s, -kPi, 0.0, 32);
    person.AddPath(RoundedPolygon(body, 2));
    return person;
}

void Person(const Painter& p) { p.Fill(PersonShape({64, 60}, 1.0), kWhite); }

void People(const Painter& p) {
    const Path back = PersonShape({86, 56}, 0.78);
    const Path front = PersonShape({48, 64}, 0.95);
    p.Fill(back, kWhite);
    // A transparent gap separates the two figures.
    p.Target().Erase(p.Shape(StrokeOutline(front, 9, 0.05)));
    // The front figure's area is cleared of the back figure too, then filled last. That fill also
    // restores the part of the erased band that lay inside the front figure.
    p.Target().Erase(p.Shape(front));
    p.Fill(front, kWhite);
}

// One unbroken line draws the whole sign: a diagonal, the upper and lower points joined by the
// stem, and the other diagonal. Both diagonals cross the stem near y = 64.
void Bluetooth(const Painter& p) {
    StrokeWhite(p, OpenLine({{38, 42}, {88, 86}, {64, 108}, {64, 20}, {88, 42}, {38, 86}}), 11);
}

void Globe(const Painter& p) {
    StrokeWhite(p, Path().AddCircle({64, 64}, 46), 10);
    StrokeWhite(p, Path().AddEllipse({64, 64}, 19, 46), 8);
    StrokeWhite(p, Line({20, 64}, {108, 64}), 8);
    // The two latitude lines run past the globe on purpose and are clipped to radius 44. The outer
    // ring covers radii 41 to 51, so the clipped ends lie hidden beneath it.
    const Mask inside = p.Shape(Path().AddCircle({64, 64}, 44));
    for (double y : {38.0, 90.0}) p.Fill(Intersect(inside, p.Stroke(Line({10, y}, {118, y}), 7)), kWhite);
}

void Question(const Painter& p) {
    Path q;
    q.MoveTo({38, 46});
    q.CubicTo({38, 28}, {50, 18}, {64, 18});
    q.CubicTo({80, 18}, {90, 30}, {90, 44});
    q.CubicTo({90, 58}, {78, 62}, {70, 68});
    q.CubicTo({64, 72}, {64, 76}, {64, 82});
    StrokeWhite(p, q, 15);
    p.Fill(Path().AddCircle({64, 106}, 10), kWhite);
}

// The pencil is laid out flat along y = 64 with its tip at the left, then turned as a whole. The
// turn by -45 degrees takes the tip from (10, 64) to about (26, 102), at the lower left.
void Pencil(const Painter& p) {
    const Affine r = Affine::RotationAbout(-kPi / 4, {64, 64});
    Path pencil;
    pencil.AddRoundedRect(90, 49, 24, 30, 7);                           // eraser
    pencil.AddRoundedRect(38, 49, 46, 30, 3);                           // body
    pencil.AddPath(RoundedPolygon({{33, 49}, {33, 79}, {10, 64}}, 4));  // tip
    p.Fill(pencil.Transformed(r), kWhite);
}

void Trash(const Painter& p) {
    Path bin;
    bin.AddRoundedRect(22, 26, 84, 13, 6.5);
    bin.AddPath(RoundedPolygon({{30, 46}, {98, 46}, {91, 112}, {37, 112}}, 9));
    p.Fill(bin, kWhite);
    p.Fill(p.Stroke(Path().AddRoundedRect(50, 12, 28, 20, 6), 8), kWhite);
    // The slots are cut last, since a later fill over the bin would close them again.
    for (double x : {50.0, 64.0, 78.0}) p.Target().Erase(p.Stroke(Line({x, 60}, {x, 98}), 7));
}

void Search(const Painter& p) {
    StrokeWhite(p, Path().AddCircle({54, 54}, 30), 13);
    // The handle starts about 34 units from the lens centre, inside the ring's band of 23.5 to
    // 36.5. Its round end therefore joins the ring without reaching into the lens.
    StrokeWhite(p, Line({78, 78}, {106, 106}), 17);
}

void Plus(const Painter& p) {
    StrokeWhite(p, Line({64, 24}, {64, 104}), 17);
    StrokeWhite(p, Line({24, 64}, {104, 64}), 17);
}

std::vector<Vec2> StarPoints(Vec2 c, double outer, double inner) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        // Even points take the outer radius and odd ones the inner, 36 degrees apart, starting
        // straight up. For Star, i = 0 gives (64, 14) and i = 1 about (78, 49).
        const double a = -kPi / 2 + i * kPi / 5, r = i % 2 == 0 ? outer : inner;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return pts;
}

void Star(const Painter& p) { p.Fill(RoundedPolygon(StarPoints({64, 68}, 54, 24), 6), kWhite); }

void Trophy(const Painter& p) {
    Path cup;
    cup.MoveTo({32, 18}).LineTo({96, 18}).LineTo({96, 40});
    cup.CubicTo({96, 62}, {82, 78}, {64, 78});
    cup.CubicTo({46, 78}, {32, 62}, {32, 40});
    cup.Close();
    cup.AddRoundedRect(56, 74, 16, 22, 3);
    cup.AddRoundedRect(36, 94, 56, 16, 6);
    p.Fill(cup, kWhite);
    // s mirrors the handle about x = 64: the upper ends sit on the cup's sides at x = 32 and x =
    // 96.
    for (int s : {-1, 1}) {
        Path handle;
        handle.MoveTo({64 + s * 32.0, 30}).CubicTo({64 + s * 52.0, 30}, {64 + s * 52.0, 58}, {64 + s * 26.0, 62});
        StrokeWhite(p, handle, 9);
    }
}

// A seedling: a stem from the ground and two leaves, for a start that is still growing.
void Sprout(const Painter& p) {
    Path stem;
    stem.MoveTo({64, 110}).CubicTo({64, 92}, {62, 76}, {64, 58});
    StrokeWhite(p, stem, 10);
    StrokeWhite(p, Line({36, 112}, {92, 112}), 9);
    Path leaves;
    // The opposite tilts bring each leaf's inner end to the top of the stem near (64, 58). For the
    // left one, 44 + 25 cos 30° is about 65.7 and 50 + 25 sin 30° is 62.5.
    leaves.AddEllipse({44, 50}, 25, 12, kPi / 6);
    leaves.AddEllipse({86, 40}, 28, 14, -kPi / 5);
    p.Fill(leaves, kWhite);
}

// A page with its top right corner folded down and three lines of text: a document to keep or print.
void Document(const Painter& p) {
    p.Fill(RoundedPolygon({{30, 14}, {78, 14}, {100, 36}, {100, 114}, {30, 114}}, 8), kWhite);
    // The fold: cut out, then drawn as a small triangle of its own with a gap around it.
    p.Target().Erase(p.Shape(Path().MoveTo({72, 10}).LineTo({104, 10}).LineTo({104, 42}).Close()));
    p.Fill(RoundedPolygon({{78, 14}, {78, 36}, {100, 36}}, 3), kWhite);
    // These cuts follow the fold's left and lower sides. The first covers x 71.5 to 76.5 and so
    // stays clear of the fold, which begins at 78.
    p.Target().Erase(p.Stroke(Line({74, 14}, {74, 40}), 5));
    p.Target().Erase(p.Stroke(Line({74, 40}, {100, 40}), 5));
    // The exact comparison with 94.0 works because y is copied unchanged from the list. It makes
    // the last line of text shorter.
    for (double y : {58.0, 76.0, 94.0}) p.Target().Erase(p.Stroke(Line({46, y}, {y == 94.0 ? 70.0 : 84.0, y}), 8));
}

struct Entry {
    const char* name;
    void (*draw)(const Painter&);
};

const Entry kIcons[] = {
    {"icon_back", Back},
    {"icon_check", Check},
    {"icon_cross", Cross},
    {"icon_equals", Equals},
    {"icon_not_equals", NotEquals},
    {"icon_play", Play},
    {"icon_gear", Gear},
    {"icon_chart", Chart},
    {"icon_person", Person},
    {"icon_people", People},
    {"icon_bluetooth", Bluetooth},
    {"icon_globe", Globe},
    {"icon_question", Question},
    {"icon_pencil", Pencil},
    {"icon_trash", Trash},
    {"icon_search", Search},
    {"icon_plus", Plus},
    {"icon_star", Star},
    {"icon_trophy", Trophy},
    {"icon_document", Document},
    {"icon_sprout", Sprout},
};

// Layers go from back to front: blurred shadow, disc, rim, sign, badge shadow, badge, badge sign.
void Mark(const Painter& p, Colour disc, bool same) {
    const Path circle = Path().AddCircle({128, 128}, 112);
    p.Fill(p.Shift(p.Blur(p.Shape(circle), 6), 0, 6), Colour::Hex(0x000000, 0.22f));
    p.Fill(circle, p.Radial({104, 96}, 150, 150, disc.Lighter(0.12f), disc.Darker(0.1f)));
    p.Fill(p.Stroke(circle, 8), disc.Darker(0.18f));
    // The scaling applies first, then the move, so the sign's centre (64, 64) lands at (127.6,
    // 123.6), close to the disc's centre.
    const Painter big = p.Transformed(Affine::Translate(38, 34) * Affine::Scaling(1.4, 1.4));
    if (same)
        Check(big);
    else
        Cross(big);
    // The badge repeats the answer button's sign, so mark and button read as one idea.
    const Path badge = Path().AddCircle({204, 204}, 44);
    p.Fill(p.Shift(p.Blur(p.Shape(badge), 4), 0, 4), Colour::Hex(0x000000, 0.2f));
    p.Fill(badge, kWhite);
    // Half size turns the 128-unit box into 64 units, and starting at 204 - 32 = 172 centres it on
    // the badge.
    IconPainter::DrawEquals(p.Transformed(Affine::Translate(204 - 32, 204 - 32) * Affine::Scaling(0.5, 0.5)), !same,
                            disc.Darker(0.1f));
}

}  // namespace

const std::vector<std::string>& IconPainter::Names() {
    // Built from kIcons on the first call and kept for the rest of the run, so the returned
    // reference stays valid.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Entry& e : kIcons) n.emplace_back(e.name);
        return n;
    }();
    return names;
}

// Compares the name with each row in turn; an unknown name paints nothing.
bool IconPainter::Draw(const Painter& p, const std::string& name) {
    for (const Entry& e : kIcons)
        if (name == e.name) {
            e.draw(p);
            return true;
        }
    return false;
}

// The colour is a parameter because Mark draws this sign in a darkened disc colour on its white
// badge.
void IconPainter::DrawEquals(const Painter& p, bool crossed, Colour c) {
    p.Fill(p.Stroke(Line({28, 48}, {100, 48}), 16), c);
    p.Fill(p.Stroke(Line({28, 82}, {100, 82}), 16), c);
    if (crossed) p.Fill(p.Stroke(Line({84, 20}, {44, 110}), 15), c);
}

void IconPainter::DrawSameMark(const Painter& p) { Mark(p, palette::kGreen, true); }
void IconPainter::DrawDifferentMark(const Painter& p) { Mark(p, palette::kOrange, false); }

void IconPainter::DrawKey(const Painter& p, char letter) {
    const Path cap = Path().AddRoundedRect(8, 8, 112, 112, 20);
    // The cap's own shape, moved down 8 units, forms the key's side. The cap ends at y = 120, so
    // the side ends exactly at 128, the edge of the box.
    p.Fill(p.Shift(p.Shape(cap), 0, 8), Colour::Hex(0x9AA3AD));
    p.Fill(cap, p.Linear({0, 8}, {0, 120}, Colour::Hex(0xFFFFFF), Colour::Hex(0xE4E8EC)));
    p.Fill(p.Stroke(cap, 3), Colour::Hex(0xB8C0C8));
    const Colour ink = Colour::Hex(0x3A4450);
    // Any letter other than 'A' is drawn as an S.
    if (letter == 'A') {
        p.Fill(p.Stroke(OpenLine({{36, 98}, {64, 28}, {92, 98}}), 12), ink);
        p.Fill(p.Stroke(Line({46, 74}, {82, 74}), 11), ink);
    } else {
        Path s;
        s.MoveTo({88, 42});
        s.CubicTo({84, 30}, {74, 26}, {64, 26});
        s.CubicTo({48, 26}, {38, 36}, {38, 46});
        s.CubicTo({38, 62}, {56, 64}, {64, 66});
        s.CubicTo({76, 68}, {90, 72}, {90, 84});
        s.CubicTo({90, 96}, {78, 102}, {64, 102});
        s.CubicTo({52, 102}, {42, 96}, {38, 86});
        p.Fill(p.Stroke(s, 12), ink);
    }
}

}  // namespace assetgen
