// Drawing walks the tree once from the top, carrying each element's transform downwards.
#include "platform/sdl/sdl_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/sdl/sdl_colour.hpp"

namespace platform {

namespace {
// A null renderer or a failed query counts as not software, so the constructor can call this
// before anything else has checked the pointer.
bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}
}  // namespace

// Members initialise in the order the class declares them, so software_ has to stay declared ahead
// of pictures_, which is handed its value here.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, FontLibrary& fonts, SdlResources& resources)
    : renderer_(renderer),
      software_(IsSoftware(renderer)),
      pictures_(renderer, resources, software_),
      texts_(renderer, fonts) {
    // The software renderer's output holds its pixels by itself, so a kept texture is wanted only
    // for the other renderers, and only where drawing into a texture is supported.
    keepable_ = renderer && !software_ && SDL_RenderTargetSupported(renderer);
}

// SDL frees a renderer's textures along with the renderer, so this object has to go before the
// renderer it was given.
SdlRenderer::~SdlRenderer() {
    if (kept_) SDL_DestroyTexture(kept_);
}

// Expects unscaledOutput_ to be up to date, so both draws set it first. On true the render target
// is the kept texture, and the caller has to call ShowKept to get back to the output.
bool SdlRenderer::DrawIntoKept(int w, int h) {
    if (!keepable_ || !unscaledOutput_) {
        keptValid_ = false;
        return false;
    }
    if (!kept_ || keptW_ != w || keptH_ != h) {
        if (kept_) SDL_DestroyTexture(kept_);
        // A new texture holds nothing of the last frame, so DrawChanges must not build on it until
        // a whole draw has filled it.
        keptValid_ = false;
        kept_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!kept_) {
            engine::Log(std::string("No texture to keep the frame in: every frame is drawn whole (") + SDL_GetError() + ")");
            // This is not tried again: from here on DrawsIntoKeptTexture answers false and draws
            // go straight to the output.
            keepable_ = false;
            return false;
        }
        keptW_ = w;
        keptH_ = h;
        // Copied one pixel to one pixel, as it is.
        SDL_SetTextureBlendMode(kept_, SDL_BLENDMODE_NONE);
        // The texture has the output's size, so nearest sampling hands each pixel over without
        // mixing in its neighbours.
        SDL_SetTextureScaleMode(kept_, SDL_ScaleModeNearest);
    }
    if (SDL_SetRenderTarget(renderer_, kept_) != 0) {
        keptValid_ = false;
        return false;
    }
    return true;
}

// The target goes back first, then the clip is lifted, as a clip left on the output would cut the
// copy of the frame.
void SdlRenderer::ShowKept() {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, kept_, nullptr, nullptr);
}

// After a mere target reset the texture can be drawn into again and only its contents are gone.
// After a lost device it is destroyed too, and the null pointer makes DrawIntoKept create a new
// one.
void SdlRenderer::KeptTextureLost(bool deviceLost) {
    keptValid_ = false;
    if (deviceLost && kept_) {
        SDL_DestroyTexture(kept_);
        kept_ = nullptr;
    }
}

// A whole draw: it reads scale and output size, picks the target, walks the trees, then records
// what DrawChanges will compare against. The scale has to be read before DrawIntoKept, which
// refuses a scaled output, and the size before SetClip, which takes it as the clip when there is
// none.
void SdlRenderer::Draw(engine::Engine& engine, Via via) {
    ++frame_;
    ++draws_;
    stats_ = {};
    canvasScale_ = engine.CanvasScale();
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    unscaledOutput_ = sx == 1.0f && sy == 1.0f;
    SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
    redrawn_ = nullptr;
    // Only labels drawn in this frame get an entry again, so pointers to labels that have since
    // gone do not stay behind as keys.
    textDrawn_.clear();
    textPlaced_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    const bool kept = via == Via::KeptTexture && DrawIntoKept(outW_, outH_);
    clearPending_ = true;
    DrawRoots(engine);
    // When nothing was drawn the clear is still waiting, and without this call an empty screen
    // would go on showing the old frame.
    ClearIfPending();
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (kept) ShowKept();
    // A draw straight to the output leaves the texture a frame behind, so it stops counting as
    // valid even if it was before.
    keptValid_ = kept;
    clip_ = nullptr;
    fullW_ = outW_;
    fullH_ = outH_;
    fullScale_ = canvasScale_;
    // Eviction comes after the walk, once what this frame used has been handed the current
    // counters. Pictures age by whole draws, labels by draws of either kind.
    pictures_.Evict(frame_);
    texts_.Evict(draws_);
}

// Shared by Draw, DrawChanges and Prepare: redrawn_ and preparing_ decide whether the walk covers
// the output, covers one rectangle, or draws nothing. A root is laid out against the whole canvas,
// in canvas units.
void SdlRenderer::DrawRoots(engine::Engine& engine) {
    engine.ForEachRoot([&](engine::Element& root) {
        if (!root.IsShown()) return;
        engine::Vec2 c = engine.CanvasSize();
        if (!SetClip(nullptr)) return;
        DrawElement(root, {}, {0, 0, c.x, c.y}, nullptr);
    });
}

namespace {
// Rounds outwards, so a partly covered pixel counts as covered. With grow 2, {10.3, 5, 20.4, 10}
// runs from 10 - 2 = 8 to 31 + 2 = 33 across and from 3 to 17 down, giving {8, 3, 25, 14}.
SDL_Rect OuterPixels(const SDL_FRect& r, int grow) {
    const int x0 = static_cast<int>(std::floor(r.x)) - grow, y0 = static_cast<int>(std::floor(r.y)) - grow;
    const int x1 = static_cast<int>(std::ceil(r.x + r.w)) + grow, y1 = static_cast<int>(std::ceil(r.y + r.h)) + grow;
    return {x0, y0, x1 - x0, y1 - y0};
}
// Shared edges count as inside, so a rectangle lies inside itself.
bool Inside(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}
// Changed rectangles over more than this share of the output are drawn as a whole screen.
constexpr double kMostRedrawnShare = 0.5;
}  // namespace

// Collects rectangles, merges them, cuts them to the output, then walks the trees once per
// rectangle with redrawn_ set. False may come before anything is drawn or after some rectangles
// were; either way changedRects_ is empty and a whole draw has to follow. With nothing changed it
// succeeds with no rectangles.
bool SdlRenderer::DrawChanges(engine::Engine& engine) {
    changedRects_.clear();
    // Only the software renderer's output and the kept texture hold their pixels from one frame
    // to the next, and only at one output pixel per drawn pixel are clipped steps the same as
    // whole ones.
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // The size and canvas scale must equal those of the last whole draw, or the pixels outside the
    // rectangles would belong to another layout. fullW_ starts at -1, so the first frame fails
    // here.
    if (!(software_ || (keepable_ && keptValid_)) || sx != 1.0f || sy != 1.0f || w != fullW_ || h != fullH_ ||
        engine.CanvasScale() != fullScale_)
        return false;
    // Where each changed widget is now, and where a changed label's old text was.
    std::vector<SDL_Rect> rects;
    changedTexts_.clear();
    for (engine::WatchedVisual* v : engine::WatchedVisual::Changed()) {
        if (!v || !v->VisualShown()) continue;
        auto* component = dynamic_cast<const engine::Component*>(v);
        // A changed visual without an element has no rectangle to draw again, so the whole screen
        // is left to do it.
        if (!component || !component->element()) return false;
        const engine::Rect r = component->element()->WorldRect();
        const float s = engine.CanvasScale();
        // Canvas units become pixels, with the same margin of 2 that DrawElement allows pictures.
        // At scale 1.5, {10, 20, 30, 8} becomes {15, 30, 45, 12} and then {13, 28, 49, 16}.
        rects.push_back(OuterPixels({r.x * s, r.y * s, r.w * s, r.h * s}, 2));
        if (auto* text = dynamic_cast<const engine::Text*>(v)) {
            changedTexts_.push_back(text);
            // Text can reach outside its element's rectangle, so the place of the old text is
            // added or its ends would stay on the screen.
            if (auto it = textDrawn_.find(text); it != textDrawn_.end()) rects.push_back(it->second);
        }
    }
    // Overlapping rectangles become one, so that nothing is drawn twice over itself.
    const SDL_Rect output{0, 0, w, h};
    // The search starts over after each merge, because the larger rectangle may now reach one that
    // was passed before. {0, 0, 10, 10} and {8, 8, 10, 10} become {0, 0, 18, 18}. A merge removes
    // one rectangle, so the loop ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                if (SDL_HasIntersection(&rects[i], &rects[j])) {
                    SDL_UnionRect(&rects[i], &rects[j], &rects[i]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
    }
    double area = 0;
    for (SDL_Rect& r : rects) {
        SDL_Rect cut;
        // Cutting comes before the area is added up, so parts off the output do not count towards
        // the share. As the rectangles no longer overlap, the sum is the true area: on 800 by 600,
        // more than 240000 pixels means a whole draw.
        r = SDL_IntersectRect(&r, &output, &cut) ? cut : SDL_Rect{0, 0, 0, 0};
        area += static_cast<double>(r.w) * r.h;
    }
    std::erase_if(rects, [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; });
    if (area > kMostRedrawnShare * w * h) return false;

    // frame_ stays as it is: pictures outside the rectangles are still on the screen though this
    // walk does not touch them, and raising it would age them.
    ++draws_;
    stats_ = {};
    canvasScale_ = engine.CanvasScale();
    // The scale was checked above; DrawIntoKept reads this flag.
    unscaledOutput_ = true;
    outW_ = w;
    outH_ = h;
    cutDiffers_ = false;
    const bool kept = keepable_ && DrawIntoKept(w, h);
    if (keepable_ && !kept) return false;
    for (const SDL_Rect& r : rects) {
        // Points into rects, so the vector must not change during the loop, and the pointer is
        // dropped before rects is moved away.
        redrawn_ = &r;
        clearPending_ = true;
        DrawRoots(engine);
        ClearIfPending();
        // The result is already unusable, so the remaining rectangles are not worth drawing.
        if (cutDiffers_) break;
    }
    redrawn_ = nullptr;
    clip_ = nullptr;
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Done even when the result is given up, since it also puts the render target back to the
    // output for the whole draw that follows.
    if (kept) ShowKept();
    texts_.Evict(draws_);
    if (cutDiffers_) return false;
    changedRects_ = std::move(rects);
    return true;
}

// sdlClip_ mirrors the clip handed to SDL, and Visible, NoteClipSensitive and ClearIfPending rely
// on it, so clip changes during the walk should go through here. On false both keep their former
// values and the caller must draw nothing.
bool SdlRenderer::SetClip(const SDL_Rect* clip) {
    if (!redrawn_) {
        SDL_RenderSetClipRect(renderer_, clip);
        sdlClip_ = clip ? *clip : SDL_Rect{0, 0, outW_, outH_};
        return true;
    }
    SDL_Rect both = *redrawn_;
    // SDL takes an empty clip rectangle for none: nothing is drawn instead.
    if (clip && !SDL_IntersectRect(clip, redrawn_, &both)) return false;
    sdlClip_ = both;
    SDL_RenderSetClipRect(renderer_, &sdlClip_);
    return true;
}

// Rectangles that merely touch do not count. One ending at x = 150 is hidden from a clip starting
// at 151, but growing it by 2 takes it to 152 and it is visible.
bool SdlRenderer::Visible(const SDL_FRect& r, float growX, float growY) const {
    return r.x - growX < static_cast<float>(sdlClip_.x + sdlClip_.w) &&
           r.y - growY < static_cast<float>(sdlClip_.y + sdlClip_.h) && r.x + r.w + growX > static_cast<float>(sdlClip_.x) &&
           r.y + r.h + growY > static_cast<float>(sdlClip_.y);
}

// Compares what a whole draw would show of the step with the rectangle being drawn again. With
// redrawn_ {0, 0, 100, 100}, a step into {50, 50, 100, 20} ends at 150 and sets cutDiffers_; under
// an element clip ending at x = 90 it shows nothing past the rectangle and is fine.
void SdlRenderer::NoteClipSensitive(const SDL_FRect& d) {
    // OpenGL and GLES cut a step with a scissor, leaving each pixel it draws as it was: only
    // the software renderer stretches what is left of a cut step anew.
    if (!redrawn_ || cutDiffers_ || !software_) return;
    const SDL_Rect px = OuterPixels(d, 0);
    SDL_Rect seen;
    // Only where the rectangle drawn again cuts it; a whole draw cuts it at the element's clip too.
    if (!SDL_IntersectRect(&px, &sdlClip_, &seen)) return;
    SDL_Rect shown = px;
    const SDL_Rect output{0, 0, outW_, outH_};
    if (clip_) SDL_IntersectRect(&px, clip_, &shown);
    SDL_Rect onOutput = shown;
    SDL_IntersectRect(&shown, &output, &onOutput);
    if (!Inside(onOutput, *redrawn_)) cutDiffers_ = true;
}

// Called just ahead of the first drawing step, and once more after the walk. The flag drops first,
// so later steps in the same pass do not wipe what is already drawn.
void SdlRenderer::ClearIfPending() {
    if (!clearPending_) return;
    clearPending_ = false;
    SDL_Color bg = ToSdl(background);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    if (redrawn_) {
        // The clear ignores the clip: only the rectangle drawn again is filled.
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderFillRect(renderer_, redrawn_);
        // The walk is in the middle of an element, whose clip may be smaller than the filled
        // rectangle, so it is put back for the step that follows.
        SDL_RenderSetClipRect(renderer_, &sdlClip_);
        return;
    }
    // The clear ignores the clip.
    SDL_RenderClear(renderer_);
}

// Walks the same trees as Draw, with preparing_ turning drawing into making textures. The deadline
// is in counter ticks: at 1000000000 a second, 0.004 seconds are 4000000 ticks. When false comes
// back, call it again on a later frame.
bool SdlRenderer::Prepare(engine::Engine& engine, double seconds) {
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    prepareUntil_ = SDL_GetPerformanceCounter() + static_cast<uint64_t>(seconds * static_cast<double>(frequency));
    preparing_ = true;
    prepared_ = true;
    canvasScale_ = engine.CanvasScale();
    SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
    redrawn_ = nullptr;
    DrawRoots(engine);
    preparing_ = false;
    clip_ = nullptr;
    SDL_RenderSetClipRect(renderer_, nullptr);
    return prepared_;
}

// The conditions for leaving a component out follow those of the draw, so that time is not spent
// on textures the next frame would not use.
void SdlRenderer::Prepare(const engine::Component& c, const SDL_FRect& box, float scale) {
    if (!prepared_) return;  // out of time: the rest waits for the next frame
    bool made = false;
    if (auto* img = dynamic_cast<const engine::Image*>(&c)) {
        if (img->DrawColor().a <= 0.002f || box.w <= 0 || box.h <= 0 || !Visible(box, 2, 2)) return;
        if (!img->sprite || img->sprite->file.empty()) return;
        const engine::Sprite& sprite = *img->sprite;
        const int tw = sprite.width, th = sprite.height;
        // As the draw chooses: a whole picture drawn much smaller than it is becomes a reduced
        // copy, anything else the whole picture.
        SDL_FRect dst = box;
        if (img->preserveAspect && tw > 0 && th > 0) {
            const float s = std::min(box.w / static_cast<float>(tw), box.h / static_cast<float>(th));
            dst.w = static_cast<float>(tw) * s;
            dst.h = static_cast<float>(th) * s;
        }
        const bool whole = img->type == engine::ImageType::Simple ||
                           (img->type == engine::ImageType::Sliced && img->sliceBorder <= 0);
        // Sizes are rounded as in DrawImage and compared by the same 5/4 rule; if the two drift
        // apart, this makes one texture and the draw asks for another.
        const int dw = static_cast<int>(std::lround(dst.w)), dh = static_cast<int>(std::lround(dst.h));
        const size_t before = pictures_.PictureBytes();
        if (whole && tw > 0 && th > 0 && dw >= 1 && dh >= 1 && (tw > dw * 5 / 4 || th > dh * 5 / 4))
            pictures_.Reduced(sprite, dw, dh, frame_);
        else
            pictures_.Whole(sprite, frame_);
        // A change in the bytes held is the sign that a texture was made, as these calls do not
        // report it themselves.
        made = pictures_.PictureBytes() != before;
    } else if (auto* text = dynamic_cast<const engine::Text*>(&c)) {
        if (text->text.empty() || box.w <= 0 || box.h <= 0 || !TextVisible(*text, box, scale)) return;
        texts_.Get(*text, scale, box.w, box.h, draws_, made);
    }
    // The clock is looked at only after something was made, so a call gets at least one texture
    // further even with no time left, and walking past textures already there does not end it.
    if (made && SDL_GetPerformanceCounter() >= prepareUntil_) prepared_ = false;
}

// Places the element, draws its components, then its children over them. The rectangle is
// re-expressed around the pivot so that scaling happens about that point: {100, 50, 200, 40} with
// pivot (0.5, 0.5) gives p = (200, 70) and local {-100, -20, 200, 40}, which is also what children
// are laid out in.
void SdlRenderer::DrawElement(engine::Element& e, const engine::Transform2D& parentT, const engine::Rect& parentLocal,
                              const SDL_Rect* clip) {
    if (!e.ActiveSelf() || e.IsDestroyed()) return;
    engine::Rect r = e.RectInParentRect(parentLocal);
    engine::Vec2 p = r.Min() + e.Pivot() * r.Size();
    engine::Transform2D t{parentT.Apply(p), parentT.scale * e.LocalScale()};
    engine::Rect local{r.x - p.x, r.y - p.y, r.w, r.h};
    engine::Vec2 a = t.Apply(local.Min()) * canvasScale_;
    engine::Vec2 b = t.Apply(local.Max()) * canvasScale_;
    // A negative scale swaps the two corners, so the smaller coordinates and absolute differences
    // keep the size from going negative.
    SDL_FRect dst{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    // An element that clips its children has everything it draws inside its rectangle: when
    // that lies wholly outside the clip (a group scrolled out of a strip), nothing shows.
    if (e.clipChildren && !Visible(dst, 0, 0)) return;

    // The element's own clip, without the cut to redrawn_: DrawPiece and NoteClipSensitive need to
    // know what a whole draw would show.
    clip_ = clip;
    for (const auto& c : e.Components()) {
        if (!c->IsShown()) continue;
        if (preparing_) {
            Prepare(*c, dst, t.scale.y * canvasScale_);
            continue;
        }
        if (auto* img = dynamic_cast<const engine::Image*>(c.get())) {
            // A picture stays inside its rectangle (give or take the rounding to pixels).
            if (Visible(dst, 2, 2))
                DrawImage(*img, dst);
            else
                ++stats_.skipped;
        } else if (auto* txt = dynamic_cast<const engine::Text*>(c.get())) {
            // Not tested against dst here, since text may run past its rectangle; DrawText makes
            // its own test.
            DrawText(*txt, dst, t.scale.y * canvasScale_);
        }
    }

    // Lives on this call's stack while childClip, and clip_ during the children, point to it. That
    // is why clip_ is set back to the caller's clip at the end.
    SDL_Rect own;
    const SDL_Rect* childClip = clip;
    if (e.clipChildren) {
        own = {static_cast<int>(std::floor(dst.x)), static_cast<int>(std::floor(dst.y)), static_cast<int>(std::ceil(dst.w)),
               static_cast<int>(std::ceil(dst.h))};
        if (clip) {
            SDL_Rect both;
            if (!SDL_IntersectRect(clip, &own, &both)) both = {own.x, own.y, 0, 0};
            own = both;
        }
        childClip = &own;
        // An empty clip would reach SDL as no clip at all and the children would show everywhere,
        // so they are left out.
        if (own.w <= 0 || own.h <= 0) return;
    }
    for (size_t i = 0; i < e.ChildCount(); ++i) {
        // The children share one clip, so when nothing of it is left for one, nothing is left for
        // the others.
        if (!SetClip(childClip)) break;
        DrawElement(*e.Child(i), t, local, childClip);
    }
    SetClip(clip);
    clip_ = clip;
}

// Picks the cheapest way that gives the same pixels: a fill for one solid colour, a kept stretched
// copy, or SDL's own copy. The fill needs full tint alpha, because it replaces what is below
// instead of blending.
void SdlRenderer::DrawPiece(PictureCache::Picture& picture, const SDL_Rect& s, const SDL_Rect& d, SDL_Color c,
                            bool solidAsFill) {
    SDL_Texture* tex = picture.texture;
    if (solidAsFill && c.a == 255) {
        if (uint32_t solid = pictures_.SolidColour(picture, s)) {
            // What the copy comes to: each channel times the tint, rounded down, in place of
            // whatever was there.
            auto tint = [](uint32_t v, Uint8 m) { return static_cast<Uint8>((v & 0xFF) * m / 255); };
            // For the tint, a channel of 200 under a tint of 128 gives 200 * 128 / 255 = 100, the
            // fraction dropped.
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, tint(solid >> 16, c.r), tint(solid >> 8, c.g), tint(solid, c.b), 255);
            SDL_RenderFillRect(renderer_, &d);
            ++stats_.solidPieces;
            return;
        }
    }
    // Tint and alpha stay on the texture between draws and other images may share it, so they are
    // set anew here.
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    // If the query fails, nearest stands, and the part takes the direct copy below.
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(tex, &mode);
    // A stretched part that the clip cuts is stretched by SDL from the matching share of the
    // part, which rounds otherwise: such a part is drawn as before. Past the output's edge,
    // SDL itself stretches the whole part first and then cuts it, as here.
    const bool inClip = !clip_ || (d.x >= clip_->x && d.y >= clip_->y && d.x + d.w <= clip_->x + clip_->w &&
                                   d.y + d.h <= clip_->y + clip_->h);
    const bool pastOutput = d.x < 0 || d.y < 0 || d.x + d.w > outW_ || d.y + d.h > outH_;
    const bool stretched = s.w != d.w || s.h != d.h;
    // A copy at its own size comes out the same however it is cut, so only stretched parts are
    // reported to NoteClipSensitive.
    if (!stretched || mode != SDL_ScaleModeLinear || !unscaledOutput_ || !(inClip || pastOutput)) {
        if (stretched) NoteClipSensitive(d);
        SDL_RenderCopy(renderer_, tex, &s, &d);
        return;
    }
    bool made = false;
    PictureCache::Piece& piece = pictures_.Stretched(picture, s, d, frame_, made);
    if (made) ++stats_.piecesMade;
    // Without a kept piece the part is still drawn, stretched by SDL, and so depends on the clip
    // again.
    if (!piece.texture) {
        NoteClipSensitive(d);
        SDL_RenderCopy(renderer_, tex, &s, &d);
        return;
    }
    // Blending an opaque pixel untinted puts its colour in place of what was there.
    const bool plainCopy = piece.opaque && c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
    SDL_SetTextureBlendMode(piece.texture, plainCopy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(piece.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(piece.texture, c.a);
    // The piece is already at its drawn size, so a clip may cut this copy without changing the
    // pixels left, and NoteClipSensitive is not needed.
    SDL_RenderCopy(renderer_, piece.texture, nullptr, &d);
}

PictureCache::Picture* SdlRenderer::Readable(const std::string& file) {
    return directCopies ? nullptr : pictures_.Readable(file);
}

// Settles the pending clear, finds the picture's size, fits the rectangle, then branches: radial
// fill, straight fill, slices, reduced copy, whole picture. A picture that is absent or cannot be
// loaded ends as a tinted rectangle, except in the radial branch, which draws its triangles
// untextured.
void SdlRenderer::DrawImage(const engine::Image& img, const SDL_FRect& box) {
    engine::Color color = img.DrawColor();
    if (color.a <= 0.002f || box.w <= 0 || box.h <= 0) return;
    ++stats_.images;
    SDL_Color c = ToSdl(color);
    if (clearPending_) {
        // An opaque rectangle over the whole output, as the renderer cuts it to whole pixels,
        // leaves nothing of the clear.
        const bool plainFill = (!img.sprite || img.sprite->file.empty()) && img.type != engine::ImageType::Filled;
        // Truncated sizes keep this on the careful side: on an output 800 wide, a box 799.6 wide
        // counts as 799 and the clear still runs.
        const int x = static_cast<int>(box.x), y = static_cast<int>(box.y);
        if (plainFill && c.a == 255 && !clip_ && unscaledOutput_ && x <= 0 && y <= 0 && x + static_cast<int>(box.w) >= outW_ &&
            y + static_cast<int>(box.h) >= outH_)
            clearPending_ = false;
        else
            ClearIfPending();
    }
    // The picture's size comes from its file's header: the whole picture becomes a texture
    // only when it is drawn at about its own size.
    const bool picture = img.sprite && !img.sprite->file.empty();
    SDL_Texture* tex = nullptr;
    int tw = picture ? img.sprite->width : 0, th = picture ? img.sprite->height : 0;
    bool triedWhole = false;
    // Loads at most once per call, even after a failure. On success tw and th become the texture's
    // real size, which replaces the one noted in the sprite.
    auto wholeTexture = [&]() -> SDL_Texture* {
        if (!triedWhole && picture) {
            triedWhole = true;
            tex = pictures_.Whole(*img.sprite, frame_);
            if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        }
        return tex;
    };
    if (picture && (tw <= 0 || th <= 0) && !wholeTexture()) tw = th = 0;

    SDL_FRect dst = box;
    // Scales by the tighter side and centres the rest. A 50 by 50 picture in a 200 by 100 box
    // takes s = 2, so it is 100 by 100 and starts 50 pixels in from the left.
    if (img.preserveAspect && picture && tw > 0 && th > 0) {
        float s = std::min(box.w / static_cast<float>(tw), box.h / static_cast<float>(th));
        dst.w = static_cast<float>(tw) * s;
        dst.h = static_cast<float>(th) * s;
        dst.x = box.x + (box.w - dst.w) * 0.5f;
        dst.y = box.y + (box.h - dst.h) * 0.5f;
    }

    if (img.type == engine::ImageType::Filled && img.fillMethod == engine::FillMethod::Radial360) {
        float fill = std::clamp(img.fillAmount.Get(), 0.0f, 1.0f);
        if (fill <= 0) return;
        // A full turn takes 64 slices and a quarter takes 16. At least two are used, even for a
        // sliver.
        const int segments = std::max(2, static_cast<int>(std::ceil(64 * fill)));
        std::vector<SDL_Vertex> v;
        float cx = dst.x + dst.w * 0.5f, cy = dst.y + dst.h * 0.5f;
        auto vertex = [&](float angle, bool centre) {
            // Angle 0 points up, as y grows downwards, and growing angles turn clockwise.
            float dx = centre ? 0 : std::sin(angle), dy = centre ? 0 : -std::cos(angle);
            // Project the direction onto the square so the fill covers the corners.
            float m = centre ? 1 : std::max(std::abs(dx), std::abs(dy));
            // Dividing by the larger part pushes the point from the circle out to the square: at
            // 45 degrees both parts are about 0.707, which gives (1, 0), the top right corner.
            float ux = centre ? 0.5f : 0.5f + dx / m * 0.5f, uy = centre ? 0.5f : 0.5f + dy / m * 0.5f;
            return SDL_Vertex{{dst.x + ux * dst.w, dst.y + uy * dst.h}, c, {ux, uy}};
        };
        (void)cx, (void)cy;
        for (int i = 0; i < segments; ++i) {
            float a0 = 2.0f * static_cast<float>(M_PI) * fill * static_cast<float>(i) / static_cast<float>(segments);
            float a1 = 2.0f * static_cast<float>(M_PI) * fill * static_cast<float>(i + 1) / static_cast<float>(segments);
            v.push_back(vertex(0, true));
            v.push_back(vertex(a0, false));
            v.push_back(vertex(a1, false));
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        // The tint travels in the vertices, so the texture's own tint is put back to neutral. With
        // no texture the triangles show the plain colour.
        if (wholeTexture()) {
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
        }
        NoteClipSensitive(dst);
        SDL_RenderGeometry(renderer_, tex, v.data(), static_cast<int>(v.size()), nullptr, 0);
        return;
    }

    SDL_FRect src{0, 0, static_cast<float>(tw), static_cast<float>(th)};
    if (img.type == engine::ImageType::Filled) {
        float fill = std::clamp(img.fillAmount.Get(), 0.0f, 1.0f);
        if (fill <= 0) return;
        if (img.fillMethod == engine::FillMethod::Horizontal) {
            float w = dst.w * fill;
            if (img.fillOrigin == 1) dst.x += dst.w - w;
            // src.x is worked out while src.w is still the full width. For a picture 100 wide
            // drawn at x = 10, 200 wide, with fill 0.25 and origin 1, dst becomes x = 160, width
            // 50, and src x = 75, width 25.
            src.x += img.fillOrigin == 1 ? src.w * (1 - fill) : 0;
            dst.w = w;
            src.w *= fill;
        } else {
            float h = dst.h * fill;
            // Origin 0 keeps the bottom part and other values the top; the offsets are again taken
            // before the heights shrink.
            bool fromBottom = img.fillOrigin == 0;
            if (fromBottom) dst.y += dst.h - h;
            src.y += fromBottom ? src.h * (1 - fill) : 0;
            dst.h = h;
            src.h *= fill;
        }
    }

    // Uses dst as it stands, so a straight fill without a picture still shows just its filled
    // part.
    auto plain = [&] {
        // An opaque rectangle needs no blending (a screen's page is one, every frame).
        SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &dst);
    };
    if (!picture || tw <= 0 || th <= 0) return plain();
    if (img.type == engine::ImageType::Sliced && img.sliceBorder > 0) {
        if (!wholeTexture()) return plain();
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        // Borders stop at half the shorter side so that opposite ones cannot overlap. A border of
        // 20 on a 30 by 64 picture becomes 15; at slice scale 1 and canvas scale 2 that is 30 on
        // screen, cut to 20 in a box 40 high.
        float sb = std::min(img.sliceBorder.Get(), std::min(src.w, src.h) * 0.5f);
        float db = std::min(sb * img.sliceScale * canvasScale_, std::min(dst.w, dst.h) * 0.5f);
        float sx[4] = {0, sb, src.w - sb, src.w}, sy[4] = {0, sb, src.h - sb, src.h};
        // Whole pixels, so neighbouring slices meet without a seam.
        float dx[4] = {std::round(dst.x), std::round(dst.x + db), std::round(dst.x + dst.w - db), std::round(dst.x + dst.w)};
        float dy[4] = {std::round(dst.y), std::round(dst.y + db), std::round(dst.y + dst.h - db), std::round(dst.y + dst.h)};
        PictureCache::Picture* readable = Readable(img.sprite->file);
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                SDL_Rect s{static_cast<int>(sx[i]), static_cast<int>(sy[j]), static_cast<int>(sx[i + 1] - sx[i]),
                           static_cast<int>(sy[j + 1] - sy[j])};
                SDL_FRect d{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
                // When the borders use up a whole side, the middle row or column has no size and
                // is passed over.
                if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0) continue;
                // The corners are whole pixels already: the renderer would cut these the same.
                SDL_Rect di{static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(d.w), static_cast<int>(d.h)};
                if (readable) {
                    DrawPiece(*readable, s, di, c, true);
                } else {
                    if (s.w != di.w || s.h != di.h) NoteClipSensitive(d);
                    SDL_RenderCopyF(renderer_, tex, &s, &d);
                }
            }
        return;
    }
    // A whole picture drawn much smaller than it is: draw a copy reduced to that size.
    int dw = static_cast<int>(std::lround(dst.w)), dh = static_cast<int>(std::lround(dst.h));
    bool whole = src.x == 0 && src.y == 0 && src.w == static_cast<float>(tw) && src.h == static_cast<float>(th);
    // One side is enough: drawn 100 wide, a picture 126 wide is reduced and one 125 wide is not. A
    // partly filled picture does not qualify, as the copy is made from the whole of it.
    if (whole && dw >= 1 && dh >= 1 && (tw > dw * 5 / 4 || th > dh * 5 / 4)) {
        if (SDL_Texture* small = pictures_.Reduced(*img.sprite, dw, dh, frame_)) {
            SDL_SetTextureColorMod(small, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(small, c.a);
            SDL_Rect at{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)), dw, dh};
            SDL_RenderCopy(renderer_, small, nullptr, &at);
            return;
        }
    }
    if (!wholeTexture()) return plain();
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    // At least one source pixel is kept: 0.3 of a pixel left by a tiny fill would round to 0 and
    // leave nothing to copy.
    SDL_Rect s{static_cast<int>(src.x), static_cast<int>(src.y), std::max(1, static_cast<int>(std::lround(src.w))),
               std::max(1, static_cast<int>(std::lround(src.h)))};
    if (PictureCache::Picture* readable = Readable(img.sprite->file)) {
        // The renderer cuts the rectangle to whole pixels so (SDL_RenderCopyF clips it only
        // when it lies wholly off the output).
        SDL_Rect d{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
        if (d.w > 0 && d.h > 0 && d.x < outW_ && d.y < outH_ && d.x + d.w > 0 && d.y + d.h > 0)
            DrawPiece(*readable, s, d, c, false);
        return;
    }
    // At its own size and on whole pixels the copy is one to one and can be cut freely; otherwise
    // the cut matters.
    if (static_cast<float>(s.w) != dst.w || static_cast<float>(s.h) != dst.h || dst.x != std::floor(dst.x) ||
        dst.y != std::floor(dst.y))
        NoteClipSensitive(dst);
    SDL_RenderCopyF(renderer_, tex, &s, &dst);
}

// Errs towards visible, since a label wrongly left out would be missing. At font size 20, scale
// 1.5 and line spacing 1, one line may reach 3 * 20 * 1.5 + 4 = 94 pixels above or below its box.
bool SdlRenderer::TextVisible(const engine::Text& text, const SDL_FRect& dst, float scale) const {
    // A wrapped or cut label keeps to its rectangle's width, and a label of one line to a few
    // line heights.
    constexpr float kUnbounded = 1e9f;
    const bool oneLine = text.ellipsis || (!text.wrap && text.text.find('\n') == std::string::npos);
    const float growX = text.wrap || text.ellipsis ? 4.0f : kUnbounded;
    const float growY = oneLine ? 3.0f * std::max(text.fontSize.Get(), 1.0f) * scale * std::max(text.lineSpacing.Get(), 1.0f) +
                                      4.0f
                                : kUnbounded;
    return Visible(dst, growX, growY);
}

// An empty label goes on only if it has a caret. The place the text and caret took is recorded, so
// that a later DrawChanges can cover it.
void SdlRenderer::DrawText(const engine::Text& text, const SDL_FRect& dst, float scale) {
    if (text.text.empty() && !text.caret) return;
    if (dst.w <= 0 || dst.h <= 0) return;
    if (!TextVisible(text, dst, scale)) {
        ++stats_.skipped;
        return;
    }
    ++stats_.texts;
    ClearIfPending();
    bool made = false;
    TextCache::TextTexture* t = texts_.Get(text, scale, dst.w, dst.h, draws_, made);
    if (made) ++stats_.textsRendered;
    if (!t) return;
    // Shares of the free space put before the text: 0 is left or top, 1 right or bottom, 0.5 the
    // middle. For text 120 wide in a box of 200, a share of 1 moves it by 80; text wider than its
    // box gets a negative shift and sticks out.
    float ax = 0.5f, ay = 0.5f;
    switch (text.alignment) {
        case engine::TextAlign::TopLeft:
            ax = 0;
            ay = 0;
            break;
        case engine::TextAlign::Top: ay = 0; break;
        case engine::TextAlign::TopRight:
            ax = 1;
            ay = 0;
            break;
        case engine::TextAlign::Left: ax = 0; break;
        case engine::TextAlign::Right: ax = 1; break;
        case engine::TextAlign::BottomLeft:
            ax = 0;
            ay = 1;
            break;
        case engine::TextAlign::Bottom: ay = 1; break;
        case engine::TextAlign::BottomRight:
            ax = 1;
            ay = 1;
            break;
        default: break;
    }
    // Rounded to whole pixels, so the text's texture is copied one to one and not smeared between
    // pixels.
    SDL_FRect at{std::round(dst.x + (dst.w - static_cast<float>(t->w)) * ax),
                 std::round(dst.y + (dst.h - static_cast<float>(t->h)) * ay), static_cast<float>(t->w),
                 static_cast<float>(t->h)};
    if (t->texture && !text.text.empty()) SDL_RenderCopyF(renderer_, t->texture, nullptr, &at);
    if (text.text.empty())
        textPlaced_.erase(&text);
    else
        textPlaced_[&text] = at;
    SDL_Rect drawn = text.text.empty() ? SDL_Rect{0, 0, 0, 0} : OuterPixels(at, 1);
    if (text.caret) {
        SDL_Color c = ToSdl(text.color);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        // At least 2 pixels wide, to stay visible at small scales. It covers the middle 80 percent
        // of the caret height: for 30 pixels it starts 3 down and is 24 high.
        float cw = std::max(2.0f, 3.0f * scale);
        SDL_FRect caret{at.x + t->caretX + 2, at.y + t->caretY + t->caretH * 0.1f, cw, t->caretH * 0.8f};
        // With no text to stand behind, the caret goes where the alignment would put a text of no
        // width.
        if (text.text.empty()) caret.x = dst.x + dst.w * ax;
        SDL_RenderFillRectF(renderer_, &caret);
        const SDL_Rect caretPixels = OuterPixels(caret, 1);
        if (drawn.w > 0)
            SDL_UnionRect(&drawn, &caretPixels, &drawn);
        else
            drawn = caretPixels;
    }
    if (drawn.w <= 0) return;
    textDrawn_[&text] = drawn;
    // A changed label whose new text reaches past the rectangle drawn again would be cut.
    if (redrawn_ && !cutDiffers_ && std::find(changedTexts_.begin(), changedTexts_.end(), &text) != changedTexts_.end()) {
        // Parts off the output do not matter, and a label that misses this rectangle is left to
        // the pass for its own.
        const SDL_Rect output{0, 0, outW_, outH_};
        SDL_Rect onOutput;
        if (SDL_HasIntersection(&drawn, redrawn_) && SDL_IntersectRect(&drawn, &output, &onOutput) &&
            !Inside(onOutput, *redrawn_))
            cutDiffers_ = true;
    }
}

// Answers from the last whole draw and the partial ones since; on false, at is left as it was.
bool SdlRenderer::TextPlacedAt(const engine::Text& text, SDL_FRect& at) const {
    auto it = textPlaced_.find(&text);
    if (it == textPlaced_.end()) return false;
    at = it->second;
    return true;
}

}  // namespace platform
