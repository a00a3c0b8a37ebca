// Draws the shown elements of the running scenes: pictures, tinted rectangles and texts.
#pragma once

#include <SDL.h>

#include <array>
#include <map>
#include <string>
#include <unordered_map>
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
    // Draws again only the rectangles of the widgets that changed (WatchedVisual::Changed()),
    // over what the output holds from the last draw, pixel for pixel as a whole draw would.
    // False when that cannot be done (an output that does not keep its pixels, a scaled
    // output, changes over much of the screen, a picture cut by a rectangle's edge that SDL
    // would stretch differently): then draw the whole screen.
    bool DrawChanges(engine::Engine& engine);
    // The output rectangles the last DrawChanges drew, to be presented.
    const std::vector<SDL_Rect>& ChangedRects() const { return changedRects_; }
    engine::Color background = engine::Color::Hex(0xF4F1EA);
    // Every stretched part drawn by SDL's own copy, each frame: no fills for parts of one
    // colour, no parts kept stretched. The picture is the same; this is what it is checked against.
    bool directCopies = false;

    struct Stats {
        int images = 0;
        int texts = 0;
        int textsRendered = 0;  // labels whose texture was made this frame
        int solidPieces = 0;    // panel slices of one opaque colour, drawn as fills
        int piecesMade = 0;     // stretched parts of pictures made this frame, kept for the frames after
        int skipped = 0;        // pictures and labels left out: wholly outside the clip
    };
    const Stats& LastStats() const { return stats_; }
    // Bytes held by picture textures, and the most they may hold.
    size_t PictureBytes() const { return pictureBytes_; }
    static constexpr size_t kPictureBudget = 32u << 20;
    // Bytes held by parts of pictures (a panel's slices, a picture drawn larger) kept stretched
    // to the size they are drawn at, and the most they may hold.
    size_t PieceBytes() const { return pieceBytes_; }
    static constexpr size_t kPieceBudget = 8u << 20;
    // Stretched parts not drawn for this many frames are let go.
    static constexpr uint64_t kPieceKeepFrames = 90;

private:
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        float caretX = 0, caretY = 0, caretH = 0;
        uint64_t lastUsed = 0;
    };
    void DrawElement(engine::Element& e, const engine::Transform2D& parentT, const engine::Rect& parentLocal,
                     const SDL_Rect* clip);
    // Sets SDL's clip: the element's clip, cut to the rectangle being drawn again. False when
    // nothing of it is left.
    bool SetClip(const SDL_Rect* clip);
    // Whether anything drawn in `r` (grown by `grow` pixels) can show inside SDL's clip.
    bool Visible(const SDL_FRect& r, float growX, float growY) const;
    // A drawing step into `d` that SDL makes differently when the clip cuts it (a stretch):
    // where the rectangle being drawn again cuts it, the whole screen must be drawn instead.
    void NoteClipSensitive(const SDL_FRect& d);
    void NoteClipSensitive(const SDL_Rect& d) {
        NoteClipSensitive(SDL_FRect{static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.w),
                                    static_cast<float>(d.h)});
    }
    // Draws the trees of the engine's scenes into the current clip.
    void DrawRoots(engine::Engine& engine);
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
    struct Picture;
    // Draws part `s` of a picture's texture stretched to `d`, tinted `c`, as SDL would draw
    // it, pixel for pixel. `solidAsFill`: a part of one opaque colour may be drawn as a fill.
    void DrawPiece(Picture& picture, const SDL_Rect& s, const SDL_Rect& d, SDL_Color c, bool solidAsFill);
    // The one opaque colour (ARGB) every pixel of part `s` has, or 0 when they differ.
    uint32_t SolidColour(Picture& picture, const SDL_Rect& s);
    // The picture at `file` when its texture's pixels can be read, else null.
    Picture* Readable(const std::string& file);
    void EvictPieces();
    TextTexture* MakeText(const engine::Text& text, float scale, float boxW, float boxH);
    void EvictTexts();

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    SdlResources& resources_;
    float canvasScale_ = 1.0f;
    uint64_t frame_ = 0;
    Stats stats_;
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
    // Picture textures, whole and reduced, kept up to a number of bytes, least recently drawn
    // out first (a missing picture is kept as a null texture, so it is reported once).
    // With the software renderer a texture's pixels can be read (it is made streaming): the
    // stretched parts are made from them and go with their picture.
    struct Picture {
        SDL_Texture* texture = nullptr;
        size_t bytes = 0;
        uint64_t lastUsed = 0;
        std::map<std::array<int, 4>, uint32_t> solid;  // part to SolidColour's answer
        std::map<PieceKey, Piece> pieces;
    };
    // Drops a picture's stretched parts.
    void ReleasePiece(Piece& piece);
    void DropPieces(Picture& picture);
    std::map<std::string, Picture> pictures_;
    size_t pictureBytes_ = 0;
    bool releasedPixels_ = false;  // decoded pixels were let go during this frame
    size_t pieceBytes_ = 0;
    // What the drawing of stretched parts depends on: the software renderer, its output size
    // and scale (read once a frame), and the clip of the element being drawn.
    bool software_ = false;
    int outW_ = 0, outH_ = 0;
    bool unscaledOutput_ = true;
    // The clear is left until something is drawn: a screen's opaque page over the whole
    // output makes it needless.
    bool clearPending_ = false;
    void ClearIfPending();
    const SDL_Rect* clip_ = nullptr;
    std::map<std::string, TextTexture> texts_;
    // Draws of either kind, for letting labels' textures go (frame_ counts whole draws only,
    // which decide what pictures and stretched parts are on the screen).
    uint64_t draws_ = 0;
    // While DrawChanges draws: the rectangle drawn again, whether a step it cuts would differ,
    // and the changed labels (whose new text must lie inside it).
    const SDL_Rect* redrawn_ = nullptr;
    SDL_Rect sdlClip_{};
    bool cutDiffers_ = false;
    std::vector<const engine::Text*> changedTexts_;
    // Where each label was last drawn (its text and caret), in output pixels: a changed label
    // is drawn again over the place its old text took.
    std::unordered_map<const engine::Text*, SDL_Rect> textDrawn_;
    std::vector<SDL_Rect> changedRects_;
    int fullW_ = -1, fullH_ = -1;  // the output size of the last whole draw
    float fullScale_ = 0;
};

}  // namespace platform
