// fontconfig query: a font whose charset holds Thai letters, Latin letters, digits and '.'.
#include "platform/sdl/font_library.hpp"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <initializer_list>

#include "engine/services.hpp"

namespace platform {

// Looks at byte pairs, so text of zero or one byte gives false, as does a lead byte cut off at the
// end. In valid UTF-8 the byte 0xE0 only ever starts a character, so a match cannot begin in the
// middle of another one; U+0E01, for example, is E0 B8 81.
bool HasThai(std::string_view s) {
    // U+0E00..U+0E7F is E0 B8 80 .. E0 B9 BF in UTF-8.
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) == 0xE0 &&
            (static_cast<unsigned char>(s[i + 1]) == 0xB8 || static_cast<unsigned char>(s[i + 1]) == 0xB9))
            return true;
    return false;
}

std::filesystem::path FontLibrary::Find(bool bold) {
    std::filesystem::path found;
    if (!FcInit()) return found;
    FcPattern* pattern = FcPatternCreate();
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("th"));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    // The pattern only sets an order of preference: with trimming off, the sorted list also holds
    // fonts that miss the language, weight or slant asked for. That is why the loop tests each
    // font itself and takes the first that passes.
    FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    const FcChar32 needed[] = {0x0E01, 0x0E49, 0x0E33, 'A', 'z', '2', '.', '%'};
    if (set) {
        for (int i = 0; i < set->nfont && found.empty(); ++i) {
            FcCharSet* cs = nullptr;
            FcChar8* file = nullptr;
            int weight = 0, slant = 0;
            if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &cs) != FcResultMatch) continue;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
            FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &slant);
            if (slant != FC_SLANT_ROMAN) continue;
            // Demibold and heavier count as bold, anything lighter as regular. A font that states
            // no weight keeps the 0 set above and so can only serve as the regular one.
            if (bold != (weight >= FC_WEIGHT_DEMIBOLD)) continue;
            bool all = true;
            for (FcChar32 c : needed) all = all && FcCharSetHasChar(cs, c);
            // The path is copied here because `file` points into the font set, which is destroyed
            // after the loop.
            if (all) found = reinterpret_cast<const char*>(file);
        }
        FcFontSetDestroy(set);
    }
    FcLangSetDestroy(langs);
    FcPatternDestroy(pattern);
    return found;
}

FontLibrary::FontLibrary() {
    regular_ = Find(false);
    bold_ = Find(true);
    // With no bold match, bold text is drawn in the regular weight. There is no fallback the other
    // way: without a regular font, Get returns null for both weights.
    if (bold_.empty()) bold_ = regular_;
    if (regular_.empty())
        engine::Log("No font covering Thai and Latin was found (install fonts-thai-tlwg); texts are not drawn");
}

FontLibrary::~FontLibrary() {
    // Closing a font needs SDL_ttf still initialised, so this object must go before TTF_Quit.
    for (Sized* f : {&regularFont_, &boldFont_})
        if (f->font) TTF_CloseFont(f->font);
}

TTF_Font* FontLibrary::Get(int pixelSize, bool bold, bool thai) {
    if (regular_.empty()) return nullptr;
    pixelSize = std::max(4, std::min(pixelSize, 600));
    Sized& f = bold ? boldFont_ : regularFont_;
    if (!f.font) {
        f.font = TTF_OpenFont((bold ? bold_ : regular_).c_str(), pixelSize);
        if (!f.font) return nullptr;
        TTF_SetFontHinting(f.font, TTF_HINTING_LIGHT);
        f.pixelSize = pixelSize;
    } else if (f.pixelSize != pixelSize) {
        // On failure the recorded size stays the old one, so the next call for this size tries
        // again.
        if (TTF_SetFontSize(f.font, pixelSize) != 0) return nullptr;
        f.pixelSize = pixelSize;
    }
    TTF_SetFontScriptName(f.font, thai ? "Thai" : "Latn");
    return f.font;
}

}  // namespace platform
