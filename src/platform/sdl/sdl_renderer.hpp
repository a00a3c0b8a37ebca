// Draws the shown elements of the running scenes: pictures, tinted rectangles and texts.
#pragma once

#include <SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/engine.hpp"
#include "engine/image.hpp"
#include "engine/text.hpp"
#include "platform/sdl/font_library.hpp"
#include "platform/sdl/picture_cache.hpp"
#include "platform/sdl/sdl_resources.hpp"
#include "platform/sdl/text_cache.hpp"

namespace platform {

class SdlRenderer {
public:
    SdlRenderer(SDL_Renderer* renderer, FontLibrary& fonts, SdlResources& resources);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Where a whole draw goes when the renderer keeps frames in a texture (DrawsIntoKeptTexture):
    // through it (the next frame may draw only changes), or straight to the output, as a
    // screenshot's frame is read (blending into a texture may round an edge's pixel otherwise).
    enum class Via { KeptTexture, Output };
    // Clears to the background colour and draws every shown element of the engine's scenes.
    void Draw(engine::Engine& engine, Via via = Via::KeptTexture);
    // Draws again only the rectangles of the widgets that changed (WatchedVisual::Changed()),
    // over what the output holds from the last draw, pixel for pixel as a whole draw would.
    // False when that cannot be done (an output that does not keep its pixels, a scaled
    // output, changes over much of the screen, a picture cut by a rectangle's edge that SDL
    // would stretch differently): then draw the whole screen.
    bool DrawChanges(engine::Engine& engine);
    // Makes the textures the next whole draw needs (pictures, reduced copies, labels' texts)
    // without drawing anything, for up to `seconds`; true when nothing is left to make. A
    // screen that needs more than a frame has time for is prepared over frames before it is
    // drawn, and looks the same as drawn at once.
    bool Prepare(engine::Engine& engine, double seconds);
    // With a renderer whose output is not kept from one present to the next (OpenGL, GLES),
    // both draws go into a texture of the output's size that is kept, and each copies it to
    // the output; true when that texture is in use (render targets are supported).
    bool DrawsIntoKeptTexture() const { return keepable_; }
    // The kept texture's pixels are gone (its target was reset, or the whole device with it):
    // the next draw is a whole one.
    void KeptTextureLost(bool deviceLost);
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
    size_t PictureBytes() const { return pictures_.PictureBytes(); }
    static constexpr size_t kPictureBudget = PictureCache::kPictureBudget;
    // The picture budget in use (kPictureBudget unless set).
    size_t PictureBudget() const { return pictures_.PictureBudget(); }
    void SetPictureBudget(size_t bytes) { pictures_.SetPictureBudget(bytes); }
    // Bytes held by parts of pictures (a panel's slices, a picture drawn larger) kept stretched
    // to the size they are drawn at, and the most they may hold.
    size_t PieceBytes() const { return pictures_.PieceBytes(); }
    static constexpr size_t kPieceBudget = PictureCache::kPieceBudget;
    // Stretched parts not drawn for this many frames are let go.
    static constexpr uint64_t kPieceKeepFrames = PictureCache::kPieceKeepFrames;
    // Bytes held by labels' textures.
    size_t TextBytes() const { return texts_.Bytes(); }
    // Where the label's laid-out text was last drawn, in render coordinates, without its caret;
    // false when it was not drawn. Compared with the label's rectangle, it shows text that does
    // not fit its box.
    bool TextPlacedAt(const engine::Text& text, SDL_FRect& at) const;

private:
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
        NoteClipSensitive(
            SDL_FRect{static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.w), static_cast<float>(d.h)});
    }
    // Whether a label drawn in `dst` can show inside SDL's clip.
    bool TextVisible(const engine::Text& text, const SDL_FRect& dst, float scale) const;
    // While preparing: makes what the component's draw in `box` would make, in time.
    void Prepare(const engine::Component& c, const SDL_FRect& box, float scale);
    // Draws the trees of the engine's scenes into the current clip.
    void DrawRoots(engine::Engine& engine);
    void DrawImage(const engine::Image& img, const SDL_FRect& dst);
    void DrawText(const engine::Text& text, const SDL_FRect& dst, float scale);
    // Draws part `s` of a picture's texture stretched to `d`, tinted `c`, as SDL would draw
    // it, pixel for pixel. `solidAsFill`: a part of one opaque colour may be drawn as a fill.
    void DrawPiece(PictureCache::Picture& picture, const SDL_Rect& s, const SDL_Rect& d, SDL_Color c, bool solidAsFill);
    // The picture at `file` when its texture's pixels can be read (and parts may be drawn from
    // them), else null.
    PictureCache::Picture* Readable(const std::string& file);

    SDL_Renderer* renderer_;
    bool software_ = false;  // SDL's software renderer
    PictureCache pictures_;
    TextCache texts_;
    float canvasScale_ = 1.0f;
    uint64_t frame_ = 0;
    Stats stats_;
    // What the drawing of stretched parts depends on: the output size
    // and scale (read once a frame), and the clip of the element being drawn.
    int outW_ = 0, outH_ = 0;
    bool unscaledOutput_ = true;
    // The clear is left until something is drawn: a screen's opaque page over the whole
    // output makes it needless.
    bool clearPending_ = false;
    void ClearIfPending();
    const SDL_Rect* clip_ = nullptr;
    // Draws of either kind, for letting labels' textures go (frame_ counts whole draws only,
    // which decide what pictures and stretched parts are on the screen).
    uint64_t draws_ = 0;
    // While Prepare runs: walking without drawing, until when, and whether all was made in time.
    bool preparing_ = false;
    uint64_t prepareUntil_ = 0;
    bool prepared_ = true;
    // While DrawChanges draws: the rectangle drawn again, whether a step it cuts would differ,
    // and the changed labels (whose new text must lie inside it).
    const SDL_Rect* redrawn_ = nullptr;
    SDL_Rect sdlClip_{};
    bool cutDiffers_ = false;
    std::vector<const engine::Text*> changedTexts_;
    // Where each label was last drawn (its text and caret), in output pixels: a changed label
    // is drawn again over the place its old text took.
    std::unordered_map<const engine::Text*, SDL_Rect> textDrawn_;
    std::unordered_map<const engine::Text*, SDL_FRect> textPlaced_;
    std::vector<SDL_Rect> changedRects_;
    int fullW_ = -1, fullH_ = -1;  // the output size of the last whole draw
    // Sets the kept texture (made again at a new output size) as where drawing goes; false
    // when drawing goes straight to the output.
    bool DrawIntoKept(int w, int h);
    // Drawing goes to the output again, which gets the kept texture's pixels.
    void ShowKept();
    bool keepable_ = false;  // render targets are supported and the output does not keep its pixels
    SDL_Texture* kept_ = nullptr;
    int keptW_ = 0, keptH_ = 0;
    bool keptValid_ = false;  // the kept texture holds the last frame
    float fullScale_ = 0;
};

}  // namespace platform
