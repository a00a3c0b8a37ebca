// Parts of pictures drawn stretched with the software renderer: drawn as fills when of one
// opaque colour, kept stretched for the frames after, within a budget, and let go with their
// picture; and the clear left out under an opaque page. Every picture must stay the one SDL's
// own copies give, pixel for pixel.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/image.hpp"
#include "engine/text.hpp"
#include "half_scale_host.hpp"
#include "platform/sdl/sdl_host.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Writes a w × h picture whose pixel (x, y) is `argb(x, y)`.
void WritePicture(const fs::path& file, int w, int h, const std::function<uint32_t(int, int)>& argb) {
    // Rows are found by stepping the pitch in bytes, and only then indexed as 32-bit pixels,
    // because a row may be longer than w * 4.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] = argb(x, y);
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
}

// Gives each test its own host over a folder of generated pictures, with one empty screen already
// drawn. A test adds pictures with Show, runs frames with Draw, and then either reads the counters
// of the last frame or compares two saved pictures.
class StretchedParts : public ::testing::Test {
protected:
    static constexpr int kBigPictures = 10;
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder;
        // anything left there under the same id is removed first.
        root_ = fs::temp_directory_path() / ("facematch-stretched-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "assets" / "pics");
        std::ofstream index(root_ / "assets" / "index.txt");
        auto picture = [&](const std::string& name, int w, int h, const std::function<uint32_t(int, int)>& argb) {
            WritePicture(root_ / "assets" / "pics" / (name + ".png"), w, h, argb);
            index << "pics/" << name << ".png\n";
        };
        // A rounded rectangle: soft transparent corners, one opaque white inside (edges too).
        picture("rounded", 64, 64, [](int x, int y) {
            // The distance is measured from the square 24..39, so it is 0 inside and grows towards
            // the corners. On the diagonal, (6, 6) is 25.5 away and fully transparent, (7, 7) is
            // 24.04 away and gets alpha 0.46 * 255 = 117, and (10, 10) is 19.8 away and opaque.
            float dx = std::max(0.0f, std::max(24.0f - x, x - 39.0f)), dy = std::max(0.0f, std::max(24.0f - y, y - 39.0f));
            float a = std::clamp(24.5f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            return (static_cast<uint32_t>(std::lround(a * 255)) << 24) | 0xFFFFFFu;
        });
        // Opaque, shaded everywhere: no part of one colour.
        picture("shaded", 64, 64, [](int x, int y) {
            // Red follows x and green follows y. The largest value, 63 * 4 = 252, still fits its
            // byte, so no channel spills into the next.
            return 0xFF000000u | static_cast<uint32_t>(x * 4) << 16 | static_cast<uint32_t>(y * 4) << 8 | 0x40u;
        });
        // Translucent in places.
        picture("ghost", 100, 80, [](int x, int y) { return static_cast<uint32_t>((x * 2 + y) % 256) << 24 | 0x2080C0u; });
        // Large ones, to push the others out of the picture budget.
        for (int i = 0; i < kBigPictures; ++i)
            picture("big" + std::to_string(i), 1024, 1024,
                    [i](int, int) { return 0xFF000000u | static_cast<uint32_t>(i * 0x101010); });
        // Closing writes the list out to disk before the host is given the folder.
        index.close();
        platform::SdlHostConfig o = sdltest::HalfScaleConfig(root_ / "data");
        o.assets = root_ / "assets";
        host_ = std::make_unique<platform::SdlHost>(o);
        std::string error;
        ASSERT_TRUE(host_->Init(error)) << error;
        sdltest::LoadScreenScene(*host_, "parts", screen_,
                                 [](Element& screen) { screen.AddComponent<Image>()->color = kWhite; });
        Draw();
    }
    void TearDown() override {
        // The host goes first, while the folder it was set up with still exists.
        host_.reset();
        fs::remove_all(root_);
    }
    // Adds a picture at r, in canvas units from the parent's corner. The child count in the name
    // keeps two showings of one picture apart. The Image is returned so that a test can tint, fade
    // or fill it before the next Draw.
    Image* Show(Element* parent, const std::string& picture, Rect r, ImageType type = ImageType::Simple) {
        Element* e = parent->AddChild(picture + std::to_string(parent->ChildCount()));
        e->Place({0, 0}, {r.x, r.y}, {r.w, r.h});
        auto* img = e->AddComponent<Image>();
        img->sprite = Resources().LoadSprite("pics/" + picture);
        img->type = type;
        if (type == ImageType::Sliced) {
            // The corner curve of "rounded" also ends at 24, which leaves the centre, pixels 24 to
            // 39 each way, of one opaque colour: the part that can be drawn as a fill.
            img->sliceBorder = 24;
            img->sliceScale = 1.5f;
        }
        return img;
    }
    // Each turn runs one engine frame and then one whole draw, so the counters read afterwards are
    // those of the last turn alone.
    void Draw(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            host_->GetEngine().Frame(1.0f / 60.0f);
            host_->Renderer().Draw(host_->GetEngine());
        }
    }
    // The picture as PNG bytes, drawn after `frames` frames.
    std::string Shot(int frames) {
        Draw(frames);
        // The same file is written over each time, so its bytes are read back at once. Equal
        // pixels saved by the same encoder give equal bytes, which lets the tests compare files
        // without decoding them.
        const fs::path file = root_ / "shot.png";
        EXPECT_TRUE(host_->SaveScreenshot(file));
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The same scene drawn by SDL's own copies, and drawn as the renderer draws it.
    void ExpectSameAsDirectCopies(const char* what) {
        // Three frames on each side, because a part is first seen in one frame, made in the next
        // and drawn from its kept copy in the third. The switch is left off at the end, so
        // counters read after this call describe the renderer's own way of drawing.
        host_->Renderer().directCopies = true;
        const std::string direct = Shot(3);
        host_->Renderer().directCopies = false;
        const std::string drawn = Shot(3);
        // Compared with == inside EXPECT_TRUE, so that a failure does not print two whole PNG
        // files.
        EXPECT_TRUE(direct == drawn) << what << ": the picture differs from SDL's own copies";
    }
    const platform::SdlRenderer::Stats& Stats() { return host_->Renderer().LastStats(); }

    fs::path root_;
    std::unique_ptr<platform::SdlHost> host_;
    Element* screen_ = nullptr;
};

}  // namespace

// Puts every kind of stretched picture into one scene and compares it once. Places are in canvas
// units, two to an output pixel: a 300 x 250 picture covers 150 x 125 pixels, drawn from 64 x 64.
TEST_F(StretchedParts, EveryKindOfPartLooksAsSdlDrawsIt) {
    // Panels: untinted, tinted, half faded, of picture parts that are shaded.
    Show(screen_, "rounded", {40, 40, 500, 300}, ImageType::Sliced);
    Show(screen_, "rounded", {600, 40, 300, 500}, ImageType::Sliced)->color = Color::Hex(0x0072B2);
    Show(screen_, "rounded", {960, 40, 400, 200}, ImageType::Sliced)->SetDisplayOpacity(0.5f);
    Show(screen_, "shaded", {1400, 40, 460, 400}, ImageType::Sliced)->color = Color::Hex(0xE69F00);
    // Whole pictures drawn larger: opaque, tinted, translucent, and filled part way.
    Show(screen_, "shaded", {40, 400, 300, 250});
    Show(screen_, "shaded", {380, 400, 300, 250})->color = Color::Hex(0x56B4E9);
    Show(screen_, "ghost", {720, 400, 330, 270});
    Image* filled = Show(screen_, "shaded", {1100, 500, 300, 250}, ImageType::Filled);
    filled->fillMethod = FillMethod::Horizontal;
    filled->fillAmount = 0.6f;
    // Cut by a clipping parent, and partly past the output's edges.
    Element* strip = screen_->AddChild("strip");
    strip->Place({0, 0}, {40, 720}, {700, 200});
    strip->clipChildren = true;
    // The strip is 700 x 200. This panel loses 100 units on the left and 120 at the bottom; the
    // next one loses 100 on the right and 50 both above and below. Cuts thus fall inside parts,
    // not only between them.
    Show(strip, "rounded", {-100, 20, 400, 300}, ImageType::Sliced)->color = Color::Hex(0x009E73);
    Show(strip, "shaded", {500, -50, 300, 300}, ImageType::Sliced);
    // Ends at 2100 x 1200 on a canvas of 1920 x 1080, while the picture after it starts 120 units
    // left of the canvas and ends 180 below it.
    Show(screen_, "shaded", {1700, 800, 400, 400}, ImageType::Sliced);
    Show(screen_, "ghost", {-120, 960, 400, 300});

    ExpectSameAsDirectCopies("all kinds");
    // The comparison alone would also pass if nothing were ever filled or kept, so these two
    // checks show that both ways were really taken.
    EXPECT_GT(Stats().solidPieces, 0) << "the rounded panels' insides are drawn as fills";
    EXPECT_GT(host_->Renderer().PieceBytes(), 0u) << "stretched parts are kept";
}

// Tells a part that keeps its size from one that changes in every frame: only the first is worth
// keeping, as a copy made for the second would never be drawn again.
TEST_F(StretchedParts, ASteadyScreenStretchesItsPartsOnceAndAGrowingOneNever) {
    Show(screen_, "shaded", {100, 100, 600, 400}, ImageType::Sliced);
    Image* growing = Show(screen_, "ghost", {800, 100, 300, 240});
    std::vector<int> made;
    for (int frame = 0; frame < 6; ++frame) {
        // The steps are 5 x 4 output pixels, so no two frames draw this picture at the same size
        // and its wait of one frame starts over each time.
        growing->element()->SetSize({300.0f + 10.0f * frame, 240.0f + 8.0f * frame});
        Draw();
        made.push_back(Stats().piecesMade);
    }
    // The panel's nine parts wait a frame, are made once, and are drawn from then on.
    EXPECT_EQ(made, (std::vector<int>{0, 9, 0, 0, 0, 0}));
    // 600 x 400 canvas units are 300 x 200 pixels, at four bytes each 240,000 bytes. A single kept
    // size of the growing picture would push the sum above that.
    EXPECT_EQ(host_->Renderer().PieceBytes(), 300u * 200u * 4u)
        << "the panel's parts tile its 300 x 200 pixels; nothing is kept for the growing picture";
}

TEST_F(StretchedParts, PartsNotDrawnForAWhileAreLetGo) {
    Image* panel = Show(screen_, "shaded", {100, 100, 600, 400}, ImageType::Sliced);
    // Seen in the first frame, made in the second, drawn from the kept copy in the third.
    Draw(3);
    ASSERT_GT(host_->Renderer().PieceBytes(), 0u);
    panel->element()->SetActive(false);
    // The two checks close in on the limit from both sides: after exactly this many draws without
    // the panel its parts are still there, and two draws later they are gone.
    Draw(static_cast<int>(platform::SdlRenderer::kPieceKeepFrames));
    EXPECT_GT(host_->Renderer().PieceBytes(), 0u) << "kept for a while, in case it comes back";
    Draw(2);
    EXPECT_EQ(host_->Renderer().PieceBytes(), 0u);
}

TEST_F(StretchedParts, PartsGoWithTheirPictureWhenItIsLetGo) {
    Image* panel = Show(screen_, "shaded", {100, 100, 600, 400}, ImageType::Sliced);
    Draw(3);
    ASSERT_GT(host_->Renderer().PieceBytes(), 0u);
    panel->element()->Destroy();
    // Large pictures in turn push the panel's picture out of the picture budget, long before its
    // parts would go on their own.
    for (int i = 0; i < kBigPictures; ++i) {
        // 2048 canvas units are 1024 output pixels, the picture's own size, and each is on screen
        // for a single draw. So the large pictures leave no stretched parts of their own to spoil
        // the zero expected below.
        Element* e = Show(screen_, "big" + std::to_string(i), {0, 0, 2048, 2048})->element();
        Draw();
        e->Destroy();
    }
    EXPECT_EQ(host_->Renderer().PieceBytes(), 0u);
    // Three draws before the panel went and ten in the loop make 13. This must stay below the keep
    // limit, or the parts could have gone through age and the test would prove nothing about their
    // picture.
    ASSERT_LT(static_cast<uint64_t>(kBigPictures + 3), platform::SdlRenderer::kPieceKeepFrames);
}

// At half scale the first picture needs 850 x 500 x 4 = 1,700,000 bytes and the last 745 x 416 x 4
// = 1,239,680, about 11.7 MB for all eight. Every size differs, so no kept copy can serve two of
// them.
TEST_F(StretchedParts, KeptPartsStayWithinTheirBudgetAndTheRestAreDrawnAsBefore) {
    // Translucent pictures at distinct sizes of about 1.7 MB each: more than the budget holds.
    for (int i = 0; i < 8; ++i) Show(screen_, "ghost", {20.0f + 10 * i, 20.0f + 8 * i, 1700.0f - 30 * i, 1000.0f - 24 * i});
    // The peak over all frames is what counts: a look after the last frame would miss a budget
    // passed for a moment and then met again.
    size_t most = 0;
    for (int frame = 0; frame < 4; ++frame) {
        Draw();
        most = std::max(most, host_->Renderer().PieceBytes());
    }
    EXPECT_LE(most, platform::SdlRenderer::kPieceBudget);
    // Without this lower bound a renderer that keeps nothing would pass too.
    EXPECT_GT(most, platform::SdlRenderer::kPieceBudget / 2) << "the budget is used";
    // The pictures lie over one another and are translucent, so a wrong pixel in a lower one, kept
    // or not, shows through those above.
    ExpectSameAsDirectCopies("over the budget");
}

// Draws one plain page at a time over a coloured background and reads two opposite corners. A
// clear wrongly left out shows as a corner that is not the background's colour where the page does
// not reach.
TEST(ClearUnderAPage, TheBackgroundShowsExactlyWhereNoOpaquePageCoversIt) {
    const fs::path root = fs::temp_directory_path() / ("facematch-clear-" + std::to_string(::getpid()));
    fs::remove_all(root);
    platform::SdlHost host(sdltest::HalfScaleConfig(root / "data"));
    std::string error;
    ASSERT_TRUE(host.Init(error)) << error;
    host.Renderer().background = Color::Hex(0x204060);
    Element* screen = nullptr;
    sdltest::LoadScreenScene(host, "pages", screen);
    host.GetEngine().Frame(0);
    ASSERT_NE(screen, nullptr);

    struct Pixel {
        int r, g, b;
        bool operator==(const Pixel&) const = default;
    };
    const Pixel background{0x20, 0x40, 0x60}, page{0xD0, 0xE0, 0xF0};
    struct Case {
        const char* name;
        bool hasPage;
        Rect rect;  // canvas units; 2 to a pixel
        float opacity;
        Pixel topLeft, bottomRight;
    };
    // At two units to a pixel, a page 1918 x 1078 covers pixels 0..958 by 0..538 and leaves the
    // last column and row bare; one that starts at 2 leaves the first ones bare. At half opacity
    // each channel lies midway: (0x20 + 0xD0) / 2 = 0x78.
    const Case cases[] = {
        {"no page", false, {}, 1, background, background},
        {"an opaque page over all", true, {0, 0, 1920, 1080}, 1, page, page},
        {"an opaque page past every edge", true, {-10, -10, 1940, 1100}, 1, page, page},
        {"an opaque page a pixel short", true, {0, 0, 1918, 1078}, 1, page, background},
        {"a page a pixel in", true, {2, 2, 1918, 1078}, 1, background, page},
        {"a translucent page over all", true, {0, 0, 1920, 1080}, 0.5f, {0x78, 0x90, 0xA8}, {0x78, 0x90, 0xA8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The page of the case before is destroyed and a frame is run before the next one is
        // added, so that each case is judged by its own page.
        for (size_t i = 0; i < screen->ChildCount(); ++i) screen->Child(i)->Destroy();
        host.GetEngine().Frame(1.0f / 60.0f);
        if (c.hasPage) {
            Element* e = screen->AddChild("page");
            e->Place({0, 0}, {c.rect.x, c.rect.y}, {c.rect.w, c.rect.h});
            auto* img = e->AddComponent<Image>();
            img->color = Color::Hex(0xD0E0F0);
            img->SetDisplayOpacity(c.opacity);
        }
        host.GetEngine().Frame(1.0f / 60.0f);
        host.Renderer().Draw(host.GetEngine());
        const fs::path file = root / "page.png";
        ASSERT_TRUE(host.SaveScreenshot(file));
        SDL_Surface* loaded = IMG_Load(file.c_str());
        ASSERT_NE(loaded, nullptr);
        // The loaded surface may have any pixel format, and the shifts in `at` hold for ARGB8888
        // only. The conversion makes a new surface, so the loaded one can be freed at once.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        auto at = [s](int x, int y) {
            uint32_t p = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
            return Pixel{static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF)};
        };
        // The output is 960 x 540, so (959, 539) is its last pixel.
        Pixel tl = at(0, 0), br = at(959, 539);
        // One step either way is allowed: half of 255 is not a whole alpha, so the blend may round
        // up or down.
        EXPECT_NEAR(tl.r, c.topLeft.r, 1);
        EXPECT_NEAR(tl.g, c.topLeft.g, 1);
        EXPECT_NEAR(tl.b, c.topLeft.b, 1);
        EXPECT_NEAR(br.r, c.bottomRight.r, 1);
        EXPECT_NEAR(br.g, c.bottomRight.g, 1);
        EXPECT_NEAR(br.b, c.bottomRight.b, 1);
        SDL_FreeSurface(s);
    }
    fs::remove_all(root);
}

namespace {

// Drawing only what changed over the last frame gives the picture a whole draw gives.
class DrawnChanges : public StretchedParts {
protected:
    // Saves what is on the output now, without running a frame or drawing. Shot would not do here,
    // since its whole draw would replace the picture DrawChanges has just made.
    std::string Read() {
        const fs::path file = root_ / "read.png";
        EXPECT_TRUE(host_->SaveScreenshot(file));
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // With wrap off the text stays on one line and may run past r, so what has to be drawn again
    // can be larger than the label's box.
    Text* Label(Element* parent, Rect r, const std::string& text, bool wrap = true) {
        Element* e = parent->AddChild("label" + std::to_string(parent->ChildCount()));
        e->Place({0, 0}, {r.x, r.y}, {r.w, r.h});
        auto* t = e->AddComponent<Text>();
        t->text = text;
        t->wrap = wrap;
        t->fontSize = 40;
        return t;
    }
};

}  // namespace

// Makes one small change at a time, lets DrawChanges bring the picture up to date, and then
// compares it with a whole draw of the same state.
TEST_F(DrawnChanges, OnlyTheChangedRectanglesAreDrawnAndThePictureIsTheWholeDraws) {
    if (!host_->HasFont()) GTEST_SKIP() << "no font";
    Show(screen_, "shaded", {40, 40, 600, 300}, ImageType::Sliced);
    Text* timer = Label(screen_, {100, 100, 300, 80}, "0.00");
    Text* wide = Label(screen_, {800, 100, 120, 60}, "a label wider than its box", false);
    Show(screen_, "shaded", {40, 500, 300, 250})->color = Color::Hex(0x56B4E9);
    Image* tinted = Show(screen_, "shaded", {400, 500, 300, 250});
    Text* overPicture = Label(screen_, {420, 560, 260, 80}, "on a picture");
    Image* filled = Show(screen_, "rounded", {800, 500, 300, 250}, ImageType::Filled);
    filled->fillAmount = 0.5f;
    Element* strip = screen_->AddChild("strip");
    strip->Place({0, 0}, {1200, 300}, {500, 200});
    strip->clipChildren = true;
    Show(strip, "rounded", {-60, 20, 300, 160}, ImageType::Sliced);
    // Starts at 380 in a strip 500 wide, so only 120 of its 300 units can show.
    Text* clipped = Label(strip, {380, 40, 300, 80}, "half out");
    Image* ghost = Show(screen_, "ghost", {1300, 700, 330, 270});
    Image* dial = Show(screen_, "shaded", {100, 800, 200, 200}, ImageType::Filled);
    dial->fillMethod = FillMethod::Radial360;
    dial->fillAmount = 0.7f;
    // Reaches from (50, 760) to (250, 840), while the dial starts at (100, 800). A rectangle drawn
    // again for this label therefore cuts through the dial.
    Text* onDial = Label(screen_, {50, 760, 200, 80}, "edge");

    struct Case {
        const char* what;
        std::function<void()> change;
        bool onlyChanges;  // drawn as changes (else the renderer asks for a whole draw)
    };
    // The cases run in this order on one scene and their changes pile up: "1" replaces the "12.34"
    // of the case before, and the label in the strip already reads "cut" when its own case comes.
    // Moving a case changes what it tests.
    const Case cases[] = {
        {"a timer's text on a panel", [&] { timer->text = "12.34"; }, true},
        {"a shorter text over a longer one", [&] { timer->text = "1"; }, true},
        {"a label's colour", [&] { timer->color = Color::Hex(0xD55E00); }, true},
        {"two labels far apart",
         [&] {
             timer->text = "2.5";
             clipped->text = "cut";
         },
         true},
        {"a label wider than its box made shorter", [&] { wide->text = "short"; }, true},
        {"a label on a picture drawn larger", [&] { overPicture->text = "changed"; }, true},
        {"a picture's tint", [&] { tinted->color = Color::Hex(0x009E73); }, true},
        {"a fill", [&] { filled->fillAmount = 0.8f; }, true},
        {"a label in a clipped strip", [&] { clipped->text = "half out again"; }, true},
        {"a label that grows past everything drawn again", [&] { wide->text = std::string(60, 'W'); }, false},
        {"a label across the edge of a dial, which SDL draws otherwise when cut", [&] { onDial->text = "edge 2"; }, false},
        {"a translucent picture drawn larger, faded", [&] { ghost->SetDisplayOpacity(0.5f); }, true},
    };
    Draw(3);
    for (const auto& c : cases) {
        // Lets the scene settle after the last case, so that parts which wait a frame are made
        // before the next change.
        Draw(2);
        // Draw leaves the engine's redraw request standing. Cleared here, a request seen after the
        // frame can only come from this case's change.
        host_->GetEngine().ClearRedraw();
        c.change();
        Engine& engine = host_->GetEngine();
        engine.Frame(1.0f / 60.0f);
        ASSERT_TRUE(engine.NeedsRedraw()) << c.what;
        // The engine must ask for a redraw but not for a full one; otherwise DrawChanges would not
        // be what decides between the two.
        ASSERT_FALSE(engine.NeedsFullRedraw()) << c.what;
        const bool onlyChanges = host_->Renderer().DrawChanges(engine);
        // False means that the change cannot be drawn by itself, and the caller has to draw
        // everything.
        if (!onlyChanges) host_->Renderer().Draw(engine);
        engine.ClearRedraw();
        // Must be read before the next line, which draws the whole picture over the same output.
        const std::string drawn = Read();
        host_->Renderer().Draw(engine);
        EXPECT_TRUE(drawn == Read()) << c.what << ": the picture differs from a whole draw";
        EXPECT_EQ(onlyChanges, c.onlyChanges) << c.what;
        if (onlyChanges) {
            // The limit is a quarter of 518,400 pixels, 129,600. Where rectangles overlap, the
            // shared pixels count twice, which only makes the check stricter.
            long area = 0;
            for (const SDL_Rect& r : host_->Renderer().ChangedRects()) area += static_cast<long>(r.w) * r.h;
            EXPECT_LT(area, 960L * 540L / 4) << c.what << ": drawn again over a small part only";
        }
    }
}

TEST_F(DrawnChanges, LabelsAndPicturesOutsideTheClipAreNotMade) {
    if (!host_->HasFont()) GTEST_SKIP() << "no font";
    Element* strip = screen_->AddChild("strip");
    strip->Place({0, 0}, {100, 100}, {600, 200});
    strip->clipChildren = true;
    Element* content = strip->AddChild("content");
    content->Place({0, 0}, {0, 0}, {6500, 200});
    // The pages are 650 units apart in a strip 600 wide. Page 0 ends at 580 and page 1 starts at
    // 650, so exactly one is in view and 9 * 2 = 18 elements are not.
    for (int i = 0; i < 10; ++i) {
        Show(content, "rounded", {i * 650.0f, 0, 580, 200}, ImageType::Sliced);
        Label(content, {i * 650.0f + 20, 40, 540, 80}, "page " + std::to_string(i));
    }
    // Just one draw, because the counters hold the last frame only and this is the first frame
    // with these labels.
    Draw(1);
    EXPECT_EQ(Stats().textsRendered, 1) << "only the label of the page in view is made";
    EXPECT_EQ(Stats().skipped, 18) << "nine pictures and nine labels outside the strip";
    // What was left out must not show: the picture has to equal the one made by SDL's own copies.
    const std::string before = Shot(1);
    host_->Renderer().directCopies = true;
    EXPECT_TRUE(before == Shot(1));
}
