// Finds one font that covers Thai, Latin and digits through fontconfig and opens it at any size.
#pragma once

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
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
    // SDL_ttf does not find it itself and Thai marks collide without it.
    TTF_Font* Get(int pixelSize, bool bold, bool thai);

private:
    static std::filesystem::path Find(bool bold);
    std::filesystem::path regular_;
    std::filesystem::path bold_;
    std::map<std::pair<int, bool>, TTF_Font*> open_;
};

// True when the UTF-8 text holds a character of the Thai block.
bool HasThai(std::string_view utf8);

}  // namespace platform
