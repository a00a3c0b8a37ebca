// Finds one font that covers Thai, Latin and digits through fontconfig and opens it at any size.
#pragma once

#include <SDL_ttf.h>

#include <filesystem>
#include <string>

namespace platform {

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool Ok() const { return !regular_.empty(); }
    const std::filesystem::path& RegularFile() const { return regular_; }
    // The font at a pixel size; the script is set for the text about to be drawn, because
    // SDL_ttf does not find it itself and Thai marks collide without it. There is one font of
    // each weight, brought to the size asked for: it stays at that size until the next call.
    // (Opening the file again for each size would set up its shaping and hinting again, which
    // costs several times what resizing does, for the same glyphs.)
    TTF_Font* Get(int pixelSize, bool bold, bool thai);

private:
    static std::filesystem::path Find(bool bold);
    std::filesystem::path regular_;
    std::filesystem::path bold_;
    struct Sized {
        TTF_Font* font = nullptr;
        int pixelSize = 0;
    };
    Sized regularFont_, boldFont_;
};

// True when the UTF-8 text holds a character of the Thai block.
bool HasThai(std::string_view utf8);

}  // namespace platform
