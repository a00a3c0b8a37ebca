// Labels' texts drawn into textures, kept while they are drawn.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>

#include "engine/text.hpp"
#include "platform/sdl/font_library.hpp"

namespace platform {

class TextCache {
public:
    TextCache(SDL_Renderer* renderer, FontLibrary& fonts);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        float caretX = 0, caretY = 0, caretH = 0;
        uint64_t lastUsed = 0;
    };
    // The label's text laid out in a box of boxW × boxH output pixels at `scale`, made now
    // when no texture of the same text, look and box is kept; null when no font opens.
    // `draw` counts draws; `made`: the texture was made by this call.
    TextTexture* Get(const engine::Text& text, float scale, float boxW, float boxH, uint64_t draw, bool& made);
    // Lets go the textures not drawn for kKeepDraws draws up to `draw`.
    void Evict(uint64_t draw);
    // Labels unused for this many draws give their texture back.
    static constexpr uint64_t kKeepDraws = 90;
    // Bytes held by the textures kept.
    size_t Bytes() const { return bytes_; }

private:
    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    std::map<std::string, TextTexture> texts_;
    size_t bytes_ = 0;
};

}  // namespace platform
