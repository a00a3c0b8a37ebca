/*
 * Keeps textures of whole pictures, of reduced copies and of stretched parts, so that drawing does
 * not decode or scale the same pixels in every frame. A lookup stamps its entry with the frame
 * number, and eviction uses those stamps to choose what goes. Whole and reduced pictures share one
 * map and one byte budget; stretched parts hang from their picture and are counted apart. Reading
 * pixels back, for solid colours and stretched parts, depends on the streaming ARGB8888 textures
 * made for the software renderer. Evict takes the current frame number and spares what was used in
 * it.
 */
#include "platform/sdl/picture_cache.hpp"

#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif


namespace platform {

namespace {
// A texture of the surface's pixels. With the software renderer it is made streaming, which
// holds the same pixels in the same format and lets them be read back.
SDL_Texture* MakeTexture(SDL_Renderer* renderer, SDL_Surface* pixels, bool readable) {
    if (!pixels) return nullptr;
    // Other pixel formats take the ordinary route even with the software renderer. They still
    // draw, but Readable and LockedPixels turn them down.
    if (!readable || pixels->format->format != SDL_PIXELFORMAT_ARGB8888) return SDL_CreateTextureFromSurface(renderer, pixels);
    SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, pixels->w,
                                         pixels->h);
    if (tex && SDL_UpdateTexture(tex, nullptr, pixels->pixels, pixels->pitch) != 0) {
        SDL_DestroyTexture(tex);
        tex = nullptr;
    }
    return tex;
}

// The pixels of a streaming ARGB8888 texture as a surface, while it is locked.
class LockedPixels {
public:
    // Every failure leaves Surface() null, so callers must test it before touching pixels.
    explicit LockedPixels(SDL_Texture* tex) : tex_(tex) {
        Uint32 format = 0;
        int access = 0, w = 0, h = 0;
        if (!tex || SDL_QueryTexture(tex, &format, &access, &w, &h) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
            access != SDL_TEXTUREACCESS_STREAMING)
            return;
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) return;
        locked_ = true;
        surface_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, format);
    }
    ~LockedPixels() {
        // The surface only borrows the texture's memory, so it goes first, while the lock still
        // holds that memory in place.
        if (surface_) SDL_FreeSurface(surface_);
        if (locked_) SDL_UnlockTexture(tex_);
    }
    LockedPixels(const LockedPixels&) = delete;
    LockedPixels& operator=(const LockedPixels&) = delete;
    SDL_Surface* Surface() const { return surface_; }

private:
    SDL_Texture* tex_;
    bool locked_ = false;
    SDL_Surface* surface_ = nullptr;
};

// Area-averaged reduction of an ARGB8888 surface, weighting colour by alpha so that
// transparent edges do not darken.
SDL_Surface* Reduce(SDL_Surface* src, int w, int h) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    // Each output pixel averages a block of source pixels. From width 5 to 2 the step is 2.5, so
    // the blocks are columns 0 to 1 and 2 to 4. The max with x0 + 1 keeps at least one pixel in a
    // block when the target is larger than the source, so n is never zero. Both w and h must be
    // positive.
    const double sx = static_cast<double>(src->w) / w, sy = static_cast<double>(src->h) / h;
    for (int y = 0; y < h; ++y) {
        int y0 = static_cast<int>(y * sy), y1 = std::max(y0 + 1, std::min(src->h, static_cast<int>((y + 1) * sy)));
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < w; ++x) {
            int x0 = static_cast<int>(x * sx), x1 = std::max(x0 + 1, std::min(src->w, static_cast<int>((x + 1) * sx)));
            uint64_t a = 0, r = 0, g = 0, b = 0, n = 0;
            for (int j = y0; j < y1; ++j) {
                auto* s = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + j * src->pitch);
                for (int i = x0; i < x1; ++i) {
                    uint32_t p = s[i];
                    uint64_t pa = p >> 24;
                    a += pa;
                    r += ((p >> 16) & 0xFF) * pa;
                    g += ((p >> 8) & 0xFF) * pa;
                    b += (p & 0xFF) * pa;
                    ++n;
                }
            }
            // Alpha is averaged over all pixels, colour only over the alpha found. One opaque red
            // and one fully transparent black pixel give alpha 255 / 2 = 127 and red 255 * 255 /
            // 255 = 255: half transparent, but still full red.
            uint32_t oa = static_cast<uint32_t>(a / n);
            uint32_t orr = a ? static_cast<uint32_t>(r / a) : 0, og = a ? static_cast<uint32_t>(g / a) : 0,
                     ob = a ? static_cast<uint32_t>(b / a) : 0;
            row[x] = (oa << 24) | (orr << 16) | (og << 8) | ob;
        }
    }
    return out;
}
}  // namespace

PictureCache::PictureCache(SDL_Renderer* renderer, SdlResources& resources, bool software)
    : renderer_(renderer), resources_(resources), software_(software) {}

// The textures belong to the renderer, so the cache must be destroyed before it.
PictureCache::~PictureCache() {
    for (auto& [k, t] : pictures_) {
        DropPieces(t);
        if (t.texture) SDL_DestroyTexture(t.texture);
    }
}

// Call this only for a key that is not in the map: an entry already there would lose its texture
// without freeing it. A failure is stored too, as a null texture of 0 bytes, so later lookups
// return null at once instead of decoding the file again.
SDL_Texture* PictureCache::Keep(const std::string& key, SDL_Surface* pixels, uint64_t frame) {
    SDL_Texture* tex = MakeTexture(renderer_, pixels, software_);
    size_t bytes = 0;
    if (tex) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        bytes = static_cast<size_t>(pixels->w) * static_cast<size_t>(pixels->h) * 4;
    }
    Picture& picture = pictures_[key];
    picture.texture = tex;
    picture.bytes = bytes;
    picture.lastUsed = frame;
    pictureBytes_ += bytes;
    return tex;
}

SDL_Texture* PictureCache::Whole(const engine::Sprite& sprite, uint64_t frame) {
    if (sprite.file.empty()) return nullptr;
    const std::string& key = sprite.file;
    if (auto it = pictures_.find(key); it != pictures_.end()) {
        it->second.lastUsed = frame;
        return it->second.texture;
    }
    auto pixels = resources_.Surface(sprite.file);
    SDL_Texture* tex = Keep(key, pixels.get(), frame);
    if (!tex) engine::Log("Picture " + key + " could not be drawn");
    // The texture holds the pixels now; a reduced copy at another size decodes the file again.
    resources_.Release(sprite.file);
    // Tells the next EvictPictures that a large block was freed, even if it evicts nothing itself.
    releasedPixels_ = true;
    return tex;
}

SDL_Texture* PictureCache::Reduced(const engine::Sprite& sprite, int w, int h, uint64_t frame) {
    // Each size is an entry of its own, such as "a.png@64x32", with its own age and bytes, apart
    // from the whole picture under the plain file name.
    std::string key = sprite.file + "@" + std::to_string(w) + "x" + std::to_string(h);
    if (auto it = pictures_.find(key); it != pictures_.end()) {
        it->second.lastUsed = frame;
        return it->second.texture;
    }
    SDL_Surface* small = nullptr;
    if (auto src = resources_.Surface(sprite.file)) small = Reduce(src.get(), w, h);
    SDL_Texture* tex = Keep(key, small, frame);
    if (small) SDL_FreeSurface(small);
    resources_.Release(sprite.file);
    releasedPixels_ = true;
    return tex;
}

PictureCache::Picture* PictureCache::Readable(const std::string& file) {
    if (!software_) return nullptr;
    auto it = pictures_.find(file);
    if (it == pictures_.end() || !it->second.texture) return nullptr;
    // Zero is the static access mode, so a failed query also ends in null.
    int access = 0;
    SDL_QueryTexture(it->second.texture, nullptr, &access, nullptr, nullptr);
    return access == SDL_TEXTUREACCESS_STREAMING ? &it->second : nullptr;
}

// Returns the one opaque colour that fills the rectangle, or 0 if there is none. The two cannot be
// confused, since an opaque colour has 0xFF in its top byte. The answer is remembered per
// rectangle, 0 included, so the pixels are scanned once.
uint32_t PictureCache::SolidColour(Picture& picture, const SDL_Rect& s) {
    std::array<int, 4> key{s.x, s.y, s.w, s.h};
    if (auto it = picture.solid.find(key); it != picture.solid.end()) return it->second;
    uint32_t colour = 0;
    LockedPixels locked(picture.texture);
    if (SDL_Surface* p = locked.Surface(); p && s.x >= 0 && s.y >= 0 && s.x + s.w <= p->w && s.y + s.h <= p->h) {
        auto row = [p](int y) {
            return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(p->pixels) + y * p->pitch);
        };
        colour = row(s.y)[s.x];
        for (int y = s.y; y < s.y + s.h && colour; ++y)
            for (int x = s.x; x < s.x + s.w; ++x)
                if (row(y)[x] != colour) {
                    // The break leaves only this row; the zero colour is what ends the outer loop.
                    colour = 0;
                    break;
                }
        if (colour >> 24 != 0xFF) colour = 0;
    }
    picture.solid.emplace(key, colour);
    return colour;
}

// Makes a stretched copy only once the same part and size are asked for in two successive frames.
// First asked in frame 10, it is just noted; asked again in 11, it is made; asked again only in
// 13, the count starts over. A size that changes every frame therefore never costs a texture. The
// piece returned may have no texture, which the caller must check; `made` is true only for the
// call that created it.
PictureCache::Piece& PictureCache::Stretched(Picture& picture, const SDL_Rect& s, const SDL_Rect& d, uint64_t frame,
                                             bool& made) {
    made = false;
    auto [it, fresh] = picture.pieces.try_emplace(PieceKey{s.x, s.y, s.w, s.h, d.w, d.h});
    Piece& piece = it->second;
    const size_t bytes = static_cast<size_t>(d.w) * static_cast<size_t>(d.h) * 4;
    // A new copy must also fit the budget. When it does not, the piece stays without a texture and
    // is tried again in later frames.
    if (!fresh && !piece.texture && piece.lastUsed + 1 == frame && pieceBytes_ + bytes <= kPieceBudget) {
        // The same stretch SDL makes into its scratch surface, once.
        LockedPixels locked(picture.texture);
        SDL_Surface* out = locked.Surface() ? SDL_CreateRGBSurfaceWithFormat(0, d.w, d.h, 32, SDL_PIXELFORMAT_ARGB8888)
                                            : nullptr;
        if (out && SDL_SoftStretchLinear(locked.Surface(), &s, out, nullptr) == 0)
            piece.texture = SDL_CreateTextureFromSurface(renderer_, out);
        if (piece.texture) {
            // Opaque means that every pixel has full alpha; the scan reads `out`, so it has to
            // come before that surface is freed.
            piece.opaque = true;
            for (int y = 0; y < out->h && piece.opaque; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(out->pixels) + y * out->pitch);
                for (int x = 0; x < out->w; ++x)
                    if (row[x] >> 24 != 0xFF) {
                        piece.opaque = false;
                        break;
                    }
            }
            piece.bytes = bytes;
            pieceBytes_ += bytes;
            made = true;
        }
        if (out) SDL_FreeSurface(out);
    }
    // Stamped last, because the test above needs the frame of the previous request.
    piece.lastUsed = frame;
    return piece;
}

// The piece keeps its stale pointer and byte count, so the caller must erase it at once; a second
// release would free and subtract twice.
void PictureCache::ReleasePiece(Piece& piece) {
    if (piece.texture) SDL_DestroyTexture(piece.texture);
    pieceBytes_ -= piece.bytes;
}

void PictureCache::DropPieces(Picture& picture) {
    for (auto& [key, piece] : picture.pieces) ReleasePiece(piece);
    picture.pieces.clear();
}

void PictureCache::Evict(uint64_t frame) {
    // Pieces go first so that the releasedPixels_ they set is seen by EvictPictures in the same
    // call.
    EvictPieces(frame);
    EvictPictures(frame);
}

void PictureCache::EvictPieces(uint64_t frame) {
    for (auto& [file, picture] : pictures_)
        for (auto it = picture.pieces.begin(); it != picture.pieces.end();) {
            // The subtraction is unsigned, so frame numbers must never run backwards: a stamp
            // later than `frame` would wrap to a huge age. Pieces that never got a texture age out
            // here as well.
            if (frame - it->second.lastUsed <= kPieceKeepFrames) {
                ++it;
                continue;
            }
            ReleasePiece(it->second);
            it = picture.pieces.erase(it);
            releasedPixels_ = true;
        }
}

void PictureCache::EvictPictures(uint64_t frame) {
    bool freed = releasedPixels_;
    releasedPixels_ = false;
    // Removes the least recently used picture until the total fits. Pictures stamped with this
    // frame are spared, so the total can stay above the budget. Entries without a texture are
    // skipped, as removing them would free no bytes.
    while (pictureBytes_ > pictureBudget_) {
        auto oldest = pictures_.end();
        for (auto it = pictures_.begin(); it != pictures_.end(); ++it)
            if (it->second.texture && it->second.lastUsed < frame &&
                (oldest == pictures_.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        if (oldest == pictures_.end()) break;  // everything left is on the screen now
        // The pieces have their own textures and byte total, so they must be released before the
        // entry that holds them is erased.
        DropPieces(oldest->second);
        SDL_DestroyTexture(oldest->second.texture);
        pictureBytes_ -= oldest->second.bytes;
        pictures_.erase(oldest);
        freed = true;
    }
#if defined(__GLIBC__)
    // Pictures and stretched parts are large blocks; the allocator keeps freed ones for reuse
    // unless asked to give the pages back. Only after one went, which is seldom.
    if (freed) malloc_trim(0);
#endif
}

}  // namespace platform
