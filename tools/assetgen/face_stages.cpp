// Stage tables. Stage 1's faces differ in almost everything; each later stage shares more
// (skin, shape, hair, clothes) until stage 6's faces differ only in one or two small
// features. Names are stored in players' records and never change.
#include "face_stages.hpp"

#include <cstdio>

namespace assetgen {

namespace {

namespace bg {
// Builds the faces of stages 1 to 6 as lists of FaceParams. StageFaces picks a builder by stage
// number, then numbers what it returns, so a face's place in its list decides its name and seed.
// Each builder starts from Base, which fills in the colours, and changes fields on top: stage 1
// writes its faces out one by one, stages 2 to 4 turn table rows into faces, and stages 5 and 6
// copy one finished face and edit the copies. Reordering or inserting entries therefore moves
// existing names to other faces.
constexpr Colour kSky = Colour::Hex(0xCFE7F6);
constexpr Colour kYellow = Colour::Hex(0xF8F2C4);
constexpr Colour kOrange = Colour::Hex(0xF8E2B8);
constexpr Colour kGreen = Colour::Hex(0xC9EBDD);
constexpr Colour kPurple = Colour::Hex(0xF1DDE8);
constexpr Colour kBlue = Colour::Hex(0xCADDEF);
constexpr Colour kVermillion = Colour::Hex(0xF6D8C6);
constexpr Colour kMint = Colour::Hex(0xDDEFE3);
constexpr Colour kLilac = Colour::Hex(0xE3DEF2);
constexpr Colour kSand = Colour::Hex(0xEFE6D6);
}  // namespace bg

// Changing one of these recolours each face that uses it. kGold, kFrameBlack and kOffWhite are
// also defaults in Base, so they reach faces whose builder never mentions them.
constexpr Colour kGold = Colour::Hex(0xE0B443);
constexpr Colour kSilver = Colour::Hex(0xC9CED6);
constexpr Colour kPearl = Colour::Hex(0xF4EFE6);
constexpr Colour kFrameBlack = Colour::Hex(0x2D2A2A);
constexpr Colour kFrameBrown = Colour::Hex(0x6B3F22);
constexpr Colour kFrameRed = Colour::Hex(0xB23A3A);
constexpr Colour kNavy = Colour::Hex(0x2F4A6E);
constexpr Colour kOffWhite = Colour::Hex(0xF6F3EC);
constexpr Colour kStraw = Colour::Hex(0xE6C77E);

// Sets every colour field, even those of glasses, earrings and a hat the face may not wear, so a
// builder can switch an accessory on without choosing its colour. The other fields keep the
// FaceParams defaults, such as Adult, Oval, Short hair, Smile and scales of 1.0.
FaceParams Base(Colour skin, Colour hairColour, Colour eyeColour) {
    FaceParams f;
    f.skin = skin;
    f.hairColour = hairColour;
    f.eyeColour = eyeColour;
    f.background = bg::kSky;
    f.clothing = palette::kBlue;
    f.clothingAccent = kOffWhite;
    f.glassesColour = kFrameBlack;
    f.earringColour = kGold;
    f.hatColour = palette::kOrange;
    return f;
}

// Each block has its own f, fresh from Base, so no setting carries over from one face to the next.
// The order of the push_back calls is the numbering: the first block becomes face_1_01 and the
// last face_1_10.
std::vector<FaceParams> Stage1() {
    std::vector<FaceParams> s;
    {
        FaceParams f = Base(skin::kPorcelain, hair::kBlonde, eyes::kBlue);
        // Age varies in this stage only, with two children and two elders; the later builders
        // leave it at Adult.
        f.age = Age::Child;
        f.shape = HeadShape::Round;
        f.hair = HairStyle::Pigtails;
        f.lashes = true;
        f.mouth = MouthShape::Grin;
        f.freckles = true;
        f.clothing = palette::kYellow;
        f.background = bg::kSky;
        f.brow = BrowShape::Soft;
        f.browThickness = 0.8;
        s.push_back(f);
    }
    {
        FaceParams f = Base(skin::kDark, hair::kWhite, eyes::kDarkBrown);
        f.age = Age::Elder;
        f.shape = HeadShape::Square;
        f.hair = HairStyle::BaldSides;
        f.facialHair = FacialHair::Beard;
        f.glasses = Glasses::Round;
        // Replaces the black frames that Base supplies. The colour matters to DifferingFeatures
        // because glasses is not None here.
        f.glassesColour = kGold;
        f.neckline = Neckline::Collar;
        f.clothing = palette::kSky;
        f.background = bg::kOrange;
        f.brow = BrowShape::Straight;
        f.browThickness = 1.1;
        f.nose = NoseShape::Wide;
        s.push_back(f);
    }
    {
        FaceParams f = Base(skin::kBrown, hair::kBlack, eyes::kDarkBrown);
        f.shape = HeadShape::Heart;
        f.hair = HairStyle::Afro;
        f.earrings = Earrings::Hoops;
        f.lashes = true;
        f.mouth = MouthShape::Lips;
        f.neckline = Neckline::VNeck;
        f.clothing = palette::kOrange;
        f.clothingAccent = Colour::Hex(0xC98A00);
        f.background = bg::kGreen;
        f.brow = BrowShape::Arched;
        f.browThickness = 0.85;
        s.push_back(f);
    }
    {
        FaceParams f = Base(skin::kWarmLight, hair::kDarkBrown, eyes::kBrown);
        f.shape = HeadShape::Oval;
        f.hair = HairStyle::SidePart;
        f.glasses = Glasses::Square;
        f.neckline = Neckline::Hoodie;
        f.clothing = palette::kGreen;
        f.clothingAccent = kOffWhite;
        f.background = bg::kYellow;
        f.brow = BrowShape::Straight;
        f.browThickness = 1.15;
        f.nose = NoseShape::Long;
        s.push_back(f);
    }
    {
        FaceParams f = Base(skin::kLight, hair::kGrey, eyes::kGrey);
        f.age = Age::Elder;
        f.shape = HeadShape::Round;
        f.hair = HairStyle::Bun;
        f.glasses = Glasses::Oval;
        f.glassesColour = kFrameRed;
        f.earrings = Earrings::Studs;
        f.earringColour = kPearl;
        f.mouth = MouthShape::Lips;
        f.neckline = Neckline::VNeck;
        f.clothing = palette::kPurple;
        f.clothingAccent = kOffWhite;
        f.background = bg::kBlue;
        f.brow = BrowShape::Arched;
        f.browThickness = 0.8;
        f.lashes = true;
        s.push_back(f);
    }
    {
        FaceParams f = Base(skin::kDeep, hair::kBlack, eyes::kDarkBrown);
        // The brow fields are left alone here, so this child has the default Soft brow at
        // thickness 1.0, while the first child's is thinned to 0.8.
        f.age = Age::Child;
        f.shape = HeadShape::Round;
        f.hair = HairStyle::Curly;
        f.mouth = MouthShape::Grin;
        f.clothing = palette::kVermillion;
        f.background = bg::kYellow;
        f.nose = NoseShape::Round;
        s.push_back(f);
    }
    {
        FaceParams f = Base(skin::kMedium, hair::kBlack, eyes::kBrown);
        f.shape = HeadShape::Long;
        f.hair = HairStyle::Bald;
        f.facialHair = FacialHair::Goatee;
        f.neckline = Neckline::Collar;
        f.clothing = kNavy;
        f.clothingAccent = kOffWhite;
        f.background = bg::kPurple;
        f.brow = BrowShape::Angled;
        f.browThickness = 1.2;
        // The only ear size in this stage that departs from 1.0; ears vary again only in stage 6.
        f.earSize = 1.1;
        s.push_back(f);
    }
    {
        FaceParams f = Base(skin::kPorcelain, hair::kGinger, eyes::kGreen);
        f.shape = HeadShape::Oval;
        f.hair = HairStyle::LongWavy;
        f.freckles = true;
        f.mouth = MouthShape::Lips;
        f.neckline = Neckline::Turtleneck;
        f.clothing = palette::kGreen;
        f.background = bg::kLilac;
        f.lashes = true;
        f.brow = BrowShape::Arched;
        f.browThickness = 0.85;
        s.push_back(f);
    }
    {
        FaceParams f = Base(skin::kTan, hair::kBlack, eyes::kDarkBrown);
        f.shape = HeadShape::Square;
        f.hair = HairStyle::Short;
        // Hats occur only on this face and the next. The hair style is still set, and
        // DifferingFeatures compares it separately from the hat.
        f.hat = Hat::Beanie;
        f.hatColour = palette::kOrange;
        f.clothingAccent = kOffWhite;
        f.facialHair = FacialHair::Moustache;
        f.clothing = palette::kBlue;
        f.background = bg::kMint;
        f.brow = BrowShape::Straight;
        f.browThickness = 1.2;
        s.push_back(f);
    }
    {
        FaceParams f = Base(skin::kMedium, hair::kBrown, eyes::kHazel);
        f.shape = HeadShape::Heart;
        f.hair = HairStyle::Bob;
        f.hat = Hat::Sunhat;
        f.hatColour = kStraw;
        f.clothingAccent = palette::kVermillion;
        f.earrings = Earrings::Studs;
        f.earringColour = kSilver;
        f.mouth = MouthShape::Grin;
        f.clothing = palette::kSky;
        f.neckline = Neckline::VNeck;
        f.background = bg::kVermillion;
        f.lashes = true;
        f.brow = BrowShape::Soft;
        f.browThickness = 0.85;
        s.push_back(f);
    }
    return s;
}

// Adults of every kind on one background: hair, skin and accessories all change.
std::vector<FaceParams> Stage2() {
    // Rows are filled by position, so the field order here must match the columns below. Swapping
    // two enum columns fails to compile, but swapping two Colour columns, such as hairColour and
    // eyes, compiles and silently changes the faces.
    struct Row {
        Colour skin;
        HairStyle hair;
        Colour hairColour;
        Colour eyes;
        Glasses glasses;
        FacialHair facialHair;
        Earrings earrings;
        Neckline neckline;
        Colour clothing;
        MouthShape mouth;
        bool lashes;
        HeadShape shape;
    };
    const Row rows[] = {
        {skin::kLight, HairStyle::Short, hair::kBrown, eyes::kBlue, Glasses::None, FacialHair::None, Earrings::None,
         Neckline::Crew, palette::kBlue, MouthShape::Smile, false, HeadShape::Oval},
        {skin::kDark, HairStyle::Buzz, hair::kBlack, eyes::kDarkBrown, Glasses::Square, FacialHair::Moustache, Earrings::None,
         Neckline::Collar, palette::kGreen, MouthShape::Smile, false, HeadShape::Square},
        {skin::kTan, HairStyle::Long, hair::kBlack, eyes::kBrown, Glasses::None, FacialHair::None, Earrings::Studs,
         Neckline::VNeck, palette::kOrange, MouthShape::Lips, true, HeadShape::Heart},
        {skin::kPorcelain, HairStyle::Bob, hair::kBlonde, eyes::kBlue, Glasses::Round, FacialHair::None, Earrings::None,
         Neckline::Turtleneck, palette::kPurple, MouthShape::Smile, true, HeadShape::Round},
        {skin::kMedium, HairStyle::SidePart, hair::kDarkBrown, eyes::kHazel, Glasses::None, FacialHair::Beard, Earrings::None,
         Neckline::Hoodie, palette::kVermillion, MouthShape::Smile, false, HeadShape::Oval},
        {skin::kBrown, HairStyle::Bun, hair::kBlack, eyes::kDarkBrown, Glasses::None, FacialHair::None, Earrings::Hoops,
         Neckline::Crew, palette::kSky, MouthShape::Lips, true, HeadShape::Oval},
        {skin::kWarmLight, HairStyle::Curly, hair::kAuburn, eyes::kGreen, Glasses::None, FacialHair::None, Earrings::None,
         Neckline::Collar, palette::kYellow, MouthShape::Grin, false, HeadShape::Round},
        {skin::kDeep, HairStyle::Bald, hair::kBlack, eyes::kDarkBrown, Glasses::Square, FacialHair::Stubble, Earrings::None,
         Neckline::VNeck, kNavy, MouthShape::Smile, false, HeadShape::Long},
        {skin::kLight, HairStyle::Ponytail, hair::kGinger, eyes::kGreen, Glasses::None, FacialHair::None, Earrings::None,
         Neckline::Crew, palette::kGreen, MouthShape::Grin, true, HeadShape::Heart},
        {skin::kTan, HairStyle::Short, hair::kSaltPepper, eyes::kBrown, Glasses::Oval, FacialHair::Moustache, Earrings::None,
         Neckline::Collar, palette::kSky, MouthShape::Smile, false, HeadShape::Square},
    };
    std::vector<FaceParams> s;
    // Row order becomes face order, so the first row ends up as face_2_01. Fields without a
    // column, such as age, nose and hat, keep their defaults in all ten faces.
    for (const Row& r : rows) {
        FaceParams f = Base(r.skin, r.hair == HairStyle::Bald ? hair::kBlack : r.hairColour, r.eyes);
        f.hair = r.hair;
        f.hairColour = r.hairColour;
        f.glasses = r.glasses;
        f.facialHair = r.facialHair;
        f.earrings = r.earrings;
        f.neckline = r.neckline;
        f.clothing = r.clothing;
        f.mouth = r.mouth;
        f.lashes = r.lashes;
        f.shape = r.shape;
        // One background for the whole stage, so it gives no clue to who is who.
        f.background = bg::kSand;
        // The brow follows the lashes flag and has no column of its own. Rows without lashes keep
        // the default Soft brow at thickness 1.0, so two rows that differ in lashes also differ in
        // eyebrows.
        if (r.lashes) {
            f.brow = BrowShape::Arched;
            f.browThickness = 0.85;
        }
        // Derives the accent from the row's own clothing colour, so it stays a shade of it if the
        // table changes. The other necklines keep Base's off-white.
        if (r.neckline == Neckline::VNeck) f.clothingAccent = r.clothing.Darker(0.15f);
        s.push_back(f);
    }
    s[1].clothingAccent = kOffWhite;
    s[4].clothingAccent = kOffWhite;
    // Must stay after the loop. This row has a VNeck, so the loop has just given it a darkened
    // navy accent, which this line replaces. The index counts from 0: s[7] is the eighth row,
    // face_2_08.
    s[7].clothingAccent = palette::kSky;
    return s;
}

// One skin tone and face shape: hair, glasses, beards, earrings and clothes colour change.
std::vector<FaceParams> Stage3() {
    // There is no column for neckline, eye colour or mouth: the first two are the same for all ten
    // faces, and the mouth follows from lashes.
    struct Row {
        HairStyle hair;
        Colour hairColour;
        Glasses glasses;
        FacialHair facialHair;
        Earrings earrings;
        Colour clothing;
        bool lashes;
    };
    const Row rows[] = {
        {HairStyle::Short, hair::kBlack, Glasses::None, FacialHair::None, Earrings::None, palette::kBlue, false},
        {HairStyle::Long, hair::kBlack, Glasses::None, FacialHair::None, Earrings::Studs, palette::kBlue, true},
        {HairStyle::Bob, hair::kDarkBrown, Glasses::Round, FacialHair::None, Earrings::None, palette::kGreen, true},
        {HairStyle::SidePart, hair::kBlack, Glasses::Square, FacialHair::None, Earrings::None, palette::kGreen, false},
        {HairStyle::Curly, hair::kDarkBrown, Glasses::None, FacialHair::None, Earrings::None, palette::kOrange, false},
        {HairStyle::Bun, hair::kBlack, Glasses::None, FacialHair::None, Earrings::Hoops, palette::kOrange, true},
        {HairStyle::Buzz, hair::kBlack, Glasses::None, FacialHair::Beard, Earrings::None, palette::kBlue, false},
        {HairStyle::Ponytail, hair::kDarkBrown, Glasses::None, FacialHair::None, Earrings::None, palette::kPurple, true},
        {HairStyle::Short, hair::kGrey, Glasses::Oval, FacialHair::Moustache, Earrings::None, palette::kPurple, false},
        {HairStyle::Long, hair::kDarkBrown, Glasses::None, FacialHair::None, Earrings::None, palette::kGreen, true},
    };
    std::vector<FaceParams> s;
    for (const Row& r : rows) {
        // Skin and eye colour are fixed here for the whole stage; only the hair colour comes from
        // the row.
        FaceParams f = Base(skin::kMedium, r.hairColour, eyes::kBrown);
        f.hair = r.hair;
        f.glasses = r.glasses;
        f.facialHair = r.facialHair;
        f.earrings = r.earrings;
        f.clothing = r.clothing;
        f.lashes = r.lashes;
        f.shape = HeadShape::Oval;
        f.background = bg::kMint;
        // One flag moves three features at once: lashes, brow and mouth. The first two rows show
        // the effect: DifferingFeatures lists hair style, eyebrows, lashes, mouth and earrings for
        // them, though their table entries differ only in hair style, earrings and lashes.
        if (r.lashes) {
            f.brow = BrowShape::Arched;
            f.browThickness = 0.85;
            f.mouth = MouthShape::Lips;
        }
        s.push_back(f);
    }
    return s;
}

// Same skin, face shape and haircut: hair colour, eye colour, glasses, moustache and shirt change.
std::vector<FaceParams> Stage4() {
    // hairColour and eyes are neighbours of the same type, so the compiler can't catch them being
    // swapped in a row.
    struct Row {
        Colour hairColour;
        Colour eyes;
        Glasses glasses;
        FacialHair facialHair;
        Colour clothing;
    };
    // Keep each row distinct, as nothing outside these five columns separates the faces. The first
    // two rows are already as close as can be: they differ in glasses alone.
    const Row rows[] = {
        {hair::kBrown, eyes::kBlue, Glasses::None, FacialHair::None, palette::kBlue},
        {hair::kBrown, eyes::kBlue, Glasses::Round, FacialHair::None, palette::kBlue},
        {hair::kBlack, eyes::kBrown, Glasses::None, FacialHair::None, palette::kBlue},
        {hair::kBlonde, eyes::kGreen, Glasses::None, FacialHair::None, palette::kGreen},
        {hair::kBrown, eyes::kBrown, Glasses::None, FacialHair::Moustache, palette::kGreen},
        {hair::kBlack, eyes::kBlue, Glasses::Square, FacialHair::None, palette::kOrange},
        {hair::kBlonde, eyes::kBlue, Glasses::None, FacialHair::Moustache, palette::kBlue},
        {hair::kGrey, eyes::kGrey, Glasses::Round, FacialHair::None, palette::kOrange},
        {hair::kBlack, eyes::kBrown, Glasses::None, FacialHair::Stubble, palette::kGreen},
        {hair::kBrown, eyes::kGreen, Glasses::Square, FacialHair::None, palette::kOrange},
    };
    std::vector<FaceParams> s;
    for (const Row& r : rows) {
        FaceParams f = Base(skin::kLight, r.hairColour, r.eyes);
        f.hair = HairStyle::Short;
        f.shape = HeadShape::Round;
        f.glasses = r.glasses;
        f.facialHair = r.facialHair;
        f.clothing = r.clothing;
        f.background = bg::kLilac;
        f.brow = BrowShape::Soft;
        s.push_back(f);
    }
    return s;
}

// One woman's look; each face changes one or two features of it.
std::vector<FaceParams> Stage5() {
    FaceParams base = Base(skin::kTan, hair::kDarkBrown, eyes::kBrown);
    base.shape = HeadShape::Heart;
    base.hair = HairStyle::Bob;
    base.lashes = true;
    base.brow = BrowShape::Soft;
    base.browThickness = 0.9;
    base.neckline = Neckline::VNeck;
    base.clothing = palette::kPurple;
    // Same 15 percent darkening as stage 2 gives its V-necks. It is computed from the colour named
    // here, not from base.clothing, so change both lines together.
    base.clothingAccent = palette::kPurple.Darker(0.15f);
    base.background = bg::kYellow;
    base.earringColour = kGold;
    // Ten full copies, edited by index below. s[0] stays untouched as the plain look, face_5_01.
    // The edits reach s[9] and operator[] does no bounds check, so the count must not drop below
    // 10.
    std::vector<FaceParams> s(10, base);
    s[1].glasses = Glasses::Round;
    s[2].earrings = Earrings::Hoops;
    s[3].brow = BrowShape::Angled;
    s[3].mouth = MouthShape::Lips;
    s[4].nose = NoseShape::Round;
    // An offset from the point between the eyes. As y grows downwards, 50 puts the mole below the
    // eye line, with x = 34 taking it off the middle.
    s[4].mole = Vec2{34, 50};
    s[5].glasses = Glasses::Oval;
    // Shape and colour of the glasses count as one feature, so this face differs from s[0] in two:
    // glasses and earrings.
    s[5].glassesColour = kFrameRed;
    s[5].earrings = Earrings::Studs;
    s[6].mouth = MouthShape::Grin;
    s[7].brow = BrowShape::Straight;
    // Brow shape and thickness are reported together as eyebrows, so with the nose this face also
    // stays at two changes.
    s[7].browThickness = 1.15;
    s[7].nose = NoseShape::Long;
    s[8].freckles = true;
    // The same hoops as s[2], which leaves freckles as the only difference between those two
    // faces.
    s[8].earrings = Earrings::Hoops;
    s[9].glasses = Glasses::Square;
    s[9].glassesColour = kFrameBrown;
    s[9].mouth = MouthShape::Lips;
    return s;
}

// One man's face; each differs from the others in one or two small features only.
std::vector<FaceParams> Stage6() {
    FaceParams base = Base(skin::kDark, hair::kBlack, eyes::kDarkBrown);
    base.shape = HeadShape::Square;
    base.hair = HairStyle::Short;
    base.brow = BrowShape::Soft;
    base.neckline = Neckline::Collar;
    base.clothing = palette::kSky;
    base.clothingAccent = kOffWhite;
    base.background = bg::kGreen;
    // As in stage 5, s[0] remains the unedited face and the indices below rely on there being ten
    // copies.
    std::vector<FaceParams> s(10, base);
    s[1].brow = BrowShape::Arched;
    // Added to each eye's distance from the middle, so the eyes sit 12 units further apart in all.
    s[2].eyeSpacing = 6;
    s[3].noseSize = 1.25;
    s[4].mole = Vec2{32, 48};
    s[5].mouthWidth = 1.22;
    s[6].brow = BrowShape::Arched;
    // With the same arched brow as s[1], only the mole tells those two apart. Its negative x puts
    // it on the other side of the face from the mole of s[4].
    s[6].mole = Vec2{-36, 56};
    // A negative value moves the eyes together, here by 10 units in all. Against s[2] each eye
    // shifts by 11 units.
    s[7].eyeSpacing = -5;
    s[7].noseSize = 0.85;
    s[8].browThickness = 1.4;
    s[9].earSize = 1.22;
    // Scales work around 1.0: this mouth is narrower than the base one, while s[5] has a wider one
    // at 1.22.
    s[9].mouthWidth = 0.84;
    return s;
}

}  // namespace

// Names and seeds are assigned here and not in the builders, so whatever a builder put in those
// two fields would be overwritten.
std::vector<FaceParams> StageFaces(int stage) {
    std::vector<FaceParams> faces;
    switch (stage) {
        case 1: faces = Stage1(); break;
        case 2: faces = Stage2(); break;
        case 3: faces = Stage3(); break;
        case 4: faces = Stage4(); break;
        case 5: faces = Stage5(); break;
        case 6: faces = Stage6(); break;
        // A stage outside 1 to 6 gives an empty list, not an error; the loop below then does
        // nothing.
        default: break;
    }
    for (std::size_t i = 0; i < faces.size(); ++i) {
        char name[32];
        // Counts from 1 and pads to two digits, so index 0 of stage 3 becomes face_3_01 and index
        // 9 face_3_10. Players' records store these names, so the format must stay as it is.
        std::snprintf(name, sizeof name, "face_%d_%02zu", stage, i + 1);
        faces[i].name = name;
        // Gives each face its own seed: the third face of stage 2 gets 2003. Seeds of neighbouring
        // stages stay apart as long as no stage holds more than 1000 faces. Since the seed places
        // freckles and texture, moving a face within its list changes those too.
        faces[i].seed = static_cast<std::uint64_t>(stage) * 1000 + i + 1;
    }
    return faces;
}

}  // namespace assetgen
