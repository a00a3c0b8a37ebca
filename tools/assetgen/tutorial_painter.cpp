// Tutorial pages: a face, then the same or another face with the answer's mark, and the
// two answer buttons with their keys. Faces come from the stage 1 portraits.
#include "tutorial_painter.hpp"

#include "face_painter.hpp"
#include "face_stages.hpp"
#include "icon_painter.hpp"

namespace assetgen {

namespace {

// Composes the three tutorial pages from face cards, an arrow, answer marks, buttons and keys.
// Draw picks a page by index, and the page function lays out its boxes for a portrait or landscape
// canvas. Later fills cover earlier ones, so the background comes first, shadows go under their
// shapes, and marks go on top. Parts with their own design units are placed through a translated
// and scaled painter.
struct Box {
    double x, y, w, h;
};

void Background(Canvas& c) {
    Painter p(c);
    p.Fill(Mask::Full(c.Width(), c.Height()),
           p.Linear({0, 0}, {0, static_cast<double>(c.Height())}, Colour::Hex(0xF3F8FC), Colour::Hex(0xE2EDF6)));
}

// Blurs the shape's coverage and moves it down by dy. Call it before filling the shape itself,
// which then hides all but the soft rim.
void SoftShadow(const Painter& p, const Path& shape, double blur, double dy, float alpha) {
    p.Fill(p.Shift(p.Blur(p.Shape(shape), blur), 0, dy), Colour::Hex(0x1D3550, alpha));
}

// A face on a white card with rounded corners.
void FaceCard(Canvas& c, Box b, const FaceParams& face) {
    Painter p(c);
    const double frame = 14;
    const Path card = Path().AddRoundedRect(b.x - frame, b.y - frame, b.w + 2 * frame, b.h + 2 * frame, 40);
    SoftShadow(p, card, 14, 12, 0.2f);
    p.Fill(card, palette::kWhite);
    // The face gets its own canvas so that rounding its corners erases face pixels without cutting
    // into the card beneath.
    Canvas pic(static_cast<int>(b.w), static_cast<int>(b.h));
    // Faces are drawn in 512 x 512 units, so a 540 pixel box uses a scale of about 1.05.
    FacePainter(face).Draw(Painter(pic, Affine::Scaling(b.w / 512.0, b.h / 512.0)));
    Painter pp(pic);
    const Mask keep = pp.Shape(Path().AddRoundedRect(0, 0, b.w, b.h, 28));
    // Full coverage minus the rounded rectangle leaves the four corners, which are what gets
    // erased.
    pic.Erase(Subtract(Mask::Full(pic.Width(), pic.Height()), keep));
    c.Draw(pic, b.x, b.y, 1.0);
}

void Arrow(const Painter& p, Vec2 from, Vec2 to) {
    const Colour ink = Colour::Hex(0x8AA4BE);
    const Vec2 d = Normalized(to - from), n = Perp(d);
    // The shaft stops 10 units short of the tip, so its round cap stays within the head's strokes.
    p.Fill(p.Stroke(Path().MoveTo(from).LineTo(to - d * 10), 24), ink);
    Path head;
    // The head is an open chevron whose arms reach 56 units back and 50 to each side of the axis.
    head.MoveTo(to - d * 56 + n * 50).LineTo(to).LineTo(to - d * 56 - n * 50);
    p.Fill(p.Stroke(head, 24), ink);
}

void ComparePage(Canvas& c, bool same) {
    Background(c);
    const std::vector<FaceParams> faces = StageFaces(1);
    // Both pages share the first face, so the second one makes the difference. The indices need at
    // least nine faces in stage 1.
    const FaceParams& first = faces[2];
    const FaceParams& second = same ? faces[2] : faces[8];
    const bool portrait = c.Height() > c.Width();
    const double s = portrait ? 540 : 440;
    Box a{}, b{};
    Vec2 from{}, to{};
    // The arrow has to fit between the cards. In portrait the first card ends at 110 + 540 + 14 =
    // 664 and the second begins at 950 - 14 = 936, leaving room for the arrow from 712 to 890.
    if (portrait) {
        a = {(c.Width() - s) / 2, 110, s, s};
        b = {(c.Width() - s) / 2, 950, s, s};
        from = {c.Width() / 2.0, 712};
        to = {c.Width() / 2.0, 890};
    } else {
        a = {150, 200, s, s};
        b = {c.Width() - 150 - s, 200, s, s};
        from = {a.x + s + 70, a.y + s / 2};
        to = {b.x - 70, b.y + s / 2};
    }
    FaceCard(c, a, first);
    FaceCard(c, b, second);
    Painter p(c);
    Arrow(p, from, to);
    const double markSize = 250;
    // Scaling applies first, then the move. The mark's top left corner lies 155 pixels inside the
    // face's bottom right corner, so the 250 pixel mark sticks out by 95 on both axes.
    const Painter mark = p.Transformed(Affine::Translate(b.x + s - markSize * 0.62, b.y + s - markSize * 0.62) *
                                       Affine::Scaling(markSize / 256, markSize / 256));
    if (same)
        IconPainter::DrawSameMark(mark);
    else
        IconPainter::DrawDifferentMark(mark);
}

void AnswerButton(const Painter& p, Box b, Colour colour, bool crossed) {
    const double r = std::min(b.w, b.h) * 0.24;
    const Path face = Path().AddRoundedRect(b.x, b.y, b.w, b.h, r);
    SoftShadow(p, face, 12, 16, 0.22f);
    // A darker copy 12 units lower shows below the face as the button's thick edge, so it must be
    // filled before the face.
    p.Fill(p.Shift(p.Shape(face), 0, 12), colour.Darker(0.28f));
    p.Fill(face, p.Linear({0, b.y}, {0, b.y + b.h}, colour.Lighter(0.12f), colour.Darker(0.06f)));
    // The icon takes 70% of the shorter side and is centred: a 360 x 250 button gets a 175 unit
    // icon, inset 92.5 horizontally and 37.5 vertically.
    const double icon = std::min(b.w, b.h) * 0.7;
    IconPainter::DrawEquals(p.Transformed(Affine::Translate(b.x + (b.w - icon) / 2, b.y + (b.h - icon) / 2) *
                                          Affine::Scaling(icon / 128, icon / 128)),
                            crossed, palette::kWhite);
}

void Key(const Painter& p, Vec2 centre, double size, char letter) {
    // Turns the centre into a top left corner, as the key is laid out in a 128 unit square from
    // the origin.
    IconPainter::DrawKey(p.Transformed(Affine::Translate(centre.x - size / 2, centre.y - size / 2) *
                                       Affine::Scaling(size / 128, size / 128)),
                         letter);
}

void ButtonsPage(Canvas& c) {
    Background(c);
    Painter p(c);
    const bool portrait = c.Height() > c.Width();
    Box same{}, different{};
    double keySize = 0, keyY = 0;
    if (portrait) {
        same = {70, 560, 360, 250};
        different = {c.Width() - 70 - 360.0, 560, 360, 250};
        keySize = 150;
        keyY = 1000;
    } else {
        same = {220, 230, 520, 290};
        different = {c.Width() - 220 - 520.0, 230, 520, 290};
        keySize = 160;
        keyY = 690;
    }
    AnswerButton(p, same, palette::kBlue, false);
    AnswerButton(p, different, palette::kOrange, true);
    // Dotted links tie each key to its button.
    for (const Box& b : {same, different}) {
        const double x = b.x + b.w / 2;
        Path dots;
        // Gaps are kept at both ends. In portrait the dots run from 560 + 250 + 44 = 854 up to the
        // limit 1000 - 75 - 14 = 911, giving dots at 854, 880 and 906.
        for (double y = b.y + b.h + 44; y < keyY - keySize / 2 - 14; y += 26) dots.AddCircle({x, y}, 5);
        p.Fill(dots, Colour::Hex(0x9DB2C6));
    }
    Key(p, {same.x + same.w / 2, keyY}, keySize, 'A');
    Key(p, {different.x + different.w / 2, keyY}, keySize, 'S');
}

}  // namespace

const std::vector<std::string>& TutorialPainter::Names() {
    // The order must match the cases in Draw, since a name's index is its page number.
    static const std::vector<std::string> names = {"tutorial_1_same", "tutorial_2_different", "tutorial_3_buttons"};
    return names;
}

bool TutorialPainter::Draw(Canvas& canvas, std::size_t page) {
    switch (page) {
        case 0: ComparePage(canvas, true); return true;
        case 1: ComparePage(canvas, false); return true;
        case 2: ButtonsPage(canvas); return true;
        // An unknown page leaves the canvas untouched and returns false, so a caller can detect
        // the end of the pages.
        default: return false;
    }
}

}  // namespace assetgen
