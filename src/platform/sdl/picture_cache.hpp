// Picture textures, whole and reduced, and the stretched parts made from them, kept within
// budgets of bytes.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "engine/services.hpp"
#include "platform/sdl/sdl_resources.hpp"

namespace platform {

class PictureCache {
public:
    // `software`: the renderer is SDL's software one, whose textures' pixels can be read.
    PictureCache(SDL_Renderer* renderer, SdlResources& resources, bool software);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // A part of a picture stretched to the size it is drawn at, so that SDL's software renderer
    // draws it as a plain copy instead of stretching it into a scratch surface every frame.
    // An entry without a texture is a part asked for once: it is made when it is asked for
    // again in the next frame, so that a part that grows frame by frame makes nothing.
    struct PieceKey {
        int x, y, w, h, dw, dh;
        auto operator<=>(const PieceKey&) const = default;
    };
    struct Piece {
        SDL_Texture* texture = nullptr;
        size_t bytes = 0;
        uint64_t lastUsed = 0;
        bool opaque = false;  // every pixel is: drawn untinted, it is copied without blending
    };
    // A picture texture (a missing picture is kept as a null texture, so it is reported once).
    // With the software renderer a texture's pixels can be read (it is made streaming): the
    // stretched parts are made from them and go with their picture.
    struct Picture {
        SDL_Texture* texture = nullptr;
        size_t bytes = 0;
        uint64_t lastUsed = 0;
        std::map<std::array<int, 4>, uint32_t> solid;  // part to SolidColour's answer
        std::map<PieceKey, Piece> pieces;
    };

    // The whole picture as a texture, made when first drawn at about its own size.
    SDL_Texture* Whole(const engine::Sprite& sprite, uint64_t frame);
    // The picture made smaller ahead of time to exactly w × h pixels (area-averaged), so that
    // drawing it is a plain copy: faster with the software renderer and without aliasing.
    // The whole picture is then never made a texture.
    SDL_Texture* Reduced(const engine::Sprite& sprite, int w, int h, uint64_t frame);
    // The picture at `file` when its texture's pixels can be read, else null.
    Picture* Readable(const std::string& file);
    // The one opaque colour (ARGB) every pixel of part `s` has, or 0 when they differ.
    uint32_t SolidColour(Picture& picture, const SDL_Rect& s);
    // Part `s` of the picture stretched to `d` × its size, kept; its texture is null until the
    // part has been asked for in two frames in a row (and while the budget has no room).
    // `made`: the texture was made by this call.
    Piece& Stretched(Picture& picture, const SDL_Rect& s, const SDL_Rect& d, uint64_t frame, bool& made);
    // After a whole draw (frame `frame`): lets go stretched parts not drawn for a while, then
    // the least recently drawn pictures over the budget.
    void Evict(uint64_t frame);

    // Bytes held by picture textures, and the most they may hold besides the pictures on the
    // screen: room for a stage's faces and the screens' pictures, so that a stage played again
    // decodes nothing.
    size_t PictureBytes() const { return pictureBytes_; }
    static constexpr size_t kPictureBudget = 16u << 20;
    size_t PictureBudget() const { return pictureBudget_; }
    void SetPictureBudget(size_t bytes) { pictureBudget_ = bytes; }
    // Bytes held by stretched parts, and the most they may hold.
    size_t PieceBytes() const { return pieceBytes_; }
    static constexpr size_t kPieceBudget = 8u << 20;
    // Stretched parts not drawn for this many frames are let go.
    static constexpr uint64_t kPieceKeepFrames = 90;

private:
    SDL_Texture* Keep(const std::string& key, SDL_Surface* pixels, uint64_t frame);
    void EvictPieces(uint64_t frame);
    void EvictPictures(uint64_t frame);
    void ReleasePiece(Piece& piece);
    void DropPieces(Picture& picture);

    SDL_Renderer* renderer_;
    SdlResources& resources_;
    bool software_;
    // Least recently drawn out first.
    std::map<std::string, Picture> pictures_;
    size_t pictureBytes_ = 0;
    size_t pictureBudget_ = kPictureBudget;
    bool releasedPixels_ = false;  // decoded pixels or stretched parts were let go since the last eviction
    size_t pieceBytes_ = 0;
};

}  // namespace platform
