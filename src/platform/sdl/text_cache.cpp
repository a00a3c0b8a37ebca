/*
 * Turns a label's text into one texture and keeps it while the label goes on being drawn. Get
 * builds a key from the text and its look and answers from texts_ on a match; otherwise it settles
 * a font size, splits the text into lines, draws each line in its runs' colours and uploads the
 * stack as a single texture. Line ranges and run starts are byte offsets into the same plain
 * string, so a step that rewrites that string must rewrite both. Get stamps entries with the
 * caller's draw count, which Evict compares to find stale ones.
 */
#include "platform/sdl/text_cache.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/sdl/sdl_colour.hpp"
#include "platform/sdl/text_layout.hpp"

namespace platform {

TextCache::TextCache(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(fonts) {}

// SDL_DestroyRenderer frees its textures itself, so the cache has to go before the renderer does.
TextCache::~TextCache() {
    for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
}

TextCache::TextTexture* TextCache::Get(const engine::Text& text, float scale, float boxW, float boxH, uint64_t draw,
                                       bool& made) {
    made = false;
    auto runs = text.Runs();
    std::string plain;
    for (const auto& r : runs) plain += r.text;
    float size = text.fontSize * scale;
    // The box height joins the key only where it can change the result, when shrinking or when
    // wrapped text is cut. Elsewhere it is written as 0, so boxes of different heights share one
    // texture.
    std::string key = std::to_string(std::lround(size)) + "|" + std::to_string(static_cast<int>(boxW)) + "|" +
                      std::to_string(static_cast<int>(text.shrinkToFit || (text.ellipsis && text.wrap) ? boxH : 0)) + "|" +
                      (text.bold ? "b" : "r") + (text.wrap ? "w" : "n") + (text.ellipsis ? "e" : "") +
                      std::to_string(static_cast<int>(text.alignment.Get())) + "|" + std::to_string(text.lineSpacing) + "|";
    for (const auto& r : runs) {
        SDL_Color c = ToSdl(r.color);
        key += std::to_string((c.r << 24) | (c.g << 16) | (c.b << 8) | c.a) + ":" + r.text + "\x1f";
    }
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = draw;
        return &it->second;
    }
    bool thaiAnywhere = HasThai(plain);
    std::vector<std::pair<size_t, size_t>> lines;
    TTF_Font* font = nullptr;
    int px = static_cast<int>(std::lround(size));
    const int minPx = static_cast<int>(text.minFontSize * scale);
    const size_t paragraphs = static_cast<size_t>(std::count(plain.begin(), plain.end(), '\n')) + 1;
    std::unordered_map<std::string, float> widths;  // at the size being tried: wrapping asks again
    for (;;) {
        font = fonts_.Get(px, text.bold, thaiAnywhere);
        // Nothing is stored without a font, so the next call tries again.
        if (!font) return nullptr;
        // False once px is down at minPx: that size is taken whether or not the text fits, which
        // ends the loop.
        const bool smallerToTry = text.shrinkToFit && px > minPx;
        // Every paragraph takes a line at least: when those alone are too tall, this size
        // cannot fit, and measuring the words would not change that.
        if (smallerToTry && !text.ellipsis && text.lineSpacing > 0 &&
            static_cast<float>(paragraphs) * static_cast<float>(TTF_FontLineSkip(font)) * text.lineSpacing > boxH + 0.5f) {
            // Truncation takes off at least one pixel, so the loop must end: 30 goes to 27, then
            // 24, then 22, and never below minPx.
            px = std::max(minPx, static_cast<int>(px * 0.92f));
            continue;
        }
        widths.clear();
        auto measure = [&](const std::string& s) {
            if (auto it = widths.find(s); it != widths.end()) return it->second;
            int w = 0, h = 0;
            // The font keeps the last script set on it, and shaping depends on it, so it is set
            // before each measurement and again before each piece is drawn.
            TTF_SetFontScriptName(font, HasThai(s) ? "Thai" : "Latn");
            TTF_SizeUTF8(font, s.c_str(), &w, &h);
            widths.emplace(s, static_cast<float>(w));
            return static_cast<float>(w);
        };
        if (text.ellipsis && text.wrap) {
            // As many lines as the box holds; the last cut where the text needs more (and a
            // smaller size tried first, down to the least the label allows).
            const float skip = static_cast<float>(TTF_FontLineSkip(font)) * std::max(text.lineSpacing.Get(), 0.1f);
            const size_t room = static_cast<size_t>(std::max(1.0f, std::floor((boxH + 0.5f) / skip)));
            bool cut = false;
            std::vector<std::string> fitted = FitLines(plain, std::max(1.0f, boxW), room, measure, &cut);
            if (cut && smallerToTry) {
                px = std::max(minPx, static_cast<int>(px * 0.92f));
                continue;
            }
            // One colour: a label cut this way shows a name, typed as it is.
            const engine::Color colour = runs.empty() ? text.color : runs.front().color;
            plain.clear();
            lines.clear();
            for (const std::string& l : fitted) {
                // The fitted lines may hold an ellipsis the text never had, so plain is rebuilt
                // from them end to end: "Ada" and "Bob" become "AdaBob" with ranges 0-3 and 3-6.
                lines.push_back({plain.size(), plain.size() + l.size()});
                plain += l;
            }
            runs = {{plain, colour}};
            break;
        }
        if (text.ellipsis) {
            // One line, cut to the box: the runs past the cut are dropped and "…" takes the
            // colour of the last one kept.
            std::string line = plain.substr(0, plain.find('\n'));
            const size_t cut = EllipsisCut(line, std::max(1.0f, boxW), measure);
            if (cut < plain.size()) {
                plain = line.substr(0, cut) + (cut < line.size() || line.size() < plain.size() ? "\u2026" : "");
                std::vector<engine::Text::Run> kept;
                size_t at = 0;
                for (auto& r : runs) {
                    // With a cut at byte 8, runs of 6 and 5 bytes are both kept and a third is
                    // dropped. The first run is kept even for a cut at 0, so that the ellipsis has
                    // a colour.
                    if (at >= cut && !kept.empty()) break;
                    at += r.text.size();
                    kept.push_back(std::move(r));
                }
                runs = std::move(kept);
            }
            lines = {{0, plain.size()}};
            break;
        }
        bool cutWord = false;
        // Without wrapping the width is as good as endless, so only newlines split the text.
        lines = text.wrap ? WrapRanges(plain, std::max(1.0f, boxW), measure, &cutWord) : WrapRanges(plain, 1e9f, measure);
        float height = static_cast<float>(lines.size()) * static_cast<float>(TTF_FontLineSkip(font)) * text.lineSpacing;
        float widest = 0;
        for (auto [b, e] : lines) widest = std::max(widest, measure(plain.substr(b, e - b)));
        // A smaller font is better than a word cut in two.
        bool fits = height <= boxH + 0.5f && widest <= boxW + 0.5f && !cutWord;
        if (!smallerToTry || fits) break;
        px = std::max(minPx, static_cast<int>(px * 0.92f));
    }
    int skip = static_cast<int>(std::lround(static_cast<float>(TTF_FontLineSkip(font)) * text.lineSpacing));
    // Each line is drawn as pieces of one colour; a piece is drawn with the script it holds.
    std::vector<SDL_Surface*> lineSurfaces;
    int width = 1;
    size_t runStart = 0;
    std::vector<std::pair<size_t, engine::Color>> runAt;  // plain offset where each run starts
    for (const auto& r : runs) {
        runAt.push_back({runStart, r.color});
        runStart += r.text.size();
    }
    for (auto [b, e] : lines) {
        std::vector<SDL_Surface*> pieces;
        int lw = 0, lh = TTF_FontHeight(font);
        for (size_t ri = 0; ri < runAt.size(); ++ri) {
            size_t rs = runAt[ri].first, re = ri + 1 < runAt.size() ? runAt[ri + 1].first : plain.size();
            size_t s = std::max(rs, b), f = std::min(re, e);
            if (s >= f) continue;
            std::string piece = plain.substr(s, f - s);
            TTF_SetFontScriptName(font, HasThai(piece) ? "Thai" : "Latn");
            SDL_Surface* surf = TTF_RenderUTF8_Blended(font, piece.c_str(), ToSdl(runAt[ri].second));
            if (!surf) continue;
            pieces.push_back(surf);
            lw += surf->w;
            lh = std::max(lh, surf->h);
        }
        SDL_Surface* line = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, lw), lh, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
        SDL_FillRect(line, nullptr, SDL_MapRGBA(line->format, 0, 0, 0, 0));
        int x = 0;
        for (SDL_Surface* p : pieces) {
            SDL_SetSurfaceBlendMode(p, SDL_BLENDMODE_BLEND);
            SDL_Rect at{x, 0, p->w, p->h};
            SDL_BlitSurface(p, nullptr, line, &at);
            x += p->w;
            SDL_FreeSurface(p);
        }
        width = std::max(width, lw);
        lineSurfaces.push_back(line);
    }
    // Lines closer than the font's own spacing still show the whole of the last one.
    const int last = lineSurfaces.empty() ? skip : std::max(skip, lineSurfaces.back()->h);
    int height = std::max(1, skip * static_cast<int>(std::max<size_t>(1, lines.size()) - 1) + last);
    SDL_Surface* all = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(all, nullptr, SDL_MapRGBA(all->format, 0, 0, 0, 0));
    float ax = 0.5f;
    switch (text.alignment) {
        case engine::TextAlign::TopLeft:
        case engine::TextAlign::Left:
        case engine::TextAlign::BottomLeft: ax = 0; break;
        case engine::TextAlign::TopRight:
        case engine::TextAlign::Right:
        case engine::TextAlign::BottomRight: ax = 1; break;
        default: break;
    }
    TextTexture out;
    out.caretH = static_cast<float>(TTF_FontHeight(font));
    for (size_t i = 0; i < lineSurfaces.size(); ++i) {
        SDL_Surface* line = lineSurfaces[i];
        // An empty line has a surface one pixel wide, since SDL needs some width, but counts as 0
        // so that the caret stands exactly at the aligned edge.
        int lw = line->w == 1 && lines[i].first == lines[i].second ? 0 : line->w;
        SDL_Rect at{static_cast<int>(std::lround((width - lw) * ax)), static_cast<int>(i) * skip, line->w, line->h};
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
        if (lw > 0) SDL_BlitSurface(line, nullptr, all, &at);
        // Overwritten by each line, so the caret ends up after the last one.
        out.caretX = static_cast<float>(at.x + lw);
        out.caretY = static_cast<float>(at.y);
        SDL_FreeSurface(line);
    }
    // Text of spaces alone, too wide for its box, wraps to no lines at all; the caret then takes
    // its place from the alignment.
    if (lineSurfaces.empty()) out.caretX = width * ax;
    out.texture = SDL_CreateTextureFromSurface(renderer_, all);
    if (out.texture) SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
    out.w = width;
    out.h = height;
    if (out.texture) bytes_ += static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    out.lastUsed = draw;
    SDL_FreeSurface(all);
    made = true;
    // An entry whose texture could not be made is stored too, with a null texture and no bytes
    // counted. The pointer returned stays good until Evict erases the entry, as a map's nodes do
    // not move.
    auto [it, inserted] = texts_.emplace(std::move(key), out);
    return &it->second;
}

void TextCache::Evict(uint64_t draw) {
    for (auto it = texts_.begin(); it != texts_.end();) {
        // Last used at draw 100, a texture stays at 190 and goes at 191. The subtraction is
        // unsigned, so draw must never be behind a stamp: the difference would wrap round and the
        // entry would go at once.
        if (draw - it->second.lastUsed > kKeepDraws) {
            SDL_DestroyTexture(it->second.texture);
            if (it->second.texture) bytes_ -= static_cast<size_t>(it->second.w) * static_cast<size_t>(it->second.h) * 4;
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
