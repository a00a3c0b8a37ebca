// Comparison of face parameters, feature by feature.
#include "face_params.hpp"

namespace assetgen {

namespace {

// Compares two faces through a fixed series of checks, each adding one feature name when its
// fields differ, so the names come out in check order and equal faces give an empty list. Fields
// that shape the same feature share a check and yield one name. The face's name and seed take no
// part.
bool Same(const Colour& a, const Colour& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

std::vector<std::string> DifferingFeatures(const FaceParams& a, const FaceParams& b) {
    std::vector<std::string> out;
    auto check = [&out](bool differs, const char* feature) {
        if (differs) out.emplace_back(feature);
    };
    check(a.age != b.age, "age");
    check(a.shape != b.shape || a.widthScale != b.widthScale, "head shape");
    check(!Same(a.skin, b.skin), "skin");
    check(!Same(a.background, b.background), "background");
    check(a.hair != b.hair, "hair style");
    check(!Same(a.hairColour, b.hairColour), "hair colour");
    check(a.brow != b.brow || a.browThickness != b.browThickness || a.browLift != b.browLift, "eyebrows");
    check(!Same(a.eyeColour, b.eyeColour), "eye colour");
    check(a.eyeSpacing != b.eyeSpacing, "eye spacing");
    check(a.eyeSize != b.eyeSize, "eye size");
    check(a.lashes != b.lashes, "lashes");
    check(a.nose != b.nose || a.noseSize != b.noseSize, "nose");
    check(a.mouth != b.mouth || a.mouthWidth != b.mouthWidth, "mouth");
    check(a.earSize != b.earSize, "ears");
    // An accessory's colour counts only when it is worn, so two faces without glasses match
    // whatever their glassesColour holds. Testing a alone is enough: if b differs, the first half
    // is already true.
    check(a.glasses != b.glasses || (a.glasses != Glasses::None && !Same(a.glassesColour, b.glassesColour)), "glasses");
    check(a.facialHair != b.facialHair, "facial hair");
    check(a.earrings != b.earrings || (a.earrings != Earrings::None && !Same(a.earringColour, b.earringColour)), "earrings");
    check(a.hat != b.hat || (a.hat != Hat::None && !Same(a.hatColour, b.hatColour)), "hat");
    check(a.neckline != b.neckline || !Same(a.clothing, b.clothing) || !Same(a.clothingAccent, b.clothingAccent), "clothing");
    check(a.freckles != b.freckles, "freckles");
    // The presence test comes first, so b.mole is known to exist when it is dereferenced.
    check(a.mole.has_value() != b.mole.has_value() || (a.mole && (a.mole->x != b.mole->x || a.mole->y != b.mole->y)), "mole");
    return out;
}

}  // namespace assetgen
