// Every feature a generated face can vary in, and the natural colours they take.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "colour.hpp"
#include "geometry.hpp"

namespace assetgen {

enum class Age { Child, Adult, Elder };
enum class HeadShape { Round, Oval, Square, Heart, Long };
enum class HairStyle {
    Bald,
    BaldSides,
    Buzz,
    Short,
    SidePart,
    Curly,
    Afro,
    Long,
    LongWavy,
    Bob,
    Bun,
    Ponytail,
    Pigtails,
    Spiky
};
enum class BrowShape { Straight, Arched, Angled, Soft };
enum class NoseShape { Button, Round, Long, Wide };
enum class MouthShape { Smile, Grin, Lips };
enum class Glasses { None, Round, Square, Oval };
enum class FacialHair { None, Moustache, Beard, Goatee, Stubble };
enum class Earrings { None, Studs, Hoops };
enum class Hat { None, Beanie, Cap, Sunhat };
enum class Neckline { Crew, VNeck, Collar, Turtleneck, Hoodie };

struct FaceParams {
    std::string name;        // resource name, stable forever: players' records store it
    std::uint64_t seed = 1;  // freckle and texture placement

    Age age = Age::Adult;
    HeadShape shape = HeadShape::Oval;
    double widthScale = 1.0;  // head width relative to the shape's own
    Colour skin;
    Colour background;

    HairStyle hair = HairStyle::Short;
    Colour hairColour;
    BrowShape brow = BrowShape::Soft;
    double browThickness = 1.0;
    double browLift = 0.0;  // design units upwards

    Colour eyeColour;
    double eyeSpacing = 0.0;  // design units added to each eye's distance from the middle
    double eyeSize = 1.0;
    bool lashes = false;

    NoseShape nose = NoseShape::Button;
    double noseSize = 1.0;
    MouthShape mouth = MouthShape::Smile;
    double mouthWidth = 1.0;
    double earSize = 1.0;

    Glasses glasses = Glasses::None;
    Colour glassesColour;
    FacialHair facialHair = FacialHair::None;
    Earrings earrings = Earrings::None;
    Colour earringColour;
    Hat hat = Hat::None;
    Colour hatColour;
    Neckline neckline = Neckline::Crew;
    Colour clothing;
    Colour clothingAccent;

    bool freckles = false;
    std::optional<Vec2> mole;  // offset from the point between the eyes, design units
};

// Names of the visible features in which two faces differ (empty for the same face).
std::vector<std::string> DifferingFeatures(const FaceParams& a, const FaceParams& b);

namespace skin {
constexpr Colour kPorcelain = Colour::Hex(0xF9DFCF);
constexpr Colour kLight = Colour::Hex(0xF3C9A8);
constexpr Colour kWarmLight = Colour::Hex(0xEAB78F);
constexpr Colour kTan = Colour::Hex(0xD69E6E);
constexpr Colour kMedium = Colour::Hex(0xBD8254);
constexpr Colour kBrown = Colour::Hex(0x9C623B);
constexpr Colour kDark = Colour::Hex(0x7A472B);
constexpr Colour kDeep = Colour::Hex(0x5C3522);
}  // namespace skin

namespace hair {
constexpr Colour kBlack = Colour::Hex(0x2B2421);
constexpr Colour kDarkBrown = Colour::Hex(0x4B3023);
constexpr Colour kBrown = Colour::Hex(0x7A4B2E);
constexpr Colour kAuburn = Colour::Hex(0x933F22);
constexpr Colour kGinger = Colour::Hex(0xC9672F);
constexpr Colour kBlonde = Colour::Hex(0xDDB56C);
constexpr Colour kLightBlonde = Colour::Hex(0xEED49A);
constexpr Colour kSaltPepper = Colour::Hex(0x77726D);
constexpr Colour kGrey = Colour::Hex(0xA9A6A2);
constexpr Colour kWhite = Colour::Hex(0xE9E6E1);
}  // namespace hair

namespace eyes {
constexpr Colour kDarkBrown = Colour::Hex(0x3E2616);
constexpr Colour kBrown = Colour::Hex(0x6B4221);
constexpr Colour kHazel = Colour::Hex(0x8C6B2F);
constexpr Colour kGreen = Colour::Hex(0x4F8A57);
constexpr Colour kBlue = Colour::Hex(0x3F82C4);
constexpr Colour kGrey = Colour::Hex(0x7A93A6);
}  // namespace eyes

}  // namespace assetgen
