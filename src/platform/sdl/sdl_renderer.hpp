// Draws the shown elements of the running scenes: pictures, tinted rectangles and texts.
#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/image.hpp"
#include "engine/text.hpp"
#include "platform/sdl/font_library.hpp"
#include "platform/sdl/sdl_resources.hpp"

namespace platform {

class SdlRenderer {
public:
    SdlRenderer(SDL_Renderer* renderer, FontLibrary& fonts, SdlResources& resources);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears to the background colour and draws every shown element of the engine's scenes.
    void Draw(engine::Engine& engine);
    engine::Color background = engine::Color::Hex(0xF4F1EA);

    struct Stats {
        int images = 0;
        int texts = 0;
        int textsRendered = 0;  // labels whose texture was made this frame
    };
    const Stats& LastStats() const { return stats_; }
    // Bytes held by picture textures, and the most they may hold.
    size_t PictureBytes() const { return pictureBytes_; }
    static constexpr size_t kPictureBudget = 32u << 20;

private:
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        float caretX = 0, caretY = 0, caretH = 0;
        uint64_t lastUsed = 0;
    };
    void DrawElement(engine::Element& e, const engine::Transform2D& parentT, const engine::Rect& parentLocal,
                     const SDL_Rect* clip);
    void DrawImage(const engine::Image& img, const SDL_FRect& dst);
    void DrawText(const engine::Text& text, const SDL_FRect& dst, float scale);
    // The whole picture as a texture, made when first drawn at about its own size.
    SDL_Texture* SpriteTexture(const engine::Sprite& sprite);
    // The picture made smaller ahead of time to exactly w × h pixels (area-averaged), so that
    // drawing it is a plain copy: faster with the software renderer and without aliasing.
    // The whole picture is then never made a texture.
    SDL_Texture* ScaledTexture(const engine::Sprite& sprite, int w, int h);
    SDL_Texture* CachePicture(const std::string& key, SDL_Surface* pixels);
    void EvictPictures();
    TextTexture* MakeText(const engine::Text& text, float scale, float boxW, float boxH);
    void EvictTexts();

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    SdlResources& resources_;
    float canvasScale_ = 1.0f;
    uint64_t frame_ = 0;
    Stats stats_;
    // Picture textures, whole and reduced, kept up to a number of bytes, least recently drawn
    // out first (a missing picture is kept as a null texture, so it is reported once).
    struct Picture {
        SDL_Texture* texture = nullptr;
        size_t bytes = 0;
        uint64_t lastUsed = 0;
    };
    std::map<std::string, Picture> pictures_;
    size_t pictureBytes_ = 0;
    bool releasedPixels_ = false;  // decoded pixels were let go during this frame
    std::map<std::string, TextTexture> texts_;
};

}  // namespace platform
